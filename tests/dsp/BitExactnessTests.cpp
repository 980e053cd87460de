// Pins the sound of the circuit to the bit: every output float of a fixed render is hashed and the
// hash compared with the one recorded from the model as designed. Any change to the per-sample
// arithmetic (order of operations, precision, a reciprocal instead of a division, fused
// multiply-adds, a different table lookup) changes these hashes. Speed-ups must leave them alone;
// a deliberate change of the sound must record new ones and say why.

#include "TestSupport.h"

#include "dsp/CircuitChannel.h"
#include "dsp/ClipTableBank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace velmora;

namespace
{
// FNV-1a over the bit patterns of the samples.
struct BitHash
{
    std::uint64_t value = 1469598103934665603ull;

    void add (float x)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));
        for (int b = 0; b < 4; ++b)
        {
            value ^= (bits >> (8 * b)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

// Guitar-like test signal without library random numbers: plucked notes with a few partials,
// a slow decay and a little deterministic noise; the right channel plays other notes, softer.
std::vector<float> guitar (double rate, double seconds, int channel)
{
    std::vector<float> out (static_cast<size_t> (rate * seconds));
    const double notes[2][5] = { { 82.41, 110.0, 146.83, 196.0, 329.63 }, { 123.47, 98.0, 220.0, 164.81, 261.63 } };
    const size_t noteLength = static_cast<size_t> (rate * 0.29);
    std::uint32_t lcg = 12345u + static_cast<std::uint32_t> (channel);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double> (i % noteLength) / rate;
        phase += 2.0 * 3.141592653589793 * notes[channel][(i / noteLength) % 5] / rate;
        const double tone = std::sin (phase) + 0.5 * std::sin (2.0 * phase) + 0.25 * std::sin (3.0 * phase);
        lcg = lcg * 1664525u + 1013904223u;
        const float noise = static_cast<float> (static_cast<std::int32_t> (lcg)) * (1.0f / 2147483648.0f);
        out[i] = static_cast<float> ((channel == 0 ? 0.6 : 0.35) * std::exp (-3.0 * t) * tone) + 2e-4f * noise;
    }
    return out;
}

struct Segment
{
    int leftType, rightType;
    float gain, tone, volume, inputGain, outputGain;
};

// Clean to hard drive, every type, switches mid-stream, and left and right on different clippers.
constexpr Segment kSegments[] = {
    { 0, 0, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f },
    { 0, 0, 0.0f, 0.2f, 0.8f, 0.1f, 2.0f },
    { 1, 1, 0.7f, 0.6f, 0.5f, 1.0f, 1.0f },
    { 2, 2, 1.0f, 0.9f, 0.6f, 15.8f, 0.5f },
    { 0, 0, 1.0f, 0.1f, 1.0f, 15.8f, 0.25f },
    { 1, 1, 1.0f, 0.0f, 0.3f, 6.0f, 1.0f },
    { 2, 2, 0.3f, 1.0f, 0.7f, 0.5f, 1.5f },
    { 1, 0, 0.8f, 0.4f, 0.5f, 4.0f, 1.0f },
    { 2, 1, 0.6f, 0.7f, 0.5f, 2.0f, 1.0f },
    { 0, 2, 0.9f, 0.5f, 0.9f, 10.0f, 0.7f },
};

struct Render
{
    std::uint64_t stereo;
    std::uint64_t mono;
};

// Renders the segments through a stereo pair (processStereo) and, on the left signal, one channel
// alone (process), in blocks of changing size; a new type is applied and faded in at each segment.
Render render (double rate)
{
    auto bank = std::make_unique<ClipTableBank>();
    bank->build (rate);
    auto channels = std::make_unique<CircuitChannel[]> (3);
    for (int k = 0; k < 3; ++k)
        channels[k].design (rate, *bank, 0);

    const double seconds = 0.3;
    const size_t segmentLength = static_cast<size_t> (rate * seconds);
    const size_t total = segmentLength * (sizeof (kSegments) / sizeof (kSegments[0]));
    const auto leftIn = guitar (rate, static_cast<double> (total) / rate + 0.01, 0);
    const auto rightIn = guitar (rate, static_cast<double> (total) / rate + 0.01, 1);
    std::vector<float> l (leftIn.begin(), leftIn.begin() + static_cast<long> (total));
    std::vector<float> r (rightIn.begin(), rightIn.begin() + static_cast<long> (total));
    std::vector<float> m = l;

    test::ScopedFlushDenormals ftz;
    const int blockSizes[] = { 512, 1, 37, 256, 129, 7, 480 };
    size_t pos = 0, blockIndex = 0;
    for (const auto& s : kSegments)
    {
        const int types[3] = { s.leftType, s.rightType, s.leftType };
        for (int k = 0; k < 3; ++k)
        {
            if (channels[k].getType() != types[k])
            {
                channels[k].applyCircuitType (types[k], *bank);
                channels[k].armFadeIn();
            }
            channels[k].setKnobs (s.gain, s.tone, s.volume);
        }
        const size_t end = pos + segmentLength;
        while (pos < end)
        {
            const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (blockSizes[blockIndex++ % 7]), end - pos));
            CircuitChannel::processStereo (channels[0], channels[1], l.data() + pos, r.data() + pos, n, s.inputGain,
                                           s.outputGain);
            channels[2].process (m.data() + pos, n, s.inputGain, s.outputGain);
            pos += static_cast<size_t> (n);
        }
    }

    BitHash stereo, mono;
    for (size_t i = 0; i < total; ++i)
    {
        stereo.add (l[i]);
        stereo.add (r[i]);
        mono.add (m[i]);
    }
    return { stereo.value, mono.value };
}
} // namespace

// 48 kHz is the host rate, 96 kHz the design rate of HQ at 48 kHz.
TEST (BitExactness, CircuitOutputIsUnchangedToTheBit)
{
    const struct { double rate; std::uint64_t stereo, mono; } expected[] = {
        { 48000.0, 0x79209716ad0e58c1ull, 0xeae63c6063700110ull },
        { 96000.0, 0xb830dce09daadd1full, 0xcc954821e2fcb98eull },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (testing::Message() << e.rate << " Hz");
        const Render got = render (e.rate);
        EXPECT_EQ (got.stereo, e.stereo) << std::hex << "stereo hash 0x" << got.stereo;
        EXPECT_EQ (got.mono, e.mono) << std::hex << "mono hash 0x" << got.mono;
    }
}
