#include "dsp/DryDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace brimlow
{
namespace
{

std::vector<std::uint32_t> bitsOf (const std::vector<float>& v)
{
    std::vector<std::uint32_t> bits (v.size());
    std::memcpy (bits.data(), v.data(), v.size() * sizeof (float));
    return bits;
}

// A block through a line, and a pair of lines at once, give exactly what reading at the delay and
// then writing, sample by sample, gives, to the bit: for delays under one sample, fractional and
// whole ones, across the wrap of the ring, for two lines that stand at different places, and
// through stretches of digital silence longer than the ring (which a line of zeros only counts),
// starting and ending inside blocks, one of them of -0.
TEST (DryDelayLine, BlocksAndPairsEqualSampleBySampleReadsAndWrites)
{
    constexpr int total = 7000, block = 100; // the ring is 960 samples at 96 kHz: it wraps seven times
    auto signal = [] (int ch, int i)
    {
        if ((i >= 1250 && i < 3730) || (i >= 5100 + 40 * ch && i < 5200) || i >= 6330)
            return 0.0f;
        if (i >= 3730 && i < 4750)
            return -0.0f;
        return std::sin (0.01f * static_cast<float> (i) * static_cast<float> (ch + 1)) + 0.001f * static_cast<float> (i);
    };
    std::vector<float> in[2];
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < total; ++i)
            in[ch].push_back (signal (ch, i));

    const struct { float delay; int rightHeadStart; } cases[] = { { 0.0f, 0 }, { 0.4f, 0 }, { 1.37f, 0 }, { 2.0f, 0 },
                                                                   { 9.99f, 0 }, { 1.37f, 3 }, { 0.4f, 959 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "delay " << c.delay << ", head start " << c.rightHeadStart);
        DryDelayLine reference[2], single[2], pair[2];
        for (DryDelayLine* line : { &reference[0], &reference[1], &single[0], &single[1], &pair[0], &pair[1] })
        {
            line->reserve (2000);
            line->design (96000.0);
        }
        for (int i = 0; i < c.rightHeadStart; ++i)
            for (DryDelayLine* line : { &reference[1], &single[1], &pair[1] })
                line->write (0.5f);

        std::vector<float> expected[2], bySingle[2], byPair[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            for (float x : in[ch])
            {
                expected[ch].push_back (reference[ch].read (c.delay));
                reference[ch].write (x);
            }
            bySingle[ch] = byPair[ch] = std::vector<float> (total);
        }
        for (int start = 0; start < total; start += block)
        {
            for (int ch = 0; ch < 2; ++ch)
                single[ch].process (in[ch].data() + start, bySingle[ch].data() + start, block, c.delay);
            const float* const pairIn[] = { in[0].data() + start, in[1].data() + start };
            float* const pairOut[] = { byPair[0].data() + start, byPair[1].data() + start };
            DryDelayLine::processPair (pair[0], pair[1], pairIn, pairOut, block, c.delay);
        }
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (bitsOf (bySingle[ch]), bitsOf (expected[ch])) << "channel " << ch;
            EXPECT_EQ (bitsOf (byPair[ch]), bitsOf (expected[ch])) << "channel " << ch;
        }
    }
}

} // namespace
} // namespace brimlow
