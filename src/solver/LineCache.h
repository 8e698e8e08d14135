#pragma once

#include "solver/SolveState.h"

#include <cstddef>
#include <cstdint>

namespace tg {

// What one numeric line solve in the first-pass mode did, as far as anyone outside the line can
// see: the cells it wrote (with their block numbers), its own line-changed flag, the level
// counters it raised, or that it found a contradiction. A cached outcome replayed is
// indistinguishable from the solve it stands for.
struct LineOutcome {
    bool contradiction = false;
    std::uint8_t lineChanged = 0;
    LevelCounts counts;
    std::int16_t writeCount = 0;
    const std::int8_t* writes = nullptr; // writeCount pairs: cell of the line, code written
};

// An outcome as the cache holds it: this header, then the line's cells (the key, padded with unknown
// cells to a whole number of 8-byte words), then the writes.
struct CachedLine {
    std::uint64_t hash;
    std::int16_t line;
    std::int16_t length;
    std::int16_t writeCount;
    std::uint8_t contradiction;
    std::uint8_t lineChanged;
    LevelCounts counts;

    // The bytes a key of `cells` cells takes.
    static constexpr std::size_t KeyBytes(int cells) {
        return (static_cast<std::size_t>(cells) + 7) & ~std::size_t{7};
    }
    // writeCount pairs: cell of the line, code written.
    const std::int8_t* writes() const {
        return reinterpret_cast<const std::int8_t*>(this + 1) + KeyBytes(length);
    }
};

// Outcomes of line solves keyed by the line and its cells as loaded from the solve grid. The
// unique-cell search solves the same line in the same state over and over (every trial starts
// from one base, and most trials touch the same few lines), so most of its solves are answered
// here. The line's clue is part of the key only through the line number: a cache lives for one
// search, during which no clue changes.
//
// Memory: at most `maxBytes` for the entries (each 32 bytes, the line's cells rounded up to 8, two bytes
// per cell written), reserved at once but touched only as it fills, and an index of 8 bytes per
// slot, kept at most half full, so at most `maxBytes` more; when the entries would outgrow their
// bound, everything is dropped and the cache starts over. The default bound, 32 MiB, holds some
// 300,000 outcomes of 40-cell lines.
class LineCache {
  public:
    explicit LineCache(std::size_t maxBytes = std::size_t{32} << 20);

    // The outcome stored for this line in this state, or null. `cells` holds `length` codes
    // followed by unknown ones (zero) up to a multiple of 8; `cellsHash` is their hash as
    // LineKeys keeps it.
    const CachedLine* Find(int line, const std::int8_t* cells, int length, std::uint64_t cellsHash);
    // Stores the outcome of the line last passed to Find (which must have missed).
    void Store(const LineOutcome& outcome);

    std::int64_t hits() const { return hits_; }
    std::int64_t misses() const { return misses_; }
    std::int64_t clears() const { return clears_; }

  private:
    static std::uint64_t Hash(int line, std::uint64_t cellsHash);
    void Clear();
    void Grow();

    std::size_t maxBytes_;
    // Memory straight from the system: zero, mapped only as it is touched (in large pages where
    // the system offers them), and given back whole.
    class Pages {
      public:
        Pages() = default;
        explicit Pages(std::size_t bytes);
        ~Pages();
        Pages(Pages&& other) noexcept;
        Pages& operator=(Pages&& other) noexcept;
        std::uint8_t* data() const { return data_; }

      private:
        void* mapped_ = nullptr;
        std::size_t mappedBytes_ = 0;
        std::uint8_t* data_ = nullptr;
    };

    Pages arena_; // maxBytes_, reserved at the first store
    std::size_t used_ = 0;
    // The hash's high half (from which the slot's place comes) above the entry's arena offset + 1;
    // 0 for an empty slot. A probe reads an entry only when the halves agree.
    Pages slotPages_;
    std::uint64_t* slots_ = nullptr;
    std::size_t slotCount_ = 0; // a power of two, or 0 before the first store
    std::size_t entries_ = 0;
    // The key of the last miss, kept for Store.
    std::uint64_t pendingHash_ = 0;
    int pendingLine_ = -1;
    int pendingLength_ = 0;
    std::int8_t pendingCells_[128] = {};
    std::int64_t hits_ = 0, misses_ = 0, clears_ = 0;
};

} // namespace tg
