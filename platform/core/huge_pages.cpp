#include "platform/core/huge_pages.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine::HugePages {

HeapReserve ReserveHeap(std::size_t bytes) {
    HeapReserve r;
#if defined(__GLIBC__)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // the C library takes no larger size for a block to get a mapping of its own
    constexpr std::size_t kMostBlock = std::size_t{32} << 20;
    if (!kOwnHeap || bytes < 2 * kHuge) return r;
    if (bytes > kMostBlock) bytes = kMostBlock;
    // the C library's own figures (128 KB each), put back when no huge page is had: the
    // settings hold for every thread's heap, and without the pages they would only cost memory
    constexpr int kLibraryDefault = 128 * 1024;
    auto undo = [&] {
        mallopt(M_MMAP_THRESHOLD, kLibraryDefault);
        mallopt(M_TRIM_THRESHOLD, kLibraryDefault);
        malloc_trim(0);
        return r;
    };
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes)) != 1) return undo();
    // else freeing the reserve would hand its top straight back
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * bytes));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* grow = std::malloc(bytes - 4096);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(grow);  // to the heap's top, still untouched: no page of it exists yet
    if (!grow || after <= before) return undo();
    const std::uintptr_t lo = (before + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t hi = after & ~(kHuge - 1);
    if (hi <= lo || madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE) != 0) return undo();
    r.start = lo;
    r.bytes = hi - lo;
#else
    (void)bytes;
#endif
    return r;
}

} // namespace engine::HugePages
