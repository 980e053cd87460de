/*
 * Picks the build at run time by combining a CPU check, made once and cached, with a process-wide
 * switch.
 */
#include "dsp/Avx2Build.h"

#include <atomic>

namespace brimlow
{
namespace
{
std::atomic<bool> avx2Allowed { true };

bool processorHasAvx2() noexcept
{
#if BRIMLOW_AVX2_BUILD
    static const bool has = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}
} // namespace

bool useAvx2Build() noexcept
{
    // Relaxed order is enough: the flag publishes no other data, and both builds give the same
    // bits.
    return processorHasAvx2() && avx2Allowed.load (std::memory_order_relaxed);
}

void allowAvx2Build (bool allowed) noexcept
{
    avx2Allowed.store (allowed, std::memory_order_relaxed);
}
} // namespace brimlow
