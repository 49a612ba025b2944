#pragma once
// Counts the heap allocations of the whole program: include it in one benchmark's source
// (it replaces the global operator new), read bench::allocations().
//
// To find where a steady step still allocates, call bench::traceAllocationsFromHere() where
// the counting starts (and bench::stopTracingAllocations() where it ends), and run the
// benchmark with HOLDLINE_TRACE_ALLOCATIONS=N: the next N allocations write their call
// stacks to stderr (frames as "object(+offset)", which `addr2line -f -C -e object offset`
// names).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> allocationCount{0};
inline std::atomic<long long> allocationTracesLeft{0};
inline long long allocations() { return allocationCount.load(std::memory_order_relaxed); }
inline void traceAllocationsFromHere() {
    if (const char* n = std::getenv("HOLDLINE_TRACE_ALLOCATIONS")) allocationTracesLeft = std::atoll(n);
}
inline void stopTracingAllocations() { allocationTracesLeft = 0; }
inline void traceAllocation(std::size_t n) {
    thread_local bool busy = false;
    if (busy || allocationTracesLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
    busy = true;
    char head[64];
    int len = 0;
    for (const char* s = "-- allocation of "; *s; ++s) head[len++] = *s;
    char digits[24];
    int d = 0;
    do digits[d++] = static_cast<char>('0' + n % 10); while ((n /= 10) && d < 24);
    while (d) head[len++] = digits[--d];
    head[len++] = '\n';
    (void)!::write(2, head, static_cast<size_t>(len));
    void* frames[40];
    backtrace_symbols_fd(frames, backtrace(frames, 40), 2);
    busy = false;
}
}  // namespace bench

void* operator new(std::size_t n) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (bench::allocationTracesLeft.load(std::memory_order_relaxed) > 0) bench::traceAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
