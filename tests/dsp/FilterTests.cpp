/*
 * Checks the numeric helpers, the one-pole section and the glide against values worked out by hand
 * or by a second route. The section tests set the rate before calling setCutoff, since both the
 * clamp and the coefficient depend on it, and sineGain then measures the resulting gain with a
 * sine. The glide test drives two instances side by side and compares bits.
 */
#include "dsp/DspMath.h"
#include "dsp/Glide.h"
#include "dsp/OnePoleSection.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace brimlow
{
namespace
{

TEST (DspMath, MaxFilterFrequencyFollowsTheRateOnlyBelow44100)
{
    // Below 44100 Hz the limit is 0.43 times the rate, so 32000 gives 13760. The rows at 44099 and
    // 44100 pin the small jump from about 18962.6 to the flat 19000.
    const struct { double rate, expected; } cases[] = {
        { 22050.0, 9481.5 }, { 32000.0, 13760.0 }, { 44099.0, 0.43 * 44099.0 },
        { 44100.0, 19000.0 }, { 48000.0, 19000.0 }, { 88200.0, 19000.0 }, { 96000.0, 19000.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (maxFilterFrequency (c.rate), c.expected) << c.rate;
}

TEST (DspMath, AudioTaperIsALogPotLaw)
{
    EXPECT_EQ (audioTaper (0.0f), 0.0f);
    EXPECT_NEAR (audioTaper (0.5f), 0.1f, 1e-6f);
    EXPECT_NEAR (audioTaper (1.0f), 1.0f, 1e-6f);
    for (float x = 0.0f; x < 1.0f; x += 0.05f)
        EXPECT_LT (audioTaper (x), audioTaper (x + 0.05f));
}

TEST (DspMath, RoundToIntRoundsHalvesToEven)
{
    // The halves tell ties-to-even from rounding away from zero, which would turn 220.5 into 221;
    // -2.6 rules out truncation, which would give -2.
    EXPECT_EQ (roundToInt (441.00000000000006), 441);
    EXPECT_EQ (roundToInt (220.5), 220);
    EXPECT_EQ (roundToInt (221.5), 222);
    EXPECT_EQ (roundToInt (-2.6), -3);
}

TEST (OnePoleSection, CutoffIsClampedToTheAudibleRangeOfTheRate)
{
    const struct { double rate, requested, used; } cases[] = {
        { 44100.0, 0.2, 1.0 },         { 44100.0, 1000.0, 1000.0 },   { 44100.0, 21000.0, 19000.0 },
        { 32000.0, 15915.5, 13760.0 }, { 96000.0, 30000.0, 19000.0 },
    };
    for (const auto& c : cases)
    {
        OnePoleSection section;
        section.rate = c.rate;
        section.setCutoff (c.requested);
        EXPECT_FLOAT_EQ (section.g, static_cast<float> (std::tan (pi * c.used / c.rate))) << c.rate << " " << c.requested;
    }
}

// Steady-state gain of a section for a sine, measured after the transient has died away.
float sineGain (OnePoleSection section, double frequency, bool highpass)
{
    // The section arrives by value, so the caller's filter state stays untouched between
    // measurements. With amplitude 1, the peak output is the gain itself.
    const auto input = test::sine (section.rate, frequency, 1.0, 1.0f);
    float peak = 0.0f;
    for (size_t i = 0; i < input.size(); ++i)
    {
        const float y = highpass ? section.highpass (input[i]) : section.lowpass (input[i]);
        if (i > input.size() / 2)
            peak = std::max (peak, std::abs (y));
    }
    return peak;
}

TEST (OnePoleSection, IsThreeDecibelsDownAtItsCutoff)
{
    const struct { double rate, cutoff; } cases[] = { { 44100.0, 1000.0 }, { 48000.0, 5000.0 }, { 96000.0, 159.15 } };
    for (const auto& c : cases)
    {
        OnePoleSection section;
        section.rate = c.rate;
        section.setCutoff (c.cutoff);
        EXPECT_NEAR (sineGain (section, c.cutoff, false), std::sqrt (0.5f), 2e-3f) << c.rate << " " << c.cutoff;
        EXPECT_NEAR (sineGain (section, c.cutoff, true), std::sqrt (0.5f), 2e-3f) << c.rate << " " << c.cutoff;
        // A hundredth of the cutoff leaves the highpass a gain near 0.01. For 159.15 Hz the sine
        // is 1.59 Hz, and the measured half second runs from cycle 0.80 to 1.59, which still holds
        // the crest at 1.25.
        EXPECT_NEAR (sineGain (section, c.cutoff / 100.0, false), 1.0f, 2e-3f);
        EXPECT_LT (sineGain (section, c.cutoff / 100.0, true), 0.02f);
    }
}

} // namespace
} // namespace brimlow

// A block of glide values filled at once is the same, to the bit, as stepping sample by sample:
// before, across and after the point where the glide settles, and after a new target.
TEST (Glide, FillingABlockEqualsSteppingSampleBySample)
{
    const struct { double rate; float from, to; } cases[] = {
        { 48000.0, 0.0f, 1.0f }, { 44100.0, 1.0f, 0.0f }, { 96000.0, 0.2f, 0.37f }, { 8000.0, 0.9f, 0.9f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.from << " -> " << c.to);
        brimlow::Glide stepped, filled;
        for (brimlow::Glide* g : { &stepped, &filled })
        {
            g->design (c.rate);
            g->current = c.from;
            g->target = c.to;
        }
        std::vector<float> block;
        for (int n : { 1, 300, 700, 4096, 20000, 3, 5000 })
        {
            if (n == 3) // a new target once settled
                stepped.target = filled.target = 0.5f * c.to + 0.1f;
            // The glides here stay between 0 and 1, so a sample that fill leaves unwritten keeps
            // -1 and fails the comparison.
            block.assign (static_cast<size_t> (n), -1.0f);
            filled.fill (block.data(), n);
            for (int i = 0; i < n; ++i)
            {
                const float expected = stepped.step();
                ASSERT_EQ (std::memcmp (&expected, &block[static_cast<size_t> (i)], sizeof (float)), 0) << "sample " << i << " of " << n;
            }
            // The state left behind must match too, because the next block starts from it.
            ASSERT_EQ (std::memcmp (&stepped.current, &filled.current, sizeof (float)), 0);
        }
    }
}
