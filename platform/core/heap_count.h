#pragma once
// Heap allocations made through operator new, counted by the program itself.
// A program counts when one of its files includes platform/core/heap_count_hook.h;
// without it the count stays 0 and counted() says so.
#include <atomic>
#include <cstddef>

namespace engine::HeapCount {

inline std::atomic<long> allocations{0};
inline std::atomic<bool> hooked{false};
// the same, made by the calling thread (a frame's figure leaves other threads out)
inline thread_local long threadAllocations = 0;

// Called on each allocation of this thread while set (TAVRIN_ALLOC_TRACE uses it to
// print where a steady frame allocates). It must not allocate itself.
inline thread_local void (*threadTrap)(std::size_t bytes) = nullptr;

// allocations so far (all threads)
inline long Total() { return allocations.load(std::memory_order_relaxed); }
inline long ThisThread() { return threadAllocations; }
// true when the program replaced operator new with the counting one
inline bool counted() { return hooked.load(std::memory_order_relaxed); }

} // namespace engine::HeapCount
