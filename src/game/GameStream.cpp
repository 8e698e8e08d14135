/*
 * Runs the game's background worker: the window thread only sets atomic flags, the pointer and the
 * options and then calls Wake, while Run loops on the worker thread serving one job per pass. Each
 * job copies the window's board into the worker's own document under the shared mutex (CopyIn),
 * computes there without the lock, and writes marks, status, board cells and undo snapshots back
 * under the mutex before raising events. Long computations take a Poll that gives up on a stop, a
 * pause, an interrupt or, for pointer aids, a pointer move.
 */
#include "game/GameStream.h"

#include <thread>

namespace tg {

// place takes bits 32 and up, column bits 16-31, row bits 0-15; UnpackPointer turns 16 bits back
// into int16_t, so a row of -1 packs as 0xFFFF and comes back as -1.
std::uint64_t PackPointer(const GamePointer& p) {
    return static_cast<std::uint64_t>(p.place) << 32 | static_cast<std::uint64_t>(p.column & 0xFFFF) << 16 |
           static_cast<std::uint64_t>(p.row & 0xFFFF);
}

GamePointer UnpackPointer(std::uint64_t packed) {
    GamePointer p;
    p.place = static_cast<HitArea>(packed >> 32 & 0xFF);
    p.column = static_cast<std::int16_t>(packed >> 16 & 0xFFFF);
    p.row = static_cast<std::int16_t>(packed & 0xFFFF);
    return p;
}

namespace {

// What the worker needs of the window's document, copied whole.
void CopyGameFields(PuzzleDocument& to, const PuzzleDocument& from) {
    // The worker later refreshes only WorkGrid through CopyIn and returns its marks through
    // PublishMarks.
    to.width = from.width;
    to.height = from.height;
    to.rowClueDepth = from.rowClueDepth;
    to.columnClueDepth = from.columnClueDepth;
    to.mode = from.mode;
    to.RowClues = from.RowClues;
    to.ColumnClues = from.ColumnClues;
    to.WorkGrid = from.WorkGrid;
    to.SavedWorkGrid = from.SavedWorkGrid;
    to.GameRowClueCopy = from.GameRowClueCopy;
    to.GameColumnClueCopy = from.GameColumnClueCopy;
    to.GameRowTokenState = from.GameRowTokenState;
    to.GameColumnTokenState = from.GameColumnTokenState;
    to.record.hasPicture = from.record.hasPicture;
    to.record.symbolCount = from.record.symbolCount;
    to.record.closed = from.record.closed;
}

} // namespace

GSTREAM::GSTREAM(PuzzleDocument& doc, GameShared& shared, GameEvents& events, bool aidsActive,
                 GameTiming timing)
    : doc_(doc), shared_(shared), gameEvents_(events), aidsActive_(aidsActive), timing_(std::move(timing)),
      work_(std::make_unique<PuzzleDocument>()) {
    // A worker stopped while busy leaves the flag behind.
    shared_.busy.store(false, std::memory_order_release);
    // Without a clock given, steady-clock milliseconds are used, which never go back.
    if (!timing_.clock)
        timing_.clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    // All of this runs under the mutex before Run starts, so the worker copy, the clue copies and
    // the first undo snapshot show the same board.
    std::lock_guard lock(shared_.mutex);
    // The game clue copies show the clues as they are; the marks put replacements beside them.
    doc_.GameRowClueCopy = doc_.RowClues;
    doc_.GameColumnClueCopy = doc_.ColumnClues;
    CopyGameFields(*work_, doc_);
    // The first snapshot is the board the game starts with: undo never goes past it. It is taken
    // here, before the thread runs, so that a stroke made at once cannot slip into it.
    shared_.history.Record(doc_);
}

GSTREAM::~GSTREAM() = default;

std::int64_t GSTREAM::Now() const {
    return timing_.clock();
}

AidOptions GSTREAM::Options() const {
    std::lock_guard lock(optionsMutex_);
    return options_;
}

// wake_ is set under the mutex Idle waits with, so a Wake between Idle's test and its wait is not
// lost.
void GSTREAM::Wake() {
    {
        std::lock_guard lock(wakeMutex_);
        wake_ = true;
    }
    wakeCv_.notify_all();
}

// Returns on a Wake, a stop or a pause, waiting at most 50 ms at a time; wake_ is cleared so the
// next Idle needs a new Wake.
void GSTREAM::Idle() {
    std::unique_lock lock(wakeMutex_);
    // A pause asked for from outside does not wake this wait: look at it now and then.
    while (!wake_ && !StopRequested() && !PauseRequested())
        wakeCv_.wait_for(lock, std::chrono::milliseconds(50));
    wake_ = false;
}

void GSTREAM::SetPointer(const GamePointer& pointer) {
    // The pointer is stored before moved_, so once the worker sees moved_ it reads the new place.
    pointer_.store(PackPointer(pointer), std::memory_order_release);
    moved_.store(true, std::memory_order_release);
    Wake();
}

void GSTREAM::SetLeftButton(bool held) {
    leftHeld_.store(held, std::memory_order_release);
    Wake();
}

void GSTREAM::SetStroke(bool active) {
    stroke_.store(active, std::memory_order_release);
    if (active) Interrupt(); // what the worker judges now is stale
    Wake();
}

void GSTREAM::BoardMoved() {
    stroke_.store(false, std::memory_order_release);
    boardChanged_.store(true, std::memory_order_release);
    Wake();
}

bool GSTREAM::RequestHint() {
    int none = 0;
    // Only one hint can be pending: the exchange from 0 to 1 fails while a hint is queued, and a
    // busy worker refuses too.
    if (Busy() || !pendingHints_.compare_exchange_strong(none, 1)) return false;
    moved_.store(true, std::memory_order_release);
    Wake();
    return true;
}

void GSTREAM::Restart() {
    restart_.store(true, std::memory_order_release);
    Wake();
}

void GSTREAM::Remark() {
    remark_.store(true, std::memory_order_release);
    Wake();
}

void GSTREAM::SetOptions(const AidOptions& options) {
    {
        std::lock_guard lock(optionsMutex_);
        options_ = options;
    }
    Wake();
}

void GSTREAM::Interrupt() {
    // Both flags make every Poll give up at once; MarkAndCheck and ServeHint clear them before
    // starting their own work.
    interruptCheck_.store(true, std::memory_order_release);
    interruptMarks_.store(true, std::memory_order_release);
}

void GSTREAM::RequestStop() {
    Worker::RequestStop();
    Wake();
}

bool GSTREAM::Poll::AbandonNow() const {
    // Besides deciding, turns the busy cursor on once a busy spell has lasted longer than
    // busyCursorMs, at most once per spell, since only EndBusy resets busyCursor_.
    const std::int64_t since = owner_.busySince_.load(std::memory_order_relaxed);
    if (since >= 0 && !owner_.busyCursor_.load(std::memory_order_relaxed) &&
        owner_.Now() - since > owner_.timing_.busyCursorMs) {
        owner_.busyCursor_.store(true, std::memory_order_relaxed);
        owner_.gameEvents_.BusyCursor(true);
    }
    if (owner_.StopRequested() || owner_.PauseRequested()) return true;
    if (owner_.interruptCheck_.load(std::memory_order_acquire) ||
        owner_.interruptMarks_.load(std::memory_order_acquire))
        return true;
    // An aid poll also gives up once the pointer has left the place it was computed for.
    return followPointer_ && !(UnpackPointer(owner_.pointer_.load(std::memory_order_acquire)) == pointer);
}

void GSTREAM::BeginBusy() {
    shared_.busy.store(true, std::memory_order_release);
    busySince_.store(Now(), std::memory_order_relaxed);
}

void GSTREAM::EndBusy() {
    shared_.busy.store(false, std::memory_order_release);
    busySince_.store(-1, std::memory_order_relaxed);
    // exchange makes BusyCursor(false) follow only a BusyCursor(true), once each.
    if (busyCursor_.exchange(false)) gameEvents_.BusyCursor(false);
}

void GSTREAM::CopyIn() {
    std::lock_guard lock(shared_.mutex);
    work_->WorkGrid = doc_.WorkGrid;
}

void GSTREAM::PublishMarks() {
    std::lock_guard lock(shared_.mutex);
    doc_.GameRowTokenState = work_->GameRowTokenState;
    doc_.GameColumnTokenState = work_->GameColumnTokenState;
    doc_.GameRowClueCopy = work_->GameRowClueCopy;
    doc_.GameColumnClueCopy = work_->GameColumnClueCopy;
    doc_.SavedWorkGrid = work_->SavedWorkGrid;
    shared_.replacements = replacements_;
}

void GSTREAM::SendError(int line, bool aid) {
    const AidOptions o = Options();
    // Instead the state is reset to Playing with no line and only the current pointer place is
    // reported.
    if (!o.flags && !o.position && !o.marking) {
        // With every aid that could point at the line off, an error is not announced.
        {
            std::lock_guard lock(shared_.mutex);
            shared_.status = {GameState::Playing, -1};
            shared_.stateDetail = 0;
        }
        gameEvents_.PointerMoved(UnpackPointer(pointer_.load(std::memory_order_acquire)));
        return;
    }
    gameEvents_.ErrorLine(line, aid);
}

void GSTREAM::ReportCheck(const CheckOutcome& outcome) {
    switch (outcome.kind) {
    case CheckOutcome::Kind::Error:
        SendError(outcome.line, false);
        break;
    case CheckOutcome::Kind::Solved: {
        std::lock_guard lock(optionsMutex_);
        // Solving turns continuous hinting off, so ServeHint queues no further hint.
        options_.hintNonstop = false;
    }
        gameEvents_.Solved();
        break;
    case CheckOutcome::Kind::Cleared:
        gameEvents_.ErrorLine(-1, false);
        break;
    default:
        break;
    }
}

void GSTREAM::MarkAndCheck(bool snapshot, bool check) {
    // Interrupts are cleared first so that only a stroke begun during this pass stops it.
    interruptCheck_.store(false, std::memory_order_release);
    interruptMarks_.store(false, std::memory_order_release);
    const AidOptions options = Options();
    Poll poll(*this, false);
    // Marks are published only when UpdateClueMarks returns 0 or more; the undo snapshot is taken
    // from doc_ afterwards, so it carries them.
    if (UpdateClueMarks(*work_, judge_, options, replacements_, &poll) >= 0) {
        PublishMarks();
        gameEvents_.CluesMarked();
    }
    if (snapshot) {
        bool canUndo = false, canRedo = false;
        {
            std::lock_guard lock(shared_.mutex);
            shared_.history.Record(doc_);
            canUndo = shared_.history.CanUndo();
            canRedo = shared_.history.CanRedo();
        }
        gameEvents_.UndoRedo(canUndo, canRedo);
    }
    if (!check) return;
    GameStatus status;
    {
        std::lock_guard lock(shared_.mutex);
        status = shared_.status;
    }
    const CheckOutcome outcome = CheckBoard(*work_, judge_, status, &poll);
    // A stopped check leaves the shared status as it was and reports nothing.
    if (outcome.kind == CheckOutcome::Kind::Stopped) return;
    {
        std::lock_guard lock(shared_.mutex);
        shared_.status = status;
        shared_.stateDetail = 0;
        // A solution found by the check goes into the record together with the clues and size it
        // was found for.
        if (outcome.solutionStored) {
            doc_.record.SolutionPicture = work_->record.SolutionPicture;
            doc_.record.SolutionRowClues = work_->RowClues;
            doc_.record.SolutionColumnClues = work_->ColumnClues;
            doc_.record.recordWidth = work_->width;
            doc_.record.recordHeight = work_->height;
            doc_.solutionKnown() = true;
        }
    }
    ReportCheck(outcome);
}

// A display is made at once and shown once the pointer has rested; it is dropped when the pointer
// moves on, or when the board changes meanwhile (a click, undo, a loaded game), since it was made
// for the board as it was.
bool GSTREAM::WaitDwell(const GamePointer& at, std::int64_t start) {
    const auto stale = [this, &at] {
        return StopRequested() || PauseRequested() || !(UnpackPointer(pointer_.load()) == at) ||
               stroke_.load(std::memory_order_acquire) || boardChanged_.load(std::memory_order_acquire) ||
               restart_.load(std::memory_order_acquire);
    };
    // Sleeps pollMs between checks until dwellMs have passed since start: with dwellMs 500 and
    // pollMs 50 that is about ten checks, and one final check decides.
    while (Now() - start < timing_.dwellMs) {
        if (stale()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(timing_.pollMs));
    }
    return !stale();
}

// The column is solved and its frames and fragment built before the dwell, the row only after the
// column's aids are shown. Early returns leave busy set; the top of Run's next pass ends it.
void GSTREAM::BoardDisplay(const GamePointer& at, std::int64_t start) {
    const AidOptions o = Options();
    BeginBusy();
    CopyIn();
    Poll poll(*this, true);
    poll.pointer = at;
    const int h = work_->height;
    if (at.row < 0 || at.row >= h || at.column < 0 || at.column >= work_->width) return;
    // Columns are lines height + column in the solver's numbering.
    const LineVerdict column = SolveBoardLine(*work_, aid_, h + at.column, &poll);
    if (aid_.stopped()) return;
    const auto columnFrames = PositionFrames(aid_, at.row);
    const Fragment columnFragment = ComputeFragment(aid_, at.row);
    EndBusy();
    if (!WaitDwell(at, start)) return;
    auto showError = [&](int line) {
        {
            std::lock_guard lock(shared_.mutex);
            shared_.status = {GameState::Error, line};
            shared_.stateDetail = 3;
        }
        SendError(line, true);
    };
    // A wrong column is shown as an error only when the position aid is on; with it off, the
    // fragment is skipped for that column too.
    if (column == LineVerdict::Wrong && o.position) return showError(h + at.column);
    if (o.position) {
        gameEvents_.ColumnPosition(at.column, columnFrames);
        positionShown_ = true;
    }
    if (o.fragments && column != LineVerdict::Wrong && !columnFragment.empty()) {
        gameEvents_.ColumnFragment(at.row, at.column, columnFragment);
        fragmentsShown_ = true;
    }
    // No second dwell: the row is shown as soon as it is solved, unless the poll stops the solving
    // first.
    BeginBusy();
    const LineVerdict row = SolveBoardLine(*work_, aid_, at.row, &poll);
    if (aid_.stopped()) return;
    if (row == LineVerdict::Wrong && o.position) return showError(at.row);
    if (o.position) {
        gameEvents_.RowPosition(at.row, PositionFrames(aid_, at.column));
        positionShown_ = true;
    }
    const Fragment rowFragment = ComputeFragment(aid_, at.column);
    if (o.fragments && row != LineVerdict::Wrong && !rowFragment.empty()) {
        gameEvents_.RowFragment(at.row, at.column, rowFragment);
        fragmentsShown_ = true;
    }
}

void GSTREAM::ClueDisplay(const GamePointer& at, bool apply, std::int64_t start) {
    // For a row clue the clue's place across the clue area is the pointer's column, for a column
    // clue its row.
    const bool rows = at.place == HitRowClues;
    const int index = rows ? at.row : at.column;
    const int position = rows ? at.column : at.row;
    if (index < 0 || index >= (rows ? work_->height : work_->width)) return;
    const int line = rows ? index : work_->height + index;
    const int depth = rows ? work_->rowClueDepth : work_->columnClueDepth;
    BeginBusy();
    CopyIn();
    Poll poll(*this, true);
    poll.pointer = at;
    LineVerdict verdict = SolveBoardLine(*work_, aid_, line, &poll);
    if (aid_.stopped()) return;
    const int clue = ClueAtPosition(aid_.tokenCount(), depth, position);
    // A negative clue is the blank part of the area; a wrong line is still reported there when
    // merely pointed at.
    if (clue < 0 && verdict != LineVerdict::Wrong) return; // the blank part of the area
    if (apply && verdict != LineVerdict::Wrong) {
        std::array<std::uint8_t, kMaxWidth> cells{};
        for (int i = 0; i < aid_.length(); ++i)
            cells[i] = work_->WorkGrid[rows ? CellIndex(index, i) : CellIndex(i, index)];
        // Applying writes only into unknown cells after acknowledging the previous hint, snapshots
        // the board, then pauses applyPauseMs and solves the line again so the flags shown fit the
        // changed board.
        if (!ApplyClue(aid_, clue, cells.data())) return;
        {
            std::lock_guard lock(shared_.mutex);
            AcknowledgeHints(doc_);
            for (int i = 0; i < aid_.length(); ++i) {
                std::uint8_t& cell = doc_.WorkGrid[rows ? CellIndex(index, i) : CellIndex(i, index)];
                if (cell == GameUnknown) cell = cells[i];
            }
        }
        gameEvents_.BoardChanged();
        CopyIn();
        MarkAndCheck(true);
        EndBusy();
        std::this_thread::sleep_for(std::chrono::milliseconds(timing_.applyPauseMs));
        BeginBusy();
        CopyIn();
        verdict = SolveBoardLine(*work_, aid_, line, &poll);
        if (aid_.stopped()) return;
    } else if (apply) {
        // A wrong line is not applied, and a press on it shows nothing.
        return;
    } else {
        EndBusy();
        if (!WaitDwell(at, start)) return;
    }
    if (verdict == LineVerdict::Wrong) {
        {
            std::lock_guard lock(shared_.mutex);
            shared_.status = {GameState::Error, line};
            shared_.stateDetail = 3;
        }
        SendError(line, true);
        return;
    }
    gameEvents_.FlagsReady(line, clue, ComputeFlags(aid_, verdict, clue));
}

// True when the pass dealt with the pointer, so Run starts over; false lets the other jobs go on.
bool GSTREAM::PointerPass() {
    const std::int64_t start = Now(); // the dwell runs from when the place was taken
    const GamePointer now = UnpackPointer(pointer_.load(std::memory_order_acquire));
    if (handledValid_ && now == handled_) return false;
    handled_ = now;
    handledValid_ = true;
    // A wake without a move of the pointer (a command) shows no aid for the place.
    if (!moved_.exchange(false)) return false;
    // Aids from the previous place are withdrawn before any new one is computed.
    if (positionShown_) gameEvents_.ClearPosition();
    if (fragmentsShown_) gameEvents_.ClearFragments();
    positionShown_ = fragmentsShown_ = false;
    if (StopRequested()) return true;
    if (now.place == HitNone) return true;
    gameEvents_.PointerMoved(now);
    const AidOptions o = Options();
    if (now.place == HitGrid && (o.position || o.fragments))
        BoardDisplay(now, start);
    else if (now.place != HitGrid && o.flags)
        ClueDisplay(now, false, start);
    return true;
}

void GSTREAM::ServeHint() {
    gameEvents_.HintButton(true);
    BeginBusy();
    CopyIn();
    GameStatus status;
    {
        std::lock_guard lock(shared_.mutex);
        status = shared_.status;
    }
    interruptCheck_.store(false, std::memory_order_release);
    interruptMarks_.store(false, std::memory_order_release);
    Poll poll(*this, false);
    const HintOutcome outcome = hint_.Serve(*work_, judge_, status, StopFlag(), &poll);
    // The hint works on the worker's copy; only cells still unknown on the window's board take the
    // revealed codes, after the previous hint's cells are acknowledged. The status the hint set is
    // stored for every outcome but Skipped and Stopped.
    if (outcome.kind != HintKind::Skipped && outcome.kind != HintKind::Stopped) {
        std::lock_guard lock(shared_.mutex);
        AcknowledgeHints(doc_);
        for (const HintCell& c : outcome.cells) {
            std::uint8_t& cell = doc_.WorkGrid[CellIndex(c.row, c.column)];
            if (cell == GameUnknown) cell = c.code;
        }
        shared_.status = status;
    }
    switch (outcome.kind) {
    case HintKind::Logic:
    case HintKind::Search:
        gameEvents_.BoardChanged();
        // CopyIn gives the worker's copy the revealed cells before the marks and the check run on
        // it.
        CopyIn();
        MarkAndCheck(true);
        if (outcome.kind == HintKind::Logic)
            gameEvents_.HintLogicCells(outcome.line, outcome.cells);
        else
            gameEvents_.HintSearchCell(outcome.cells.front());
        break;
    case HintKind::NotFound:
        gameEvents_.HintNothing();
        break;
    case HintKind::Error:
        SendError(outcome.line, false);
        break;
    default:
        break;
    }
    // The request is taken off only now, so RequestHint keeps refusing while this hint is served.
    pendingHints_.fetch_sub(1);
    gameEvents_.HintButton(false);
    GameState state;
    {
        std::lock_guard lock(shared_.mutex);
        state = shared_.status.state;
    }
    // Continuous hinting asks for the next hint at once.
    if (Options().hintNonstop && state == GameState::Playing && outcome.kind != HintKind::Stopped)
        pendingHints_.fetch_add(1);
}

void GSTREAM::Run() {
    {
        bool canUndo, canRedo;
        {
            std::lock_guard lock(shared_.mutex);
            canUndo = shared_.history.CanUndo();
            canRedo = shared_.history.CanRedo();
        }
        gameEvents_.UndoRedo(canUndo, canRedo);
    }
    // Jobs are taken in priority order: restart, stroke, board change, pointer aids, clue press,
    // remark, hint; each ends with continue so the next pass reads the flags afresh, and busy is
    // ended at the top of every pass.
    while (true) {
        EndBusy();
        if (!SafePoint()) break;
        if (restart_.load(std::memory_order_acquire)) {
            BeginBusy(); // the flag goes only once busy shows: Settled never sees neither
            restart_.store(false, std::memory_order_release);
            CopyIn();
            MarkAndCheck(false);
            bool canUndo, canRedo;
            {
                std::lock_guard lock(shared_.mutex);
                canUndo = shared_.history.CanUndo();
                canRedo = shared_.history.CanRedo();
            }
            gameEvents_.UndoRedo(canUndo, canRedo);
            gameEvents_.BoardChanged();
            continue;
        }
        if (stroke_.load(std::memory_order_acquire)) {
            const GamePointer now = UnpackPointer(pointer_.load(std::memory_order_acquire));
            // During a stroke no aid is computed; only a move to a new grid cell is reported, and
            // moved_ is dropped so the stroke's moves raise no aid afterwards.
            if (aidsActive_ && now.place == HitGrid && !(handledValid_ && now == handled_)) {
                handled_ = now;
                handledValid_ = true;
                gameEvents_.PointerMoved(now);
            }
            moved_.store(false);
            Idle();
            continue;
        }
        if (boardChanged_.load(std::memory_order_acquire)) {
            BeginBusy(); // the flag goes only once busy shows: Settled never sees neither
            boardChanged_.store(false, std::memory_order_release);
            CopyIn();
            MarkAndCheck(true);
            // With handled_ forgotten and moved_ cleared, the next PointerPass records the current
            // place without showing an aid for it; aids return with the next move.
            handledValid_ = false;
            moved_.store(false);
            continue;
        }
        if (aidsActive_ && PointerPass()) continue;
        const GamePointer now = UnpackPointer(pointer_.load(std::memory_order_acquire));
        if (aidsActive_ && leftHeld_.load() && (now.place == HitRowClues || now.place == HitColumnClues)) {
            leftHeld_.store(false); // one application per press
            ClueDisplay(now, true, Now());
            continue;
        }
        if (remark_.load(std::memory_order_acquire)) {
            BeginBusy(); // the flag goes only once busy shows: Settled never sees neither
            remark_.store(false, std::memory_order_release);
            CopyIn();
            // A remark only refreshes the marks: no snapshot and no check.
            MarkAndCheck(false, false);
            continue;
        }
        if (pendingHints_.load() > 0) {
            if (aidsActive_)
                ServeHint();
            else
                pendingHints_.store(0);
            continue;
        }
        Idle();
    }
    EndBusy();
}

} // namespace tg
