#pragma once
// The heap on 2 MB pages. A paced frame runs after 16 ms of other programs on its core:
// its objects are spread over some 240 pages of 4 KB, and each page missed in the TLB
// is a walk through page tables that have gone cold too. On 2 MB pages a handful of
// entries cover the whole heap.
#include <cstddef>
#include <cstdint>

namespace engine::HugePages {

// AddressSanitizer brings a heap of its own, which this leaves alone.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kOwnHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kOwnHeap = false;
#else
inline constexpr bool kOwnHeap = true;
#endif
#else
inline constexpr bool kOwnHeap = true;
#endif

struct HeapReserve {
    std::uintptr_t start = 0;  // the range marked for 2 MB pages, 2 MB aligned (0 bytes: nothing done)
    std::size_t bytes = 0;
};

// Grows the heap by up to `bytes` (at most 32 MB) at once and asks the kernel for 2 MB
// pages there; a page still comes only when first touched. From then on blocks up to
// that size come from the heap instead of mappings of their own, and freed memory stays
// at the heap's top rather than going back to the system (for every thread's heap: the C
// library's settings are the process's). When no huge page can be had, those settings
// are put back. Call first thing in main(), before the program builds anything.
HeapReserve ReserveHeap(std::size_t bytes);

} // namespace engine::HugePages
