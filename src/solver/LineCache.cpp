#include "solver/LineCache.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace tg {

namespace {

// Half a large page of slots: the first few growths would each cost a page of their own.
constexpr std::size_t kInitialSlots = std::size_t{1} << 16;
// The slot's bits that hold the hash's high half, which also places the slot (so that the index
// grows without reading the entries); the arena offsets stay below 2^32.
constexpr std::uint64_t kTagMask = 0xFFFFFFFF00000000ull;

std::size_t Aligned(std::size_t bytes) {
    return (bytes + 7) & ~std::size_t{7};
}

// The stored key against the line's cells, eight at a time: both are padded with unknown cells
// (zero) to a whole number of words.
bool SameCells(const std::uint8_t* stored, const std::int8_t* cells, int length) {
    std::uint64_t differ = 0;
    for (int i = 0; i < length; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, stored + i, 8);
        std::memcpy(&b, cells + i, 8);
        differ |= a ^ b;
    }
    return differ == 0;
}

} // namespace

LineCache::LineCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}

LineCache::Pages::Pages(std::size_t bytes) {
    // At least one large page, mapped with room to start on a large-page boundary, the rest given
    // back: a small index then costs one fault instead of one per 4 KiB.
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    const std::size_t rounded = std::max((bytes + kLargePage - 1) & ~(kLargePage - 1), kLargePage);
    const std::size_t room = kLargePage;
    void* memory = mmap(nullptr, rounded + room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<std::uint8_t*>(memory);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
    std::uint8_t* aligned = start + ((kLargePage - at % kLargePage) % kLargePage);
    if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = static_cast<std::size_t>(start + rounded + room - (aligned + rounded));
    if (tail > 0) munmap(aligned + rounded, tail);
#ifdef MADV_HUGEPAGE
    madvise(aligned, rounded, MADV_HUGEPAGE); // a hint only
#endif
    mapped_ = aligned;
    mappedBytes_ = rounded;
    data_ = aligned;
}

LineCache::Pages::~Pages() {
    if (mapped_) munmap(mapped_, mappedBytes_);
}

LineCache::Pages::Pages(Pages&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), mappedBytes_(std::exchange(other.mappedBytes_, 0)),
      data_(std::exchange(other.data_, nullptr)) {}

LineCache::Pages& LineCache::Pages::operator=(Pages&& other) noexcept {
    if (this != &other) {
        if (mapped_) munmap(mapped_, mappedBytes_);
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

std::uint64_t LineCache::Hash(int line, std::uint64_t cellsHash) {
    std::uint64_t hash = cellsHash ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(line + 1));
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return hash;
}

const CachedLine* LineCache::Find(int line, const std::int8_t* cells, int length, std::uint64_t cellsHash) {
    const std::uint64_t hash = Hash(line, cellsHash);
    if (slotCount_ > 0) {
        const std::size_t mask = slotCount_ - 1;
        const std::uint64_t tag = hash & kTagMask;
        for (std::size_t s = (hash >> 32) & mask;; s = (s + 1) & mask) {
            const std::uint64_t slot = slots_[s];
            if (slot == 0) break;
            if ((slot & kTagMask) != tag) continue;
            const auto* entry =
                std::launder(reinterpret_cast<const CachedLine*>(arena_.data() + ((slot & ~kTagMask) - 1)));
            if (entry->hash != hash || entry->line != line || entry->length != length ||
                !SameCells(reinterpret_cast<const std::uint8_t*>(entry + 1), cells, length))
                continue;
            ++hits_;
            return entry;
        }
    }
    ++misses_;
    pendingHash_ = hash;
    pendingLine_ = line;
    pendingLength_ = length;
    std::memcpy(pendingCells_, cells, CachedLine::KeyBytes(length));
    return nullptr;
}

void LineCache::Store(const LineOutcome& o) {
    if (pendingLine_ < 0) return;
    const std::size_t keyBytes = CachedLine::KeyBytes(pendingLength_);
    const std::size_t bytes =
        Aligned(sizeof(CachedLine) + keyBytes + 2 * static_cast<std::size_t>(o.writeCount));
    if (bytes > maxBytes_) {
        pendingLine_ = -1;
        return;
    }
    if (used_ + bytes > maxBytes_) Clear();
    if (!arena_.data()) arena_ = Pages(maxBytes_);
    if ((entries_ + 1) * 2 > slotCount_) Grow();

    std::uint8_t* at = arena_.data() + used_;
    auto* entry = new (at) CachedLine{pendingHash_,
                                      static_cast<std::int16_t>(pendingLine_),
                                      static_cast<std::int16_t>(pendingLength_),
                                      o.writeCount,
                                      static_cast<std::uint8_t>(o.contradiction ? 1 : 0),
                                      o.lineChanged,
                                      o.counts};
    std::memcpy(entry + 1, pendingCells_, keyBytes); // the padding as Find left it: unknown
    if (o.writeCount > 0)
        std::memcpy(reinterpret_cast<std::uint8_t*>(entry + 1) + keyBytes, o.writes,
                    2 * static_cast<std::size_t>(o.writeCount));

    const std::size_t mask = slotCount_ - 1;
    std::size_t s = (pendingHash_ >> 32) & mask;
    while (slots_[s] != 0)
        s = (s + 1) & mask;
    slots_[s] = (pendingHash_ & kTagMask) | (used_ + 1);
    used_ += bytes;
    ++entries_;
    pendingLine_ = -1;
}

void LineCache::Clear() {
    // Fresh pages are zero: the index starts over small rather than being wiped.
    slotPages_ = Pages();
    slots_ = nullptr;
    slotCount_ = 0;
    used_ = 0;
    entries_ = 0;
    ++clears_;
}

void LineCache::Grow() {
    const std::size_t count = slotCount_ == 0 ? kInitialSlots : slotCount_ * 2;
    Pages pages(count * sizeof(std::uint64_t));
    auto* slots = reinterpret_cast<std::uint64_t*>(pages.data());
    const std::size_t mask = count - 1;
    for (std::size_t i = 0; i < slotCount_; ++i) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) continue;
        std::size_t s = (slot >> 32) & mask;
        while (slots[s] != 0)
            s = (s + 1) & mask;
        slots[s] = slot;
    }
    slotPages_ = std::move(pages);
    slots_ = slots;
    slotCount_ = count;
}

} // namespace tg
