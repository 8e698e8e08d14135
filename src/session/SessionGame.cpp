// The game side of a puzzle window's session: entering game mode, the player's strokes, the
// board's undo history and the end of the game worker.
#include "game/GameUndo.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "session/PuzzleSession.h"

namespace tg {

// "Игра": refused while a worker owns the grids; the mode being left hands over its picture or
// its editor first.
void PuzzleSession::EnterGameMode(SessionOutcome& out) {
    PuzzleDocument& doc = *doc_;
    // Entry is refused while a game is live, while a new game is still being made (busy mode), or
    // while a run, build or conversion owns the grids; a game-mode document with no live game gets
    // through and continues its saved board.
    if ((doc.mode == ModeGame && gameLive_) || doc.mode == ModeBusy || Running() || commands_.buildRunning ||
        commands_.conversionRunning)
        return;
    // A window opened on a saved game is in game mode without a game yet: it continues the board.
    if (doc.mode == ModeGame) {
        std::lock_guard board(game_.mutex);
        PrepareSavedGame(doc);
    }
    // The mode is kept before the hand-over and EnterGame, so a refused entry can put the window
    // back exactly where it was.
    const DocumentMode from = doc.mode;
    if (ResultShown()) ClearResult(out);
    if (EditorShown()) ShowEditor(false, out);
    // The tables lock is held to the end of the method, and the board mutex is taken inside it, so
    // here the order is tables first, then board.
    std::lock_guard lock(tables_);
    if (doc.mode == ModePicture && picture_) TakePicture(picture_->Leave(doc), out);
    GameEntry entry;
    {
        std::lock_guard board(game_.mutex);
        entry = EnterGame(doc, game_.history);
        // The starting board is the first snapshot before any stroke can land, whenever the worker
        // gets going.
        if (entry.text == 0 && entry.aidsActive) game_.history.Record(doc);
    }
    if (entry.text != 0) {
        // Unequal sums or empty tables: the window stays in the mode it came from.
        doc.mode = from;
        out.refusal = {entry.text, entry.title};
        out.commandsChanged = true;
        return;
    }
    gameAidsActive_ = entry.aidsActive;
    gameLive_ = true;
    // A game without aids still starts; the refusal only tells the player why the aids are off.
    if (!entry.aidsActive) out.refusal = {msg::kGameSizeRule, msg::kUnavailable};
    game_.status = GameStatus{};
    view_.status = {StatusRequest::Kind::Message, msg::kGame};
    out.statusChanged = true;
    // From here on, the undo and redo commands follow the game history rather than the picture
    // editor's.
    commands_.canUndo = game_.history.CanUndo();
    commands_.canRedo = game_.history.CanRedo();
    out.game = WorkerRequest::Start;
    // Only a continued board asks the worker to mark and check again; a fresh board starts from
    // the snapshot recorded above.
    out.gameRestart = entry.continued;
    out.modeChanged = true;
    out.commandsChanged = true;
    out.RedrawAtLeast(Redraw::All);
}

SessionOutcome PuzzleSession::GameStrokePress(const HitResult& hit, int button, bool workerBusy) {
    SessionOutcome out;
    // One stroke at a time: a press while the worker is busy, during another stroke or off the
    // grid starts nothing and returns an empty outcome.
    if (doc_->mode != ModeGame || workerBusy || stroke_.active() || hit.area != HitGrid) return out;
    // Button 0 is left and 1 is right; any other value, -1 included, is treated as middle.
    const StrokeButton which = button == 0   ? StrokeButton::Left
                               : button == 1 ? StrokeButton::Right
                                             : StrokeButton::Middle;
    // The board is copied before the press, but previousBoard_ is written only after Press accepts
    // it, so a refused press leaves the last copy untouched.
    const CellGrid before = doc_->WorkGrid;
    {
        std::lock_guard board(game_.mutex);
        if (!stroke_.Press(*doc_, hit.row, hit.column, which)) return out;
    }
    // A press that acknowledges the hints redraws the whole grid; otherwise only cells that differ
    // from previousBoard_ are redrawn.
    out.RedrawAtLeast(stroke_.hintsAcknowledged() ? Redraw::All : Redraw::Cells);
    previousBoard_ = before;
    out.previousCells = &previousBoard_;
    return out;
}

SessionOutcome PuzzleSession::GameStrokeMove(const HitResult& hit) {
    SessionOutcome out;
    if (!stroke_.active() || hit.area != HitGrid) return out;
    // The copy is taken before every move, so previousCells compares against the board just before
    // this move, not the board at the start of the stroke.
    previousBoard_ = doc_->WorkGrid;
    bool changed = false;
    {
        std::lock_guard board(game_.mutex);
        changed = stroke_.Enter(*doc_, hit.row, hit.column);
    }
    if (changed) {
        out.RedrawAtLeast(Redraw::Cells);
        out.previousCells = &previousBoard_;
    }
    return out;
}

// The game's pointer commands. Only a live game has a worker to tell of them.
void PuzzleSession::GamePointer(const Command& command, SessionOutcome& out) {
    if (!gameLive_) return;
    switch (command.kind) {
    case CommandKind::GamePress:
        if (command.hit.area == HitGrid) {
            // The worker's busy flag is read with acquire ordering, and a press while it is set is
            // dropped.
            out = GameStrokePress(command.hit, command.button, game_.busy.load(std::memory_order_acquire));
            // Begin is sent only when Press actually started a stroke, so a refused press leaves
            // the worker's hold state alone.
            if (stroke_.active()) out.gameStroke = HoldRequest::Begin;
        } else if ((command.hit.area == HitRowClues || command.hit.area == HitColumnClues) &&
                   command.button == 0) {
            leftOnClues_ = true;
            out.gameLeftButton = HoldRequest::Begin;
        }
        break;
    case CommandKind::GameMove:
        if (stroke_.active()) out = GameStrokeMove(command.hit);
        break;
    // Every other kind, GameRelease included, ends the hold. End is sent even when no stroke was
    // active, and GameStrokeRelease then returns an empty outcome.
    default:
        out = GameStrokeRelease();
        out.gameStroke = HoldRequest::End;
        if (leftOnClues_) {
            leftOnClues_ = false;
            out.gameLeftButton = HoldRequest::End;
        }
        break;
    }
}

SessionOutcome PuzzleSession::GameStrokeRelease() {
    SessionOutcome out;
    if (!stroke_.active()) return out;
    // gameBoardMoved is whatever Release reports, so a stroke that changed nothing asks the worker
    // for nothing.
    out.gameBoardMoved = stroke_.Release();
    return out;
}

// Undo and redo of the board, shared with the picture editor's commands.
void PuzzleSession::GameHistoryStep(int direction, SessionOutcome& out) {
    bool changed = false;
    {
        std::lock_guard board(game_.mutex);
        // A negative direction undoes; zero or positive redoes.
        changed = direction < 0 ? game_.history.Undo(*doc_) : game_.history.Redo(*doc_);
        commands_.canUndo = game_.history.CanUndo();
        commands_.canRedo = game_.history.CanRedo();
    }
    // Set even when nothing moved, because the can-undo and can-redo flags were read again under
    // the lock.
    out.commandsChanged = true;
    if (!changed) return;
    out.gameRestart = true;
    out.RedrawAtLeast(Redraw::All);
}

std::unique_lock<std::mutex> PuzzleSession::BoardLock() {
    // With no live game the returned lock owns no mutex; otherwise the caller holds the board
    // mutex for as long as it keeps the lock.
    if (!gameLive_) return {};
    return std::unique_lock(game_.mutex);
}

GameStatus PuzzleSession::gameStatus() {
    std::lock_guard board(game_.mutex);
    return game_.status;
}

void PuzzleSession::ForgetGameError() {
    std::lock_guard board(game_.mutex);
    game_.status = GameStatus{};
}

bool PuzzleSession::EndsGame(const Command& command) const {
    return gameLive_ && (command.kind == CommandKind::ToTable || command.kind == CommandKind::ToPicture);
}

// "Очистить" in game mode: the board starts again; the worker marks, records and checks it.
void PuzzleSession::ClearGameBoard(SessionOutcome& out) {
    {
        std::lock_guard board(game_.mutex);
        doc_->WorkGrid.fill(0);
    }
    out.gameBoardMoved = true;
    out.RedrawAtLeast(Redraw::All);
}

SessionOutcome PuzzleSession::OnGameSolved() {
    SessionOutcome out;
    if (!gameLive_) return out;
    {
        std::lock_guard board(game_.mutex);
        BoardToPicture(*doc_);
    }
    doc_->record.runResult = 2;
    view_.status = {StatusRequest::Kind::Message, msg::kSolvedOk};
    view_.status.picture = StatusPicture::Solved;
    out.statusChanged = true;
    out.RedrawAtLeast(Redraw::All);
    return out;
}

SessionOutcome PuzzleSession::OnGameError(int line) {
    SessionOutcome out;
    if (!gameLive_) return out;
    view_.status = {StatusRequest::Kind::GameError, line};
    // A negative line clears the error picture but still sets the GameError status.
    view_.status.picture = line >= 0 ? StatusPicture::Error : StatusPicture::None;
    out.statusChanged = true;
    return out;
}

SessionOutcome PuzzleSession::OnGameHint(HintKind kind) {
    SessionOutcome out;
    if (!gameLive_) return out;
    switch (kind) {
    case HintKind::NotFound:
        view_.status = {StatusRequest::Kind::Message, msg::kNothingFound};
        view_.status.picture = StatusPicture::Unsolved;
        break;
    case HintKind::Search:
        view_.status = {StatusRequest::Kind::Message, msg::kUniqueCell};
        view_.status.picture = StatusPicture::Search;
        out.RedrawAtLeast(Redraw::All);
        break;
    case HintKind::Logic:
        view_.status = {StatusRequest::Kind::Message, msg::kLogicalCell};
        view_.status.picture = StatusPicture::Step;
        out.RedrawAtLeast(Redraw::All);
        break;
    // Any other hint kind leaves the status alone and reports no change.
    default:
        return out;
    }
    out.statusChanged = true;
    return out;
}

SessionOutcome PuzzleSession::OnGameUndoRedo(bool canUndo, bool canRedo) {
    SessionOutcome out;
    if (!gameLive_) return out;
    // The flags come from the worker's report and replace whatever the session last computed.
    commands_.canUndo = canUndo;
    commands_.canRedo = canRedo;
    out.commandsChanged = true;
    return out;
}

SessionOutcome PuzzleSession::OnGameEnded() {
    SessionOutcome out;
    if (!gameLive_) return out;
    // gameLive_ is cleared first, so each game report arriving afterwards returns an empty
    // outcome.
    gameLive_ = false;
    {
        std::lock_guard board(game_.mutex);
        LeaveGame(*doc_);
        game_.replacements.Clear();
        game_.status = GameStatus{};
    }
    commands_.canUndo = commands_.canRedo = false;
    out.commandsChanged = true;
    // A closing window is not redrawn.
    if (!Closing()) out.RedrawAtLeast(Redraw::All);
    return out;
}

} // namespace tg
