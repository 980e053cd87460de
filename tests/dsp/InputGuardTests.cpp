#include "dsp/InputGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace brimlow
{
namespace
{

std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

// The guard gives, to the bit, what the plain rule gives sample by sample (non-finite to 0, the rest
// held within +-1000, -0 kept) and returns the largest magnitude left: every awkward value at every
// place of blocks of every length up to two runs of four and a tail.
TEST (InputGuard, HoldsEverySampleByThePlainRuleAndFindsThePeak)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float awkward[] = { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), inf, -inf,
                              std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1000.0001f,
                              -1000.0001f, 1000.0f, -999.9f, -0.0f, 0.0f, std::numeric_limits<float>::denorm_min(),
                              -1.0e-30f, 0.25f };
    for (int n = 0; n <= 11; ++n)
        for (int at = 0; at < std::max (n, 1); ++at)
            for (float odd : awkward)
            {
                std::vector<float> x (12, 0.0f);
                for (int i = 0; i < 12; ++i)
                    x[(size_t) i] = 0.001f * (float) (i + 1) * (i % 2 == 0 ? 1.0f : -1.0f);
                if (at < n)
                    x[(size_t) at] = odd;

                std::vector<float> expected = x;
                float expectedPeak = 0.0f;
                for (int i = 0; i < n; ++i)
                {
                    float& v = expected[(size_t) i];
                    v = std::isfinite (v) ? std::clamp (v, -1000.0f, 1000.0f) : 0.0f;
                    expectedPeak = std::max (expectedPeak, std::abs (v));
                }

                const float peak = guardInput (x.data(), n);
                SCOPED_TRACE (testing::Message() << "length " << n << ", " << odd << " at " << at);
                for (size_t i = 0; i < x.size(); ++i) // beyond n: untouched
                    ASSERT_EQ (bitsOf (x[i]), bitsOf (expected[i])) << "sample " << i;
                EXPECT_EQ (bitsOf (peak), bitsOf (expectedPeak));
            }
}

} // namespace
} // namespace brimlow
