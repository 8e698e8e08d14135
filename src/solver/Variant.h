#pragma once

#include "model/PuzzleDocument.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tg {

struct SolveState;
class WorkerEvents;

inline constexpr int kMaxVariants = 1000;

// The variant store: every complete solution the search finds, each once, in the order found.
// The worker appends; the window reads while the worker waits in its 1026 message or after the run.
class DEPOZIT {
  public:
    // `state` gives the grids to read, the stop flag to raise when full and the step mode;
    // `events` receives 1026 after each new variant (none in step mode).
    DEPOZIT(SolveState& state, WorkerEvents* events);
    DEPOZIT(const DEPOZIT&) = delete;
    DEPOZIT& operator=(const DEPOZIT&) = delete;

    // Stores RowSolveGrid when it is complete and not yet stored. When the store is already full
    // (kMaxVariants, or the state's smaller maxVariants), stores nothing and asks the run to stop: the
    // caller's next stop check ends the search. True if a new variant was appended.
    bool StoreVariant();

    int count() const { return count_.load(std::memory_order_acquire); }
    // Whether the store refused a complete grid because it was full: the run then stopped at the
    // limit asked for, not at a stop command.
    bool capReached() const { return capReached_.load(std::memory_order_acquire); }
    int cellCount() const { return width_ * height_; }
    // Variant n (1-based): width x height bytes in row-major order, 1 filled, 0 empty.
    const std::uint8_t* variant(int n) const { return variants_[n - 1].cells.get(); }
    // Variant n as rows of '#' and '.'.
    std::vector<std::string> VariantText(int n) const;
    // Writes variant n into both solve grids (filled -2, empty -1): how a run with variants ends.
    void WriteToSolveGrids(int n) const;
    void SetEvents(WorkerEvents* events) { events_ = events; }

  private:
    struct Stored {
        std::uint64_t hash = 0;
        std::unique_ptr<std::uint8_t[]> cells; // cellCount() bytes plus one spare
    };

    SolveState& state_;
    WorkerEvents* events_;
    int width_;
    int height_;
    std::vector<Stored> variants_; // capacity fixed at kMaxVariants: readers never see it move
    std::atomic<int> count_{0};
    std::atomic<bool> capReached_{false};
    std::unique_ptr<std::uint8_t[]> scratch_; // the candidate, built before it is compared
};

// What the window shows of the store: how many variants and which one (1-based, 0 for none), and
// whether the browser is up (it appears with the second variant).
struct VariantBrowser {
    int count = 0;
    int current = 0;
    bool shown = false;
};

// The window's reaction to message 1026: the message number of the status text to prepare (241
// for the first variant, 237 when the second opens the browser during the unique-cell phase, 242
// followed by the count from then on; 0 while the store is empty). The first variant also
// refreshes WorkGrid from the solve grids; the second opens the browser and moves the run to the
// variant phase.
int VariantStored(VariantBrowser& browser, const DEPOZIT& store, SolveState& state);

// Writes variant n into WorkGrid (2 filled, 1 empty). False (nothing changes) if there is no such
// variant.
bool ShowVariant(PuzzleDocument& doc, const DEPOZIT& store, int n);

// Page Up / Page Down: moves the current variant by one within 1..count while the browser is shown
// and writes it into WorkGrid. False, with nothing changed, at either end or without a browser.
bool NextVariant(VariantBrowser& browser, const DEPOZIT& store, PuzzleDocument& doc);
bool PreviousVariant(VariantBrowser& browser, const DEPOZIT& store, PuzzleDocument& doc);

// The copy of a puzzle whose picture is the current variant: its solution becomes the variant.
// False (the copy is untouched) without a current variant.
bool CopyVariant(PuzzleDocument& copy, PuzzleDocument& source, const DEPOZIT& store,
                 const VariantBrowser& browser);

} // namespace tg
