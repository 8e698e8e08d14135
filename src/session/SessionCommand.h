#pragma once

#include "edit/ClueLineEdit.h"
#include "layout/Geometry.h"
#include "solver/LogicRun.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace tg {

// What one pointer or key event of a puzzle window is, in the window's own terms.
struct SessionInput {
    enum class Kind : std::uint8_t { Press, Move, Release, Key };
    enum class Key : std::uint8_t { Other, Escape, Enter };
    Kind kind = Kind::Press;
    HitResult hit{};  // where the pointer is (pointer events)
    int button = -1;  // 0 left, 1 right, 2 middle (a press or a release); -1 another button
    int edgeZone = 0; // the grid's edge zone under a left press (EdgeZone)
    Key key = Key::Other;
    bool shift = false;

    static SessionInput Press(const HitResult& hit, int button, int edgeZone = 0) {
        return {Kind::Press, hit, button, edgeZone, Key::Other, false};
    }
    static SessionInput Move(const HitResult& hit) { return {Kind::Move, hit, -1, 0, Key::Other, false}; }
    static SessionInput Release(const HitResult& hit, int button) {
        return {Kind::Release, hit, button, 0, Key::Other, false};
    }
    static SessionInput KeyPress(Key key, bool shift = false) { return {Kind::Key, {}, -1, 0, key, shift}; }
};

// A command of a puzzle window as a value: what it is and its arguments. Routing produces them,
// the session applies those that change the document or the run, and the window forwards the
// others to their owners (the picture editor, the game, the monitors).
enum class CommandKind : std::uint8_t {
    None,
    Logic,          // "Логическое решение"
    Full,           // "Полное решение"
    Steps,          // "Пошаговое решение"
    StopOrClear,    // stops a run, or clears the result on show
    StepForward,    // "Ход вперед"
    StepBack,       // "Ход назад"
    RepeatStep,     // the held button's repeat: one more step the same way
    StopStepRepeat, // a pointer button was released
    NextVariant,    // the variant browser
    PreviousVariant,
    KeepBuildResult, // a right press in picture mode keeps what the build found
    PictureStroke,   // the picture editor's stroke: `phase` 0 press, 1 move, 2 release
    GamePress,       // the game board
    GameMove,
    GameRelease,
    WakeTableMonitor, // the monitors and the game worker look at the pointer again
    WakePictureMonitor,
    WakeGameWorker,
    ShowPointerPosition, // the status strip shows the cell under the pointer
    CloseWindow,         // Escape with nothing to stop
    ClueClick,           // a left press on a clue cell in table mode: its line goes to the editor
    ShowEditor,          // "Редактор цифр"
    CloseEditor,         // the editor panel's close button
    Undo,                // "Отменить" of the clue tables
    Redo,                // "Восстановить"
    ToTable,             // "Таблица": the window enters table mode
    ToPicture,           // "Рисунок": `value` 1 starts from an empty picture
    PictureTool,         // a drawing tool item (`value` the tool)
    PicturePen,          // the black or white pen (`value` the pen)
    PictureTurn,         // the whole-picture commands
    PictureMirrorLeftRight,
    PictureMirrorTopDown,
    PictureNegative,
    PictureClear,
    Build,     // "Построить логический"
    ToNumbers, // "В цифры": the symbols become the numbers of the known solution
    ToGame,    // "Игра": the window enters game mode
    Hint,      // "Подсказка" (F8): the game worker serves a hint
};

struct Command {
    CommandKind kind = CommandKind::None;
    HitResult hit{};
    int button = -1; // 0 left, 1 right, 2 middle
    int phase = 0;   // PictureStroke only
    int value = 0;   // ToPicture, PictureTool, PicturePen
    bool operator==(const Command&) const = default;
};

// What the grid needs drawn again after a command.
enum class Redraw : std::uint8_t { None, Cells, Clues, All };

// What the window's thread plumbing is asked to do.
enum class WorkerRequest : std::uint8_t { None, Start, Stop };
enum class TimerRequest : std::uint8_t { Keep, Start, Stop };
// What the game worker is told of a pointer button: a stroke on the board, or the left button
// held on a clue area.
enum class HoldRequest : std::uint8_t { Keep, Begin, End };

// The result of routing an input or applying a command: the commands routed (in the order the
// window forwards them), what to redraw, and what to announce.
struct SessionOutcome {
    static constexpr int kMaxCommands = 4;
    std::array<Command, kMaxCommands> commands{};
    int commandCount = 0;
    bool consumed = false; // a key the window used (otherwise it goes on to the frame)

    Redraw redraw = Redraw::None;
    WorkerRequest worker = WorkerRequest::None;
    WorkerRequest build = WorkerRequest::None;      // the build worker
    WorkerRequest conversion = WorkerRequest::None; // the conversion worker
    WorkerRequest game = WorkerRequest::None;       // the game worker
    WorkerRequest newGame = WorkerRequest::None;    // the making of a new game
    bool closeWindow = false;                       // the window has nothing to show: it closes
    bool gameRestart = false;    // undo, redo or a continued board: the game worker marks and checks again
    bool gameBoardMoved = false; // a stroke ended: the game worker marks, records and checks
    bool gameHint = false;       // the game worker serves a hint, unless one is pending
    HoldRequest gameStroke = HoldRequest::Keep;     // a stroke on the board began or ended
    HoldRequest gameLeftButton = HoldRequest::Keep; // the left button held on a clue area
    // The pointer moved: the monitors and the game worker look at it again.
    bool wakeTableMonitor = false;
    bool wakePictureMonitor = false;
    bool wakeGameWorker = false;
    bool pointerShown = false; // the status strip names the cell `pointerCell`
    HitResult pointerCell{};
    TimerRequest stepTimer = TimerRequest::Keep; // the interval is the step browser's
    RunRefusal refusal;                          // a start check said no
    bool statusChanged = false;                  // the run's status text or picture
    bool viewChanged = false;                    // step label, step cursor, step frame, variant browser
    bool commandsChanged = false;                // the enabled state of the window's commands
    int progress = -1;                           // lines solved so far, for the information bar
    int conversionProgress = -1;                 // clues converted so far, for the information bar
    bool editorChanged = false;                  // the clue editor: shown or hidden, its line or caption
    bool edited = false;                         // `edit` says what the editor's box is to do
    EditOutcome edit;
    bool modeChanged = false;                // the document's mode changed: the mode's threads follow
    const CellGrid* previousCells = nullptr; // Redraw::Cells: the working grid before the change
    bool pictureChanged = false;             // the picture editor changed the picture

    void Add(const Command& command) {
        // The routes make at most kMaxCommands of one input; a fifth would be lost without a word.
        assert(commandCount < kMaxCommands);
        if (commandCount < kMaxCommands) commands[static_cast<std::size_t>(commandCount++)] = command;
    }
    void Add(CommandKind kind) { Add(Command{kind}); }
    void RedrawAtLeast(Redraw r) {
        if (static_cast<int>(r) > static_cast<int>(redraw)) redraw = r;
    }
};

} // namespace tg
