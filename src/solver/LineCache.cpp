#include "solver/LineCache.h"

#include <algorithm>
#include <cstring>

namespace tg {

struct LineCache::Entry {
    std::uint64_t hash;
    std::int16_t line;
    std::int16_t length;
    std::int16_t writeCount;
    std::uint8_t contradiction;
    std::uint8_t lineChanged;
    LevelCounts counts;
    // Followed by the key (length codes) and the writes (2 x writeCount bytes).
};

namespace {

constexpr std::size_t kInitialSlots = 1 << 12;

std::size_t Aligned(std::size_t bytes) {
    return (bytes + 7) & ~std::size_t{7};
}

} // namespace

LineCache::LineCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

std::uint64_t LineCache::Hash(int line, const std::int8_t* cells, int length) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(line + 1);
    for (int i = 0; i < length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, cells + i, 8);
        if (length - i < 8) word &= (std::uint64_t{1} << (8 * (length - i))) - 1;
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 29;
    }
    // The slot comes from the low bits, which the multiplications above fill only from the low
    // bytes of each word: mix the high bits down.
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return hash;
}

const LineOutcome* LineCache::Find(int line, const std::int8_t* cells, int length) {
    const std::uint64_t hash = Hash(line, cells, length);
    if (!slots_.empty()) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) break;
            const std::uint8_t* at = arena_.data() + (slot - 1);
            Entry e;
            std::memcpy(&e, at, sizeof e);
            if (e.hash != hash || e.line != line || e.length != length ||
                std::memcmp(at + sizeof e, cells, static_cast<std::size_t>(length)) != 0)
                continue;
            ++hits_;
            found_.contradiction = e.contradiction != 0;
            found_.lineChanged = e.lineChanged;
            found_.counts = e.counts;
            found_.writeCount = e.writeCount;
            found_.writes = reinterpret_cast<const std::int8_t*>(at + sizeof e + length);
            return &found_;
        }
    }
    ++misses_;
    pendingHash_ = hash;
    pendingLine_ = line;
    pendingLength_ = length;
    std::memcpy(pendingCells_, cells, static_cast<std::size_t>(length));
    return nullptr;
}

void LineCache::Store(const LineOutcome& o) {
    if (pendingLine_ < 0) return;
    const std::size_t bytes = Aligned(sizeof(Entry) + static_cast<std::size_t>(pendingLength_) +
                                      2 * static_cast<std::size_t>(o.writeCount));
    if (used_ + bytes > maxBytes_) Clear();
    if (used_ + bytes > arena_.size()) {
        // Grown by doubling up to the bound, so the arena is reallocated a few times per search.
        std::size_t size = arena_.empty() ? std::size_t{1} << 16 : arena_.size() * 2;
        while (size < used_ + bytes)
            size *= 2;
        arena_.resize(size < maxBytes_ ? size : maxBytes_);
    }
    if ((entries_ + 1) * 2 > slots_.size()) Grow();

    Entry e{};
    e.hash = pendingHash_;
    e.line = static_cast<std::int16_t>(pendingLine_);
    e.length = static_cast<std::int16_t>(pendingLength_);
    e.writeCount = o.writeCount;
    e.contradiction = o.contradiction ? 1 : 0;
    e.lineChanged = o.lineChanged;
    e.counts = o.counts;
    std::uint8_t* at = arena_.data() + used_;
    std::memcpy(at, &e, sizeof e);
    std::memcpy(at + sizeof e, pendingCells_, static_cast<std::size_t>(pendingLength_));
    if (o.writeCount > 0)
        std::memcpy(at + sizeof e + pendingLength_, o.writes, 2 * static_cast<std::size_t>(o.writeCount));

    const std::size_t mask = slots_.size() - 1;
    std::size_t s = pendingHash_ & mask;
    while (slots_[s] != 0)
        s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(used_ + 1);
    used_ += bytes;
    ++entries_;
    pendingLine_ = -1;
}

void LineCache::Clear() {
    std::fill(slots_.begin(), slots_.end(), 0u);
    used_ = 0;
    entries_ = 0;
    ++clears_;
}

void LineCache::Grow() {
    std::vector<std::uint32_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? kInitialSlots : old.size() * 2, 0u);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t slot : old) {
        if (slot == 0) continue;
        std::uint64_t hash;
        std::memcpy(&hash, arena_.data() + (slot - 1), sizeof hash);
        std::size_t s = hash & mask;
        while (slots_[s] != 0)
            s = (s + 1) & mask;
        slots_[s] = slot;
    }
}

} // namespace tg
