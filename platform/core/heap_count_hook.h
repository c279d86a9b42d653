#pragma once
// The counting global operator new of a program. Include it in exactly one file
// of an executable (the game's does; benchmarks have their own in bench/).
#include <cstdlib>
#include <new>

#include "platform/core/heap_count.h"

namespace engine::HeapCount {
inline void Count(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (auto* trap = threadTrap) {
        threadTrap = nullptr;  // the trap's own work is not trapped
        trap(n);
        threadTrap = trap;
    }
}
inline void* Allocate(std::size_t n) {
    Count(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
    Count(n);
    std::size_t al = static_cast<std::size_t>(a);
    std::size_t size = (n + al - 1) / al * al;
    if (void* p = std::aligned_alloc(al, size ? size : al)) return p;
    throw std::bad_alloc();
}
inline const bool kHooked = (hooked.store(true), true);
} // namespace engine::HeapCount

void* operator new(std::size_t n) { return engine::HeapCount::Allocate(n); }
void* operator new[](std::size_t n) { return engine::HeapCount::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    engine::HeapCount::Count(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    engine::HeapCount::Count(n);
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return engine::HeapCount::AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return engine::HeapCount::AllocateAligned(n, a); }
// GCC takes these for the built-in operators and flags free() on their memory.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
