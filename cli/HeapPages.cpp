#include "HeapPages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TG_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TG_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(TG_OWN_ALLOCATOR)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tg::cli {

void UseLargeHeapPages() {
#if defined(__GLIBC__) && !defined(TG_OWN_ALLOCATOR) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    constexpr std::size_t kReach = std::size_t{32} << 20;
    // Blocks of any size come from the heap, which grows in one step by kReach and never shrinks:
    // later growth would make a region of its own, without the advice.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kReach));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReach));
    mallopt(M_TOP_PAD, static_cast<int>(kReach));
    // The heap's free top runs up to the break. A block that is never touched fills it up to a
    // large-page boundary (at least kFill on, so that no smaller free block can serve the
    // request instead), which also grows the heap by kReach; what is allocated next starts on
    // the boundary, in the range advised below. The block is kept for the life of the process:
    // none of its pages is touched, so it costs address space only.
    constexpr std::uintptr_t kFill = std::uintptr_t{256} << 10;
    constexpr std::uintptr_t kHeader = 64; // room for the allocator's own words around the block
    const auto topStart = reinterpret_cast<std::uintptr_t>(sbrk(0)) - mallinfo2().keepcost;
    const std::uintptr_t start = (topStart + kFill + kLargePage - 1) & ~(kLargePage - 1);
    static void* const filler = std::malloc(start - topStart - kHeader);
    if (!filler) return;
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kLargePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
}

} // namespace tg::cli
