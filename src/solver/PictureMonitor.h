#pragma once

#include "model/PictureCell.h"
#include "model/PuzzleDocument.h"
#include "solver/SolveState.h"
#include "solver/Worker.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tg {

// The sizes of the tested square the monitor menu offers ("3 x 3" … "21 x 21", and "Full" as -1
// for the whole grid), and the size used until one is chosen.
inline constexpr int kPictureMonitorSizes[] = {3, 7, 11, 21, -1};
inline constexpr int kPictureMonitorWholeGrid = -1;
inline constexpr int kPictureMonitorDefaultSize = 5;

// The rectangle of cells a scan tests: `rows` x `columns` from (top, left). Empty when there is no
// pointer cell.
struct PictureSquare {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;
    bool empty() const { return rows <= 0 || columns <= 0; }
    bool Contains(int row, int column) const {
        return row >= top && row < top + rows && column >= left && column < left + columns;
    }
    bool operator==(const PictureSquare&) const = default;
};

// The square of `size` cells each way (kPictureMonitorWholeGrid: the whole grid) centred on the
// cell, clamped to the picture's width and height and pushed back inside where it sticks out.
// Empty for no cell or a cell outside the picture.
PictureSquare TestedSquare(int width, int height, PictureCell cell, int size);

// How the monitor reads a picture-mode WorkGrid code: white cells on and off a selection border
// and the renderer's marks of white cells count as white; everything else as black.
constexpr bool PictureCellBlack(std::uint8_t workCode) {
    return workCode != 0 && workCode != 1 && workCode != 3 && workCode != 7;
}

// One cell's answer: 0 untested, positive the logic level of the puzzle with that cell flipped
// (solved by logic alone; never below 1, so that a solved cell never reads as untested), negative
// minus the number of cells logic left undecided.
using PictureResults = std::array<std::int16_t, kGridCells>;

// The mark drawn over a tested cell: green (the flip keeps the puzzle solved by logic) or yellow
// (it does not), a disc when the unchanged picture is solved by logic and a bar when it is not.
enum class PictureMark { None, LogicDisc, LogicBar, NotDisc, NotBar };

constexpr PictureMark PictureMarkOf(int result, int base) {
    if (result == 0) return PictureMark::None;
    if (result > 0) return base > 0 ? PictureMark::LogicDisc : PictureMark::LogicBar;
    return base > 0 ? PictureMark::NotDisc : PictureMark::NotBar;
}

enum class ScanStatus {
    Done,    // every cell of the square has its result
    Stopped, // the stop poll asked to give up; the cells tested so far keep their results
    Failed,  // the logic run could not be set up or ended in an error
};

// The scan of the picture monitor. It works on its own copy of the picture, its own clue tables
// and solve grids, never on the window's: the window keeps painting its picture while cells are
// flipped here, and its solve grids still hold what the last solving run found. Everything is
// allocated once; a scan allocates nothing unless the picture's size changes.
class PictureScan {
  public:
    PictureScan();
    ~PictureScan();
    PictureScan(const PictureScan&) = delete;
    PictureScan& operator=(const PictureScan&) = delete;

    // Takes the picture to test (any non-zero cell is black). A picture that differs from the last
    // one, in a cell or in its size, clears every result; true when it did.
    bool SetPicture(const CellGrid& picture, int width, int height);

    // Tests every untested cell of the square, row by row, after the unchanged picture when its
    // result is not yet known. `stop`, when given, is polled between cells and inside every logic
    // run. The square is clipped to the picture.
    ScanStatus Run(const PictureSquare& square, const StopPoll* stop = nullptr);

    void ClearResults();

    int width() const { return width_; }
    int height() const { return height_; }
    // The result of the unchanged picture (0 while not known), coded as a cell's result.
    int base() const { return base_; }
    int result(int row, int column) const {
        return results_[static_cast<std::size_t>(CellIndex(row, column))];
    }
    const PictureResults& results() const { return results_; }

  private:
    // The logic run over the scratch picture: Solved or CellsRemain with `result` set, else why
    // there is none (Stopped, or Error when the lines could not be made).
    RunResult SolvePicture(std::int16_t& result);

    std::unique_ptr<PuzzleDocument> scratch_;
    SolveState state_;
    int preparedWidth_ = 0; // the size the lines of state_ were made for
    int preparedHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::int16_t base_ = 0;
    PictureResults results_{};
};

// What the picture monitor asks of the window it watches. Called from the monitor's thread: an
// implementation answers from state it keeps in atomics, never from widgets.
class PictureMonitorPointer {
  public:
    virtual ~PictureMonitorPointer() = default;
    // The grid cell under the pointer, none when it is elsewhere.
    virtual PictureCell Read() const = 0;
    // The chosen square size (`picmonwid`); MonitorOn false when the monitor is switched off.
    virtual int SquareSize() const = 0;
    virtual bool MonitorOn() const = 0;
    // A solving, building or conversion thread of the window runs.
    virtual bool OtherWorkersRunning() const = 0;
    // The step-by-step dock is shown or a step walk is active.
    virtual bool StepsShown() const = 0;
    // An inactive window holds the monitor where it is: its results stay and the scan goes on once
    // the window is active again and wakes it.
    virtual bool WindowActive() const = 0;
};

// The monitor's messages to its window.
class PictureMonitorEvents {
  public:
    virtual ~PictureMonitorEvents() = default;
    // Posted when a scan starts: the window starts its busy-cursor timer. Must not wait.
    virtual void ScanStarted() {}
    // Sent (the monitor waits until it has been handled) after every scan, finished or not: erase
    // the previous marks, then draw PictureMarkOf(scan.result(row, column), scan.base()) over each
    // cell of `square`; stop the busy timer. An interrupted scan comes with its results cleared,
    // so it only erases.
    virtual void ShowMarks(const PictureSquare& square, const PictureScan& scan) = 0;
    // Sent when the pointer has no cell (or the monitor may not run): erase the marks.
    virtual void EraseMarks() = 0;
};

// The picture monitor: while the window is in picture mode it tests, for every cell of the square
// around the pointer, whether the puzzle with that one cell flipped is still solved by logic. It
// idles at its pause gate while nothing is new. The window calls Wake when the pointer moves or
// the tool changes, and PictureChanged after every change of the picture (which also wakes it);
// its own Pause/Resume hold it around solving runs as for every worker, and a pause takes effect
// within one line solve.
class MSTREAM : public Worker {
  public:
    // Takes the document's picture as it stands; call on the window's thread.
    MSTREAM(const PuzzleDocument& doc, PictureMonitorPointer& pointer, PictureMonitorEvents& events);

    // Hands the picture over on the window's thread: WorkGrid read as PictureCellBlack.
    void PictureChanged(const PuzzleDocument& doc);
    // A scan is running: the window ignores a mouse down on the grid meanwhile.
    bool Busy() const { return busy_.load(std::memory_order_acquire); }

  protected:
    void Run() override;

  private:
    // Stops a scan when the worker is told to stop or pause, when the pointer leaves the cell, or
    // when the window turns inactive or another worker starts.
    class PointerMoved : public StopPoll {
      public:
        explicit PointerMoved(const MSTREAM& owner) : owner_(owner) {}
        bool AbandonNow() const override;

      private:
        const MSTREAM& owner_;
    };

    PictureCell CurrentCell();
    void TakePicture();
    void Erase();

    PictureMonitorPointer& pointer_;
    PictureMonitorEvents& monitorEvents_;
    PictureScan scan_;
    PointerMoved moved_{*this};
    std::atomic<bool> busy_{false};
    std::atomic<bool> refresh_{true};

    // The picture handed over by the window, guarded by pictureMutex_.
    std::mutex pictureMutex_;
    CellGrid pending_{};
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    std::atomic<bool> pictureFresh_{false};

    PictureCell last_; // the pointer cell of the last scan
    int lastSize_ = 0;
    bool marksShown_ = false;
};

} // namespace tg
