#pragma once

#include "convert/ConversionEngine.h"
#include "convert/ConversionRecord.h"
#include "edit/ClueUndo.h"
#include "edit/EditorKeys.h"
#include "edit/PictureEditor.h"
#include "edit/PictureSizer.h"
#include "game/GameBoard.h"
#include "game/GameStream.h"
#include "game/NewGame.h"
#include "layout/ViewCommands.h"
#include "model/PuzzleDocument.h"
#include "session/ModeRoutes.h"
#include "session/SessionCommand.h"
#include "solver/Build.h"
#include "solver/LogicRun.h"
#include "solver/SolveState.h"
#include "solver/Step.h"
#include "solver/TableMonitor.h"
#include "solver/Variant.h"
#include "solver/Worker.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace tg {

// Where a window's solving stands. A step run's steps can be walked while it records and after.
enum class RunState : std::uint8_t {
    Idle,        // nothing run, or the result cleared
    Running,     // a logic or full run works on the grids
    StepRunning, // a step run records its steps
    ResultShown, // a finished run's result is on show
    StepMode,    // a finished step run's steps are on show, walked by the step commands
};

// Where a window's close stands: open, or closing after the close question was answered (save
// first, or not).
enum class CloseStep : std::uint8_t { Open, Save, Discard };

// The small picture beside a window's status text: what the last run or step said.
enum class StatusPicture { None, Running, Solved, Unsolved, Error, Search, Stopped, Step };

// The status text a run asks for, composed by the window in the current language: a numbered
// message, a message followed by a count, or the description of a finished run.
struct StatusRequest {
    enum class Kind : std::uint8_t { None, Message, MessageCount, Run, Conversion, GameError, Build };
    Kind kind = Kind::None;
    // GameError: the line, -1 for the error gone; Build: -1 while it starts, else its BuildResult
    int number = 0;
    int count = 0;
    RunOutcome outcome{};
    StatusPicture picture = StatusPicture::None;
    ConversionOutcome conversion{}; // Kind::Conversion: how it ended
};

// What the window shows of its run besides the grid.
struct RunView {
    StatusRequest status;
    std::string stepLabel;
    bool stepLabelBold = false;
    bool stepCursor = false;     // the hand over the grid while steps are walked by clicking
    bool variantBrowser = false; // its label is the current variant's number
    int variantShown = 0;
    StepMarker stepMarker;
};

// Activities besides the solver that change what a click does; their owners switch them.
enum class Activity : std::uint8_t {
    Conversion,
    Build,
    Hint,
    GameWorker,
    ClueEditor,
    ContextMenu,
    TableMonitor
};

// One puzzle window without its widgets: its document, its solve state, its run state and the
// browsers of the run's variants and steps. Inputs are routed by the mode object of the
// document's mode into commands; the run commands and the worker's events are applied here, and
// each call says what the window has to redraw and to announce.
class PuzzleSession {
  public:
    explicit PuzzleSession(std::unique_ptr<PuzzleDocument> doc);
    ~PuzzleSession();
    PuzzleSession(const PuzzleSession&) = delete;
    PuzzleSession& operator=(const PuzzleSession&) = delete;

    PuzzleDocument& document() { return *doc_; }
    const PuzzleDocument& document() const { return *doc_; }
    SolveState& solveState() { return state_; }

    RunState runState() const { return run_; }
    // Puts the session into a run state without a run: for callers that stage one.
    void SetRunState(RunState state);
    // The snapshot the frame enables its commands by and the routing reads.
    const ViewCommandState& commandState() const { return commands_; }
    void SetActivity(Activity activity, bool on);

    // Routes a pointer or key event by the document's mode. Changes only the pointer state.
    SessionOutcome Input(const SessionInput& input);
    // The window's door for pointer and key events: routes the event, then applies every command
    // the routes made, in order. `carry` gets each command's outcome as it is made, so that what
    // one command shows is shown before the next applies. Returns whether a key was used.
    template <class Carry> bool Handle(const SessionInput& input, Carry&& carry) {
        const SessionOutcome routed = Input(input);
        for (int i = 0; i < routed.commandCount; ++i)
            carry(Apply(routed.commands[static_cast<std::size_t>(i)]));
        return routed.consumed;
    }
    const PointerState& pointer() const { return pointer_; }
    void ClearPointerMoved() { pointer_.moved = false; }

    // Applies a run command. A start leaves the worker to the caller (`worker` == Start); a stop
    // asks for it to end (`worker` == Stop). Commands that are not the session's change nothing.
    SessionOutcome Apply(const Command& command);
    SessionOutcome Apply(CommandKind kind) { return Apply(Command{kind}); }
    // The close question was answered (or needed none): the runs are asked to stop, and what
    // they end with is no longer shown. `CancelClose` keeps the window after all (a save that
    // did not happen).
    void BeginClose(CloseStep step);
    void CancelClose();
    CloseStep closeStep() const { return close_; }
    bool Closing() const { return close_ != CloseStep::Open; }

    // A report of the running worker; `sent` when the worker waits for it to be handled.
    SessionOutcome OnWorkerEvent(const WorkerEvent& event, bool sent);
    // The worker's thread has gone: a new run may start.
    void OnWorkerThreadEnded() { workerThread_ = false; }

    const RunView& view() const { return view_; }
    const VariantBrowser& variantBrowser() const { return browser_; }
    const DEPOZIT* variantStore() const { return state_.variants.get(); }
    const StepBrowser& stepBrowser() const { return steps_; }
    bool Running() const { return run_ == RunState::Running || run_ == RunState::StepRunning; }
    bool StepMode() const { return run_ == RunState::StepRunning || run_ == RunState::StepMode; }
    bool ResultShown() const { return run_ == RunState::ResultShown || run_ == RunState::StepMode; }
    // The step commands have something to walk through.
    bool StepsWalkable() const;

    // --- Table mode: the clue editor, the clue undo history, the table monitor's replacement ---
    //
    // The editor's state and caption, and whether its panel is shown.
    const ClueEditState& editState() const { return edit_; }
    bool EditorShown() const { return commands_.clueEditorVisible; }
    std::string EditorCaption() const;
    // The editor may be used: table mode, no solver or conversion thread, no step mode.
    bool EditorAllowed() const;
    // The box's text as the user has typed it.
    void SetEditText(std::string text) { edit_.text = std::move(text); }
    // A key-down in the editor's box.
    SessionOutcome EditorKey(const BoxKeyPress& press);
    // Writes what the box holds, before the puzzle leaves the window (a save, a copy); `edit.ok`
    // is false when it would not go in (its error is in `edit`).
    SessionOutcome CommitEditor();
    // Records the clue tables in the undo history (a size change, a conversion).
    SessionOutcome PushClueUndo();
    const ClueUndoHistory& undoHistory() const { return undo_; }
    // The table monitor's right press: the replacement it found goes into the tables.
    SessionOutcome ApplyMonitorResult(const MonitorClue& clue, const MonitorResult& result,
                                      const SolveGrid& solved);
    // Held by whoever writes the clue tables, and by the table monitor while it reads them from
    // its own thread. The session takes it for every write of its own.
    std::mutex& tablesLock() { return tables_; }

    // --- Picture mode: the picture editor ---
    //
    // Null until the window first enters picture mode; it then lives as long as the window, so
    // that its undo history outlives a visit to another mode.
    const PictureEditor* pictureEditor() const { return picture_.get(); }
    // The selection clipboard of the main window, shared by every window.
    enum class ClipboardOp : std::uint8_t { Cut, Copy, Paste, Delete };
    SessionOutcome PictureClipboard(ClipboardOp op, PictureBlock& clipboard);
    // The build worker has ended: what it added waits to be kept or dropped.
    SessionOutcome OnBuildEnded(const BuildOutcome& outcome);

    // --- Size change (SessionResize.cpp) ---
    //
    // The size may change: table or picture mode, and nothing running that owns the grids.
    bool ResizeAllowed() const;
    // Before the size dialog opens on a picture: a floating block goes down where it lies and
    // the points tool is taken, so that the dialog sees the picture as drawn.
    SessionOutcome PrepareResize();
    // The size dialog's Apply in picture mode: the sizer's window becomes the picture, the clues
    // follow it and the picture editor records it for undo.
    SessionOutcome ResizePicture(const PictureSizer& sizer);
    // The same in table mode: the tables take the new size; a changed size forgets the board and
    // the known picture, which no longer fit. The tables are recorded for undo either way.
    SessionOutcome ResizeTable(int width, int height);

    // --- Conversion ---
    //
    // "Конвертация" with the main window's record: the start checks (a refusal comes as
    // `refusal`), then the worker is asked for (`conversion` == Start). It works on a copy of the
    // puzzle, so that the window draws its own tables while the worker changes the copy's.
    SessionOutcome StartConversion(const ConversionRecord& record);
    // The worker's state over its copy, and the window's copy of the record it runs with.
    SolveState* conversionState() { return conversionState_.get(); }
    const ConversionRecord& conversionRecord() const { return conversionRecord_; }
    // Reported while the worker waits: the clues converted so far come into the window's tables.
    SessionOutcome OnConversionProgress(int converted);
    // The worker has ended: what it left comes over, the end is shown and recorded for undo.
    SessionOutcome OnConversionEnded(const ConversionOutcome& outcome);
    // Sent by the worker with message 280 or 281: the window shows it.
    SessionOutcome OnConversionRefused(int message);

    // --- Game mode ---
    //
    // What the game worker and the window share: the board's lock, the undo history, the marks'
    // replacement lists and the game state.
    GameShared& game() { return game_; }
    // The board's lock while a game's worker may write the board, else none: whoever reads the
    // board or the marks outside the session holds it.
    std::unique_lock<std::mutex> BoardLock();
    // Where the game stands, read under the board's lock.
    GameStatus gameStatus();
    // With every aid off an error is not announced: the game forgets it.
    void ForgetGameError();
    bool gameAidsActive() const { return gameAidsActive_; }
    // A stroke on the board: press (left or right button), the cells the pointer enters, release.
    SessionOutcome GameStrokePress(const HitResult& hit, int button, bool workerBusy);
    SessionOutcome GameStrokeMove(const HitResult& hit);
    SessionOutcome GameStrokeRelease();
    // The game worker has ended: the board is kept for a later return to game mode.
    SessionOutcome OnGameEnded();
    // A game runs, and `command` leaves it: the window ends the game worker first (it waits for
    // it), so that the mode being entered finds the board settled.
    bool EndsGame(const Command& command) const;
    bool gameLive() const { return gameLive_; }
    bool gameStrokeActive() const { return stroke_.active(); }
    // What the game worker reports: the board solved, an error in a line (-1: gone), a hint
    // served, the undo and redo commands' state.
    SessionOutcome OnGameSolved();
    SessionOutcome OnGameError(int line);
    SessionOutcome OnGameHint(HintKind kind);
    SessionOutcome OnGameUndoRedo(bool canUndo, bool canRedo);
    // A new game: the window waits in the busy mode at the game's size while the game is made
    // elsewhere; then it takes the game made in `built` and enters game mode, keeps waiting after
    // an error in the clues, or asks to be closed when nothing was made.
    SessionOutcome StartNewGame(int width, int height);
    SessionOutcome OnNewGameEnded(NewGameStatus status, const PuzzleDocument& built);
    bool newGameRunning() const { return newGameRunning_; }

  private:
    void SetRun(RunState state);
    void EnterGameMode(SessionOutcome& out);
    void GameHistoryStep(int direction, SessionOutcome& out);
    void ClearGameBoard(SessionOutcome& out);
    void ToNumbers(SessionOutcome& out);
    void TakeConvertedClues(SessionOutcome& out);
    void Start(RunKind kind, SessionOutcome& out);
    void GamePointer(const Command& command, SessionOutcome& out);
    void ClearResult(SessionOutcome& out);
    void ShowStatus(StatusRequest status, SessionOutcome& out);
    void ShowPhase(SessionOutcome& out);
    void ShowVariantStored(SessionOutcome& out);
    void ShowResult(SessionOutcome& out);
    void ShowStep(const HandOutcome& step, SessionOutcome& out);
    void ShowEditor(bool shown, SessionOutcome& out);
    void TakeEdit(const EditOutcome& edit, SessionOutcome& out);
    void StepHistory(int direction, SessionOutcome& out);
    void Push(SessionOutcome& out);
    void UndoEnabling(const ClueUndoOutcome& undo, SessionOutcome& out);
    bool HistoryRefused() const;
    void EnterTable(SessionOutcome& out);
    bool PictureAllowed() const;
    void EnterPicture(bool empty, SessionOutcome& out);
    void TakePicture(const PictureOutcome& picture, SessionOutcome& out);
    void Stroke(const Command& command, SessionOutcome& out);
    void StartBuild(SessionOutcome& out);
    void SettlePending(bool keep, SessionOutcome& out);
    void RefreshStop();

    std::unique_ptr<PuzzleDocument> doc_;
    SolveState state_;
    RunState run_ = RunState::Idle;
    ViewCommandState commands_;
    PointerState pointer_;
    VariantBrowser browser_;
    StepBrowser steps_;
    RunView view_;
    ClueEditState edit_;
    ClueUndoHistory undo_;
    std::mutex tables_;
    std::unique_ptr<PictureEditor> picture_;
    ConversionRecord conversionRecord_;
    std::unique_ptr<PuzzleDocument> conversionDoc_; // what the conversion worker changes
    std::unique_ptr<SolveState> conversionState_;
    GameShared game_;
    GameStroke stroke_;
    bool gameAidsActive_ = true;
    bool gameLive_ = false;     // from entering game mode until the game worker has ended
    bool leftOnClues_ = false;  // the left button went down on a clue area during a game
    bool workerThread_ = false; // from a run's start until its thread has ended
    CloseStep close_ = CloseStep::Open;
    bool newGameRunning_ = false;
    CellGrid previousBoard_{}; // the board before a stroke's cell, for redrawing what changed
};

} // namespace tg
