#pragma once

#include "game/ClueMarks.h"
#include "game/GameAids.h"
#include "game/GameBoard.h"
#include "game/GameHint.h"
#include "game/GameLine.h"
#include "game/GameUndo.h"
#include "model/PuzzleArea.h"
#include "model/PuzzleDocument.h"
#include "solver/Worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace tg {

// Where the pointer is over a game window. On the board: the cell. On the row clues: column =
// position across the area, row = the row. On the column clues: column = the column, row =
// position down the area.
struct GamePointer {
    HitArea place = HitNone;
    int column = 0;
    int row = 0;
    bool operator==(const GamePointer&) const = default;
};

// What the game shares between the window's thread and its worker. The window holds `mutex`
// whenever it writes the board (a stroke, undo, redo, loading) and while it reads the board, the
// mark tables, the game clue copies or the replacement lists to paint them; the worker holds it
// only to copy the board in and to publish what it computed, never while it computes or waits for
// the window. The undo history lives here too: the worker records a snapshot after each move, the
// window undoes and redoes.
struct GameShared {
    std::mutex mutex;
    GameHistory history;
    ReplacementLists replacements;
    GameStatus status;
    int stateDetail = 0; // 3 while an aid shows an error
    // The worker is judging the board: a press on it waits (read without the lock).
    std::atomic<bool> busy{false};
};

// The messages of the game worker to its window (window messages 1029, 1030, 1124..1133,
// 1141..1143). The sent ones return after the window handled them (a blocking queued signal); the
// posted ones at once (a queued signal). No handler may wait for the worker.
class GameEvents {
  public:
    virtual ~GameEvents() = default;
    virtual void CluesMarked() = 0;  // 1029 with 0, sent: redraw the clue areas from the shared marks
    virtual void BoardChanged() = 0; // 1030, posted: repaint the board
    // 1124 with 1, sent: draw the flags display of token `clue` of `line` (rows, then columns).
    virtual void FlagsReady(int line, int clue, const FlagsDisplay& display) = 0;
    // 1124 with 2, sent: clear the aid images; while playing, show the pointer's position.
    virtual void PointerMoved(const GamePointer& pointer) = 0;
    // 1125, sent: an error in `line` (status picture 24, messages 218 + 219/220 + number, see
    // DescribeErrorLine), or -1: the error is gone (" ... " + 84 + " ..."). `aidShown`: an aid
    // display found it and marks the line.
    virtual void ErrorLine(int line, bool aidShown) = 0;
    // 1126 / 1127, sent: position on digits of the pointed cell's column or row.
    virtual void ColumnPosition(int column, const std::vector<BlockFrame>& frames) = 0;
    virtual void RowPosition(int row, const std::vector<BlockFrame>& frames) = 0;
    virtual void ClearPosition() = 0; // 1129, posted
    virtual void Solved() = 0;        // 1130, posted: the board is solved (the solution may now be known)
    virtual void HintNothing() = 0;   // 1131, sent: status picture 22, message 261
    virtual void HintSearchCell(const HintCell& cell) = 0;                          // 1132, sent
    virtual void HintLogicCells(int line, const std::vector<HintCell>& cells) = 0;  // 1133, sent
    virtual void RowFragment(int row, int column, const Fragment& fragment) = 0;    // 1141, sent
    virtual void ColumnFragment(int row, int column, const Fragment& fragment) = 0; // 1142, sent
    virtual void ClearFragments() = 0;                                              // 1143, posted
    // Posted: the application-busy cursor on or off (a computation longer than 600 ms).
    virtual void BusyCursor(bool on) = 0;
    // Posted: the hint button held down while a hint is served, released after.
    virtual void HintButton(bool down) = 0;
    // Posted: the undo and redo commands' enabled state after a snapshot.
    virtual void UndoRedo(bool canUndo, bool canRedo) = 0;
};

// Times of the worker; the tests shorten them. The clock gives milliseconds.
struct GameTiming {
    int dwellMs = 501;      // an aid display appears once the pointer rested this long
    int busyCursorMs = 600; // a computation this long shows the busy cursor
    int applyPauseMs = 300; // after a clue was applied, before its flags show again
    int pollMs = 5;         // how often a wait looks at the pointer
    std::function<std::int64_t()> clock;
};

// The game worker. It works on its own copy of the puzzle (clues copied at the start, the board
// copied in under the shared mutex at every pass) and publishes into the window's document under
// the same mutex: the board cells a hint or an applied clue set, the mark tables, the game clue
// copies, the saved board, and a solution found by solving a puzzle without one.
class GSTREAM : public Worker {
  public:
    // `doc` is the window's document; `aidsActive` false for a symbolic puzzle over 20 x 20 (no
    // aids, no hint).
    GSTREAM(PuzzleDocument& doc, GameShared& shared, GameEvents& events, bool aidsActive,
            GameTiming timing = {});
    ~GSTREAM() override;

    // Commands from the window's thread; each wakes the worker.
    void SetPointer(const GamePointer& pointer); // every pointer move over the window
    void SetLeftButton(bool held);               // the left button is held on a clue area
    void SetStroke(bool active);                 // a stroke is under way on the board
    void BoardMoved();                           // a stroke ended (the board flagged as changed)
    bool RequestHint();                          // F8: false when a hint is pending or the worker is busy
    void Restart();                              // undo, redo or a loaded game: marks and check again
    void Remark();                               // marks again in full (the game start asks for it)
    void SetOptions(const AidOptions& options);
    // Stops a running check, mark update or display early (the two interrupt flags).
    void Interrupt();
    void RequestStop() override;

    bool Busy() const { return shared_.busy.load(std::memory_order_acquire); }
    // Nothing is being judged and no move, restart, marking or hint waits to be: every move so
    // far has been answered.
    bool Settled() const {
        return !boardChanged_.load(std::memory_order_acquire) && !restart_.load(std::memory_order_acquire) &&
               !remark_.load(std::memory_order_acquire) &&
               pendingHints_.load(std::memory_order_acquire) == 0 &&
               !shared_.busy.load(std::memory_order_acquire);
    }
    int PendingHints() const { return pendingHints_.load(std::memory_order_acquire); }

  protected:
    void Run() override;

  private:
    class Poll : public StopPoll {
      public:
        Poll(const GSTREAM& owner, bool followPointer) : owner_(owner), followPointer_(followPointer) {}
        bool AbandonNow() const override;
        GamePointer pointer; // the place the display is for

      private:
        const GSTREAM& owner_;
        bool followPointer_;
    };

    std::int64_t Now() const;
    void Wake();
    void Idle();
    void BeginBusy();
    void EndBusy();
    void CopyIn();
    void PublishMarks();
    void MarkAndCheck(bool snapshot, bool check = true);
    void ReportCheck(const CheckOutcome& outcome);
    void SendError(int line, bool aid);
    bool PointerPass();
    void BoardDisplay(const GamePointer& at, std::int64_t start);
    void ClueDisplay(const GamePointer& at, bool apply, std::int64_t start);
    bool WaitDwell(const GamePointer& at, std::int64_t start);
    void ServeHint();
    AidOptions Options() const;

    PuzzleDocument& doc_;
    GameShared& shared_;
    GameEvents& gameEvents_;
    bool aidsActive_;
    GameTiming timing_;
    std::unique_ptr<PuzzleDocument> work_;
    GRow judge_;
    GRow aid_;
    HintEngine hint_;
    ReplacementLists replacements_;

    std::atomic<std::uint64_t> pointer_{0}; // packed GamePointer
    std::atomic<bool> moved_{false};
    std::atomic<bool> leftHeld_{false};
    std::atomic<bool> stroke_{false};
    std::atomic<bool> boardChanged_{false};
    std::atomic<bool> restart_{false};
    std::atomic<bool> remark_{true};
    std::atomic<int> pendingHints_{0};
    std::atomic<bool> interruptCheck_{false};
    std::atomic<bool> interruptMarks_{false};
    mutable std::mutex optionsMutex_;
    AidOptions options_;

    mutable std::atomic<std::int64_t> busySince_{-1};
    mutable std::atomic<bool> busyCursor_{false};
    std::mutex wakeMutex_;
    std::condition_variable wakeCv_;
    bool wake_ = false;

    GamePointer handled_; // the place whose display was made
    bool handledValid_ = false;
    bool positionShown_ = false;
    bool fragmentsShown_ = false;
};

GamePointer UnpackPointer(std::uint64_t packed);
std::uint64_t PackPointer(const GamePointer& pointer);

} // namespace tg
