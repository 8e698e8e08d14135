#include "solver/PictureMonitor.h"

#include "model/DocumentOps.h"
#include "solver/LogicRun.h"
#include "solver/Row.h"

#include <algorithm>

namespace tg {

namespace {

// The span of `extent` cells centred on `at`, kept inside 0..length-1.
int SquareStart(int at, int extent, int length) {
    return std::clamp(at - extent / 2, 0, length - extent);
}

std::size_t At(int row, int column) {
    return static_cast<std::size_t>(CellIndex(row, column));
}

} // namespace

PictureSquare TestedSquare(int width, int height, PictureCell cell, int size) {
    if (cell.none() || cell.row >= height || cell.column >= width || size == 0) return {};
    const int rows = size < 0 ? height : std::min(size, height);
    const int columns = size < 0 ? width : std::min(size, width);
    return {SquareStart(cell.row, rows, height), SquareStart(cell.column, columns, width), rows, columns};
}

PictureScan::PictureScan() : scratch_(std::make_unique<PuzzleDocument>()), state_(*scratch_) {
    CreateDocument(*scratch_);
    // Table mode: computing clues here must not touch the scratch record's solution snapshot.
    scratch_->mode = ModeTable;
    scratch_->width = scratch_->height = 0;
}

PictureScan::~PictureScan() = default;

bool PictureScan::SetPicture(const CellGrid& picture, int width, int height) {
    PuzzleDocument& doc = *scratch_;
    bool changed = width != width_ || height != height_;
    for (int r = 0; r < height && !changed; ++r)
        for (int c = 0; c < width && !changed; ++c)
            changed = (picture[At(r, c)] != 0) != (doc.PictureGrid[At(r, c)] != 0);
    if (!changed) return false;
    doc.PictureGrid.fill(0);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            doc.PictureGrid[At(r, c)] = picture[At(r, c)] != 0 ? WorkFilled : 0;
    width_ = width;
    height_ = height;
    doc.width = static_cast<std::int16_t>(width);
    doc.height = static_cast<std::int16_t>(height);
    ClearResults();
    return true;
}

void PictureScan::ClearResults() {
    results_.fill(0);
    base_ = 0;
}

// Clues from the scratch picture, then the logic run over them. Lines are rebuilt from their clues
// in place while the size stays, so that testing a cell allocates nothing.
RunResult PictureScan::SolvePicture(std::int16_t& result) {
    PuzzleDocument& doc = *scratch_;
    CluesFromPicture(doc);
    Recount(doc); // the level reads the sums and token counts
    if (preparedWidth_ == doc.width && preparedHeight_ == doc.height) {
        doc.RowSolveGrid.fill(0);
        doc.ColumnSolveGrid.fill(0);
        for (int line = 0; line < doc.height + doc.width; ++line)
            state_.rows[static_cast<std::size_t>(line)]->BuildFromClue(true);
    } else {
        preparedWidth_ = preparedHeight_ = 0;
        if (!PrepareRows(state_)) return RunResult::Error;
        preparedWidth_ = doc.width;
        preparedHeight_ = doc.height;
    }
    const RunResult run = LogicPhase(state_, nullptr);
    if (run == RunResult::Solved)
        // A level that rounds down to 0 would read as untested.
        result = static_cast<std::int16_t>(std::max(1, ComputeLevel(state_, doc)));
    else if (run == RunResult::CellsRemain)
        result = static_cast<std::int16_t>(-CountUnknown(doc));
    return run;
}

ScanStatus PictureScan::Run(const PictureSquare& square, const StopPoll* stop) {
    const int top = std::max(square.top, 0);
    const int left = std::max(square.left, 0);
    const int bottom = std::min(square.top + square.rows, height_);
    const int right = std::min(square.left + square.columns, width_);
    if (top >= bottom || left >= right) return ScanStatus::Done;

    const auto statusOf = [](RunResult run) {
        return run == RunResult::Solved || run == RunResult::CellsRemain ? ScanStatus::Done
               : run == RunResult::Stopped                               ? ScanStatus::Stopped
                                                                         : ScanStatus::Failed;
    };
    state_.stopPoll = stop;
    ScanStatus status = ScanStatus::Done;
    if (base_ == 0) {
        std::int16_t found = 0;
        status = statusOf(SolvePicture(found));
        if (status == ScanStatus::Done) base_ = found;
    }
    CellGrid& picture = scratch_->PictureGrid;
    for (int r = top; r < bottom && status == ScanStatus::Done; ++r)
        for (int c = left; c < right && status == ScanStatus::Done; ++c) {
            std::int16_t& result = results_[At(r, c)];
            if (result != 0) continue;
            if (stop && stop->AbandonNow()) {
                status = ScanStatus::Stopped;
                break;
            }
            std::uint8_t& cell = picture[At(r, c)];
            const std::uint8_t kept = cell;
            cell = kept != 0 ? 0 : WorkFilled;
            std::int16_t found = 0;
            status = statusOf(SolvePicture(found));
            cell = kept;
            if (status == ScanStatus::Done) result = found;
        }
    state_.stopPoll = nullptr;
    return status;
}

MSTREAM::MSTREAM(const PuzzleDocument& doc, PictureMonitorPointer& pointer, PictureMonitorEvents& events)
    : pointer_(pointer), monitorEvents_(events) {
    PictureChanged(doc);
    // Nothing is new yet: the picture was just taken.
    ForgetWake();
}

void MSTREAM::PictureChanged(const PuzzleDocument& doc) {
    {
        std::lock_guard lock(pictureMutex_);
        pendingWidth_ = doc.width;
        pendingHeight_ = doc.height;
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c)
                pending_[At(r, c)] = PictureCellBlack(doc.WorkGrid[At(r, c)]) ? WorkFilled : 0;
        pictureFresh_.store(true, std::memory_order_release);
    }
    Wake();
}

bool MSTREAM::PointerMoved::AbandonNow() const {
    const MSTREAM& m = owner_;
    return m.StopRequested() || m.PauseRequested() || m.pictureFresh_.load(std::memory_order_acquire) ||
           !m.pointer_.WindowActive() || m.pointer_.OtherWorkersRunning() || !m.pointer_.MonitorOn() ||
           m.pointer_.StepsShown() || !(m.pointer_.Read() == m.last_);
}

// The pointer cell as the monitor may use it: none while the monitor is off or something else owns
// the puzzle. The step view asks for a fresh scan once it has gone.
PictureCell MSTREAM::CurrentCell() {
    if (!pointer_.MonitorOn() || pointer_.OtherWorkersRunning()) return {};
    if (pointer_.StepsShown()) {
        refresh_.store(true, std::memory_order_release);
        return {};
    }
    return pointer_.Read();
}

void MSTREAM::TakePicture() {
    if (!pictureFresh_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(pictureMutex_);
    pictureFresh_.store(false, std::memory_order_release);
    if (scan_.SetPicture(pending_, pendingWidth_, pendingHeight_))
        refresh_.store(true, std::memory_order_release);
}

void MSTREAM::Erase() {
    scan_.ClearResults();
    last_ = {};
    if (!marksShown_) return;
    marksShown_ = false;
    monitorEvents_.EraseMarks();
}

void MSTREAM::Run() {
    last_ = {};
    lastSize_ = 0;
    marksShown_ = false;
    while (SafePoint()) {
        busy_.store(false, std::memory_order_release);
        TakePicture();
        if (!pointer_.WindowActive()) {
            Idle();
            continue;
        }
        const PictureCell cell = CurrentCell();
        const int size = pointer_.SquareSize();
        const PictureSquare square = TestedSquare(scan_.width(), scan_.height(), cell, size);
        if (square.empty()) {
            Erase();
            Idle();
            continue;
        }
        const bool refresh = refresh_.exchange(false, std::memory_order_acq_rel);
        if (cell == last_ && size == lastSize_ && !refresh) {
            Idle();
            continue;
        }
        last_ = cell;
        lastSize_ = size;

        busy_.store(true, std::memory_order_release);
        monitorEvents_.ScanStarted();
        const ScanStatus status = scan_.Run(square, &moved_);
        busy_.store(false, std::memory_order_release);
        if (status == ScanStatus::Stopped) {
            // A new picture clears what no longer holds; the same picture handed over again (a tool
            // change) keeps it.
            TakePicture();
            if (pointer_.Read() == last_) {
                // Held, not moved on (a pause, an inactive window, another worker, the stop): the
                // cells tested so far are still right, and the next round goes on from there.
                refresh_.store(true, std::memory_order_release);
                continue;
            }
        }
        if (status != ScanStatus::Done) scan_.ClearResults();
        marksShown_ = true;
        monitorEvents_.ShowMarks(square, scan_);
    }
    busy_.store(false, std::memory_order_release);
}

} // namespace tg
