/*
 * Checks whether the clue token under the pointer can be replaced: a number by "X", a symbol by
 * the length of the run it stands for. MonitorCheck copies dimensions and clues into a scratch
 * document and solves the copy from the clues alone. For a symbol, it then solves the token's line
 * again to measure its run. DSTREAM's loop checks each new clue once, shows the flag and applies
 * an admissible result on a right press. PointerMoved abandons a check when the pointer moves or a
 * stop or pause comes.
 */
#include "solver/TableMonitor.h"

#include "model/DocumentOps.h"
#include "solver/LogicRun.h"
#include "solver/Row.h"

namespace tg {

namespace {

bool ClueArea(int area) {
    return area == HitRowClues || area == HitColumnClues;
}

const ClueLine* LineOf(const PuzzleDocument& doc, int area, int line) {
    if (area == HitRowClues && line >= 0 && line < doc.height) return &doc.RowClues[line];
    if (area == HitColumnClues && line >= 0 && line < doc.width) return &doc.ColumnClues[line];
    return nullptr;
}

bool IsNumber(ClueToken t) {
    return t >= 1 && t <= MaxBlockLength;
}

MonitorFlag FlagOf(RunResult result) {
    switch (result) {
    case RunResult::Stopped:
        return MonitorFlag::Stopped;
    case RunResult::Solved:
        return MonitorFlag::Admissible;
    case RunResult::Error:
        return MonitorFlag::Error;
    default:
        return MonitorFlag::NotSolvable;
    }
}

} // namespace

// Tokens sit right-aligned in a clue area of the given depth, so index = token count + position −
// depth. Example: depth 5, 3 tokens, position 3 gives index 1; positions 0 and 1 are padding and
// give -1.
int MonitorTokenIndex(const PuzzleDocument& doc, const PointerClue& clue) {
    const ClueLine* line = LineOf(doc, clue.area, clue.line);
    if (!line) return -1;
    const int depth = clue.area == HitRowClues ? doc.rowClueDepth : doc.columnClueDepth;
    if (clue.position < 0 || clue.position >= depth) return -1;
    const int index = LineTokenCount(*line) + clue.position - depth;
    return index >= 0 ? index : -1;
}

// Size classes 2 and 4 pass; any other class returns the refusal text, which CheckClue takes as a
// reason to skip the clue.
const char* MonitorRefusal(const PuzzleDocument& doc) {
    const int sizeClass = SymbolSizeClass(doc, true);
    if (sizeClass == 2 || sizeClass == 4) return nullptr;
    return "the table monitor checks only puzzles whose symbols are all \"X\"";
}

MonitorCheck::MonitorCheck() : scratch_(std::make_unique<PuzzleDocument>()), state_(*scratch_) {
    CreateDocument(*scratch_);
}

MonitorCheck::~MonitorCheck() = default;

const SolveGrid& MonitorCheck::solvedGrid() const {
    return scratch_->RowSolveGrid;
}

RunResult MonitorCheck::SolveCopy() {
    return SolveFromClues(state_, preparedWidth_, preparedHeight_);
}

MonitorResult MonitorCheck::Run(const PuzzleDocument& doc, int area, int line, int tokenIndex,
                                const StopPoll* stop) {
    if (!Load(doc, area, line, tokenIndex)) return {MonitorFlag::Error, 0};
    return Solve(stop);
}

// Only dimensions and clues are copied. A valid load arms exactly one Solve through area_; a bad
// line or token leaves HitNone, so Solve reports Error.
bool MonitorCheck::Load(const PuzzleDocument& doc, int area, int line, int tokenIndex) {
    area_ = HitNone;
    const ClueLine* clue = LineOf(doc, area, line);
    if (!clue || tokenIndex < 0 || tokenIndex >= LineTokenCount(*clue)) return false;
    PuzzleDocument& copy = *scratch_;
    copy.width = doc.width;
    copy.height = doc.height;
    copy.RowClues = doc.RowClues;
    copy.ColumnClues = doc.ColumnClues;
    area_ = area;
    line_ = line;
    tokenIndex_ = tokenIndex;
    return true;
}

MonitorResult MonitorCheck::Solve(const StopPoll* stop) {
    if (area_ == HitNone) return {MonitorFlag::Error, 0};
    const int area = area_, line = line_, tokenIndex = tokenIndex_;
    area_ = HitNone; // the copy is changed below: one solve per load
    PuzzleDocument& copy = *scratch_;
    ClueLine& own = area == HitRowClues ? copy.RowClues[line] : copy.ColumnClues[line];
    const ClueToken token = own[tokenIndex];

    state_.stopPoll = stop;
    MonitorResult result;
    if (IsNumber(token)) {
        // Only the copy changes, and every check copies afresh: nothing needs putting back.
        own[tokenIndex] = TokenX;
        result.flag = FlagOf(SolveCopy());
    } else {
        result.flag = FlagOf(SolveCopy());
        if (result.flag == MonitorFlag::Admissible) {
            // The puzzle is solved; the token's line, solved once more on its own, tells which run
            // of the picture the symbol stands for.
            Row& row =
                *state_.rows[static_cast<std::size_t>(area == HitRowClues ? line : copy.height + line)];
            int solved = -1;
            // The Row table holds rows first and columns from height on. The second solve may
            // throw SolveAbort: a stop gives Stopped, any other code NotSolvable.
            try {
                solved = row.SolveLine(SolveMonitor, true);
            } catch (const SolveAbort& abort) {
                result.flag =
                    abort.code == AbortCode::Stopped ? MonitorFlag::Stopped : MonitorFlag::NotSolvable;
            }
            if (result.flag == MonitorFlag::Admissible) {
                // Every token here makes one block ("*" is ruled out by the size class), so the
                // token is the run of its own index unless a "." left its block out.
                int runs = 0, length = 0, wanted = 0;
                bool complete = solved >= 0;
                // The loop goes one past the end with a virtual empty cell, so a run touching the
                // last cell is closed and counted. Example: ##.### with token 1 gives runs 2 and
                // wanted 3.
                for (int i = 0; i <= row.length() && complete; ++i) {
                    const std::int8_t cell = i < row.length() ? row.cell(i) : CellEmpty;
                    if (cell == CellUnknown) {
                        complete = false;
                    } else if (cell != CellEmpty) {
                        ++length;
                    } else if (length > 0) {
                        if (runs == tokenIndex) wanted = length;
                        ++runs;
                        length = 0;
                    }
                }
                // The measured length counts only for a fully decided line with one run per token;
                // otherwise the symbol's length stays unknown.
                if (complete && runs == LineTokenCount(own))
                    result.length = wanted;
                else
                    result.flag = MonitorFlag::NotSolvable;
            }
        }
    }
    state_.stopPoll = nullptr;
    return result;
}

// Writes "X" over a number, or the measured length over a symbol. It refuses a result that is not
// admissible, or a length outside 1..MaxBlockLength. The solved grid then becomes the record's
// picture, with filled or positive codes as 2 and the rest as 0, before Recount.
MonitorApplied ApplyMonitorResult(PuzzleDocument& doc, int area, int line, int tokenIndex,
                                  const MonitorResult& result, const SolveGrid& solved) {
    const ClueLine* clue = LineOf(doc, area, line);
    if (!clue || result.flag != MonitorFlag::Admissible || tokenIndex < 0 ||
        tokenIndex >= LineTokenCount(*clue))
        return {};
    const ClueToken token = (*clue)[tokenIndex];
    ClueToken replacement = TokenX;
    if (!IsNumber(token)) {
        if (!IsNumber(result.length)) return {};
        replacement = result.length;
    }
    ClueTable& table = area == HitRowClues ? doc.RowClues : doc.ColumnClues;
    table[line][tokenIndex] = replacement;

    // The replacement keeps the solved picture the puzzle's solution, so it becomes the snapshot.
    PuzzleRecord& record = doc.record;
    record.SolutionRowClues = doc.RowClues;
    record.SolutionColumnClues = doc.ColumnClues;
    record.recordWidth = doc.width;
    record.recordHeight = doc.height;
    record.SolutionPicture.fill(0);
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const std::int8_t cell = solved[CellIndex(r, c)];
            record.SolutionPicture[CellIndex(r, c)] = cell == CellFilled || cell > 0 ? 2 : 0;
        }
    doc.solutionKnown() = true;
    Recount(doc);
    return {true, true, true, true};
}

// Compares the pointer with last_, the clue this check began on, so any pointer move, stop or
// pause abandons the check.
bool DSTREAM::PointerMoved::AbandonNow() const {
    return owner_.StopRequested() || owner_.PauseRequested() || !(owner_.pointer_.Read() == owner_.last_);
}

// A fresh pointer clue clears the flags and the old result and, outside step mode, is checked at
// once. An unchanged clue only idles, unless a right press meets an admissible clue result, which
// applies the replacement. busy_ is set by CheckClue before its solve and cleared at the top of
// each round.
void DSTREAM::Run() {
    last_ = {};
    checked_ = {};
    result_ = {};
    while (SafePoint()) {
        busy_.store(false, std::memory_order_release);
        const PointerClue now = pointer_.Read();
        const bool fresh = !(now == last_);
        if (fresh) {
            monitorEvents_.EraseFlags();
            last_ = now;
            result_ = {};
            checked_ = {};
        }
        if (!fresh || pointer_.StepMode()) {
            if (pointer_.TakeRightPress() && result_.flag == MonitorFlag::Admissible &&
                ClueArea(checked_.area) && !pointer_.StepMode()) {
                monitorEvents_.ApplyReplacement(checked_, result_, check_.solvedGrid());
                // Forgetting the cell makes the next round check the replaced token afresh.
                last_ = {};
                result_ = {};
                checked_ = {};
                continue;
            }
            Idle();
            continue;
        }
        CheckClue();
    }
    busy_.store(false, std::memory_order_release);
}

void DSTREAM::CheckClue() {
    if (pointer_.VariantBrowserShown() || pointer_.OtherWorkersRunning() || pointer_.EditorPanelOpen()) {
        // Look again at the same clue once woken after the obstacle has gone.
        Idle();
        last_ = {};
        return;
    }
    int index = -1;
    {
        // The tables_ lock, when given, covers only the reads of the real document; the solve runs
        // on the copy without it.
        std::unique_lock<std::mutex> hold;
        if (tables_) hold = std::unique_lock(*tables_);
        index = MonitorTokenIndex(doc_, last_);
        if (index < 0 || MonitorRefusal(doc_) || !check_.Load(doc_, last_.area, last_.line, index)) return;
    }
    busy_.store(true, std::memory_order_release);
    const MonitorClue clue{last_.area, last_.line, index};
    const MonitorResult result = check_.Solve(&moved_);
    if (result.flag == MonitorFlag::Stopped) {
        // A pause cut the check short: the same clue is checked again once the window resumes.
        if (PauseRequested()) last_ = {};
        return;
    }
    // Only a finished check sets checked_ and result_, which a right press in Run needs.
    checked_ = clue;
    result_ = result;
    monitorEvents_.ShowFlag(clue, result);
}

} // namespace tg
