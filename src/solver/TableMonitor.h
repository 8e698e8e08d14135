#pragma once

#include "model/PuzzleArea.h"

#include "model/PuzzleDocument.h"
#include "solver/SolveState.h"
#include "solver/Worker.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tg {

// Where the pointer is, as the monitor sees it. The areas are the hit-test areas of the puzzle
// panel: 1 grid, 2 row clues, 3 column clues, 0 none.

struct PointerClue {
    int area = HitNone;
    int line = -1;     // the row (row clues) or column (column clues) the clue cell belongs to
    int position = -1; // the clue cell's position across (row clues) or down (column clues) the area
    bool operator==(const PointerClue&) const = default;
};

// The slot in its clue line of the token shown in a clue cell: the clue areas are right- and
// bottom-aligned, so the cell at `position` holds token count + position - depth. -1 when the
// cell is empty, outside the clue areas or outside the puzzle.
int MonitorTokenIndex(const PuzzleDocument& doc, const PointerClue& clue);

// The monitor checks only puzzles whose symbols are all "X" (or that have none): strict size
// classes 2 and 4. Otherwise the reason, for the CLI and for a status line; nullptr when allowed.
const char* MonitorRefusal(const PuzzleDocument& doc);

// The three flag pictures; Stopped shows nothing.
enum class MonitorFlag : int { Stopped = 0, Admissible = 1, NotSolvable = 2, Error = 3 };

struct MonitorResult {
    MonitorFlag flag = MonitorFlag::Stopped;
    int length = 0; // for an admissible symbol, the length it stands for; 0 for a number
    bool operator==(const MonitorResult&) const = default;
};

// One check of one clue token. The check works on its own copy of the clue tables and its own
// solve grids and lines, never on the window's: the window keeps painting its tables (a number
// replaced by "X" for the check must not flash there), and its solve grids and lines still hold
// the last solving run that the step and variant browsers read. The copy is made of fixed arrays
// allocated once, so repeated checks allocate nothing unless the puzzle size changes.
class MonitorCheck {
  public:
    MonitorCheck();
    ~MonitorCheck();
    MonitorCheck(const MonitorCheck&) = delete;
    MonitorCheck& operator=(const MonitorCheck&) = delete;

    // Checks token `tokenIndex` of row (area 2) or column (area 3) `line`: a number is replaced by
    // "X", a symbol asks for its length. `stop`, when given, is polled with the solver's stop
    // flags; a true answer ends the check as Stopped. The caller has checked MonitorRefusal.
    MonitorResult Run(const PuzzleDocument& doc, int area, int line, int tokenIndex,
                      const StopPoll* stop = nullptr);
    // The same in two halves, for a caller that must hold the window's tables still while they
    // are read: Load copies what the check needs (false: no such token, an error), Solve works
    // on the copy alone.
    bool Load(const PuzzleDocument& doc, int area, int line, int tokenIndex);
    MonitorResult Solve(const StopPoll* stop = nullptr);

    // The solve grid the last check left: the solved picture after an admissible result.
    const SolveGrid& solvedGrid() const;

  private:
    RunResult SolveCopy();

    std::unique_ptr<PuzzleDocument> scratch_;
    int area_ = HitNone; // what Load chose
    int line_ = -1;
    int tokenIndex_ = -1;
    SolveState state_;
    int preparedWidth_ = 0; // the size the lines of state_ were made for
    int preparedHeight_ = 0;
};

// What applying an admissible result asks of the window: push a clue undo record, erase the
// flags and refresh as after a clue conversion.
struct MonitorApplied {
    bool changed = false;
    bool pushUndo = false;
    bool eraseFlags = false;
    bool refresh = false;
};

// Applies an admissible result: the token becomes its found length (a symbol) or "X" (a number)
// in the clue table and the solution snapshot, the solved picture becomes the solution picture and
// the solution counts as known. Anything but an admissible result for an existing token changes
// nothing.
MonitorApplied ApplyMonitorResult(PuzzleDocument& doc, int area, int line, int tokenIndex,
                                  const MonitorResult& result, const SolveGrid& solved);

// What the monitor asks of the window it watches. Called from the monitor's thread: an
// implementation answers from state it keeps in atomics, never from widgets.
class MonitorPointer {
  public:
    virtual ~MonitorPointer() = default;
    virtual PointerClue Read() const = 0;
    // True once per right press held over the clues; the press is consumed by the answer.
    virtual bool TakeRightPress() = 0;
    virtual bool VariantBrowserShown() const = 0;
    virtual bool OtherWorkersRunning() const = 0; // a solver or conversion thread of the window
    virtual bool EditorPanelOpen() const = 0;
    virtual bool StepMode() const = 0;
};

// The clue a flag or a replacement is about.
struct MonitorClue {
    int area = HitNone;
    int line = -1;
    int tokenIndex = -1;
};

// The monitor's messages to its window, sent: the worker waits until each has been handled.
class MonitorEvents {
  public:
    virtual ~MonitorEvents() = default;
    // Draw the flag of `result` over the clue cell under the pointer.
    virtual void ShowFlag(const MonitorClue& clue, const MonitorResult& result) = 0;
    virtual void EraseFlags() = 0;
    // The right button asks for the replacement: apply it with ApplyMonitorResult(doc, clue...,
    // result, solved) on the window's thread and act on what it returns.
    virtual void ApplyReplacement(const MonitorClue& clue, const MonitorResult& result,
                                  const SolveGrid& solved) = 0;
};

// The table monitor: watches the clue under the pointer, checks it, shows the answer and applies
// the replacement on a right press. It idles at its pause gate while nothing is new; Wake lets it
// look again (the window calls it when the pointer moves or a button is pressed over the panel).
// The window's own Pause/Resume hold it around solving runs as for every worker; a check under
// way gives up as soon as a pause is asked for, and is made again after the resume.
//
// The window keeps writing its clue tables while the monitor lives (the clue editor, undo). When
// `tables` is given, the monitor reads the tables only while holding it, and the window holds it
// while it writes them; the monitor never holds it while it waits for the window.
class DSTREAM : public Worker {
  public:
    DSTREAM(const PuzzleDocument& doc, MonitorPointer& pointer, MonitorEvents& events,
            std::mutex* tables = nullptr)
        : doc_(doc), pointer_(pointer), monitorEvents_(events), tables_(tables) {}

    bool Busy() const { return busy_.load(std::memory_order_acquire); }

  protected:
    void Run() override;

  private:
    // Stops a check when the worker is told to stop or the pointer leaves the clue.
    class PointerMoved : public StopPoll {
      public:
        explicit PointerMoved(const DSTREAM& owner) : owner_(owner) {}
        bool AbandonNow() const override;

      private:
        const DSTREAM& owner_;
    };

    void CheckClue();

    const PuzzleDocument& doc_;
    MonitorPointer& pointer_;
    MonitorEvents& monitorEvents_;
    std::mutex* tables_;
    MonitorCheck check_;
    PointerMoved moved_{*this};
    std::atomic<bool> busy_{false};
    PointerClue last_;     // the clue cell of the last pointer test
    MonitorClue checked_;  // the clue the result belongs to
    MonitorResult result_; // of the last finished check
};

} // namespace tg
