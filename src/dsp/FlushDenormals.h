#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace brimlow
{
// Flush-to-zero and denormals-are-zero for a scope: subnormal floats would slow every filter down
// by orders of magnitude as a signal dies away.
class ScopedFlushDenormals
{
public:
#if defined(__x86_64__) || defined(__i386__)
    ScopedFlushDenormals() : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040u); }
    ~ScopedFlushDenormals() { _mm_setcsr (saved); }
#elif defined(__aarch64__)
    ScopedFlushDenormals()
    {
        asm volatile ("mrs %0, fpcr" : "=r"(saved));
        const std::uint64_t flushing = saved | (1ull << 24);
        asm volatile ("msr fpcr, %0" : : "r"(flushing));
    }
    ~ScopedFlushDenormals() { asm volatile ("msr fpcr, %0" : : "r"(saved)); }
#endif

    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
#if defined(__x86_64__) || defined(__i386__)
    unsigned saved;
#elif defined(__aarch64__)
    std::uint64_t saved;
#endif
};
} // namespace brimlow
