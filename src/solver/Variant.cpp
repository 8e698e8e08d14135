/*
 * Collects the distinct complete solutions a search finds and lets the window show, browse and
 * copy them. StoreVariant turns RowSolveGrid into 0/1 bytes in a scratch buffer, hashes them,
 * drops duplicates and appends a copy. The count is raised only after the append, with release
 * order, so a window thread that reads count() sees finished entries only. VariantStored turns
 * each store message into browser state and a status message number. ShowVariant, NextVariant,
 * PreviousVariant and CopyVariant write a stored variant into WorkGrid. Variant numbers are
 * 1-based everywhere.
 */
#include "solver/Variant.h"

#include "model/DocumentOps.h"
#include "solver/LogicRun.h"
#include "solver/Row.h"
#include "solver/Worker.h"

#include <algorithm>
#include <cstring>

namespace tg {

DEPOZIT::DEPOZIT(SolveState& state, WorkerEvents* events)
    : state_(state), events_(events), width_(state.doc->width), height_(state.doc->height),
      scratch_(new std::uint8_t[static_cast<std::size_t>(width_ * height_) + 1]) {
    // StoreVariant refuses before the count reaches kMaxVariants, so this reserve means push_back
    // never reallocates.
    variants_.reserve(kMaxVariants);
}

bool DEPOZIT::StoreVariant() {
    // The limit is clamped to 1..kMaxVariants: a maxVariants of 0 still lets one variant in, and
    // 5000 is cut to 1000.
    if (count() >= std::clamp(state_.maxVariants, 1, kMaxVariants)) {
        capReached_.store(true, std::memory_order_release);
        state_.doc->stopRequested.store(true, std::memory_order_relaxed);
        return false;
    }
    const PuzzleDocument& doc = *state_.doc;
    const int cells = cellCount();
    // FNV-1a over the candidate: duplicates are common (several branches reach one solution), so
    // the full comparison runs only for equal hashes.
    std::uint64_t hash = 1469598103934665603ull;
    for (int r = 0, i = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c, ++i) {
            const std::int8_t code = doc.RowSolveGrid[CellIndex(r, c)];
            // Any unknown cell means the grid is not complete. The candidate is dropped part-way,
            // and scratch_ is built afresh on the next call.
            if (code == CellUnknown) return false;
            // Every code but CellEmpty counts as filled.
            scratch_[i] = code == CellEmpty ? 0 : 1;
            hash = (hash ^ scratch_[i]) * 1099511628211ull;
        }
    // A linear scan over every stored variant. The byte comparison runs only when the hashes
    // match.
    for (const Stored& v : variants_)
        if (v.hash == hash &&
            std::memcmp(v.cells.get(), scratch_.get(), static_cast<std::size_t>(cells)) == 0)
            return false;
    Stored stored;
    stored.hash = hash;
    stored.cells.reset(new std::uint8_t[static_cast<std::size_t>(cells) + 1]);
    std::memcpy(stored.cells.get(), scratch_.get(), static_cast<std::size_t>(cells));
    stored.cells[cells] = 0;
    variants_.push_back(std::move(stored));
    count_.fetch_add(1, std::memory_order_release);
    // Without events, or in step mode, the variant is still stored and counted; only the message
    // is left out.
    if (!state_.stepMode && events_) events_->Send(WorkerEvent::Of(WorkerEvent::Kind::VariantStored));
    return true;
}

std::vector<std::string> DEPOZIT::VariantText(int n) const {
    std::vector<std::string> rows;
    const std::uint8_t* cells = variant(n);
    for (int r = 0; r < height_; ++r) {
        std::string row;
        for (int c = 0; c < width_; ++c)
            row += cells[r * width_ + c] ? '#' : '.';
        rows.push_back(std::move(row));
    }
    return rows;
}

void DEPOZIT::WriteToSolveGrids(int n) const {
    PuzzleDocument& doc = *state_.doc;
    const std::uint8_t* cells = variant(n);
    for (int r = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c) {
            const std::int8_t code = cells[r * width_ + c] ? CellFilled : CellEmpty;
            doc.RowSolveGrid[CellIndex(r, c)] = doc.ColumnSolveGrid[CellIndex(r, c)] = code;
        }
}

// The first variant refreshes the work grid and becomes current. The first time the count reaches
// 2, the browser opens, and a run in phase 2 moves to phase 3. In any other phase this call falls
// through to 242, like every later call.
int VariantStored(VariantBrowser& browser, const DEPOZIT& store, SolveState& state) {
    browser.count = store.count();
    if (browser.count == 0) return 0; // the search phases announce themselves with an empty store
    if (browser.count == 1) {
        ShowSolveGrid(*state.doc);
        browser.current = 1;
        return 241;
    }
    if (browser.count == 2 && !browser.shown) {
        browser.shown = true;
        if (state.runPhase == 2) {
            state.runPhase = 3;
            return 237;
        }
    }
    return 242;
}

bool ShowVariant(PuzzleDocument& doc, const DEPOZIT& store, int n) {
    if (n < 1 || n > store.count()) return false;
    const std::uint8_t* cells = store.variant(n);
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            doc.WorkGrid[CellIndex(r, c)] = cells[r * doc.width + c] ? WorkFilled : WorkEmpty;
    return true;
}

namespace {

// With current 3 of 3 and step +1, next is 4, which is above count. The call returns false and
// current stays 3.
bool MoveVariant(VariantBrowser& browser, const DEPOZIT& store, PuzzleDocument& doc, int step) {
    if (!browser.shown) return false;
    const int next = browser.current + step;
    if (next < 1 || next > store.count()) return false;
    if (!ShowVariant(doc, store, next)) return false;
    browser.current = next;
    return true;
}

} // namespace

bool NextVariant(VariantBrowser& browser, const DEPOZIT& store, PuzzleDocument& doc) {
    return MoveVariant(browser, store, doc, 1);
}

bool PreviousVariant(VariantBrowser& browser, const DEPOZIT& store, PuzzleDocument& doc) {
    return MoveVariant(browser, store, doc, -1);
}

bool CopyVariant(PuzzleDocument& copy, PuzzleDocument& source, const DEPOZIT& store,
                 const VariantBrowser& browser) {
    // ShowVariant writes the current variant into the source's WorkGrid before the copy. The
    // source's work grid therefore changes even though only the copy is wanted.
    if (&copy == &source || !ShowVariant(source, store, browser.current)) return false;
    CopyDocument(copy, source, true);
    return true;
}

} // namespace tg
