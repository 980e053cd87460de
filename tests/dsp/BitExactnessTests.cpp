// Pins the sound of the circuit. The exact scalar path (every table solved in place, every sample
// solved with the library's functions) is hashed to the bit and compared with the hash recorded from
// the model as designed: any change to its arithmetic (order of operations, precision, a reciprocal
// instead of a division, fused multiply-adds, a different table lookup) changes the hashes. The fast
// path the plug-in runs (shared prebuilt tables, the faster solves) must stay within -120 dBFS of
// that reference, sample for sample, on the same renders at every rate.

#include "support/Signals.h"

#include "dsp/Avx2Build.h"
#include "dsp/CircuitChannel.h"
#include "dsp/ClipTableBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace brimlow;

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
constexpr Segment segments[] = {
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
    std::vector<float> left, right, mono;
};

// Renders the segments through a stereo pair (processStereo) and, on the left signal, one channel
// alone (process), in blocks of changing size; a new type is applied and faded in at each segment.
// With a bank, the channels load its tables (the plug-in's path); without, they solve their own.
Render render (double rate, const ClipTableBank* bank)
{
    auto channels = std::make_unique<CircuitChannel[]> (3);
    for (int k = 0; k < 3; ++k)
        bank != nullptr ? channels[k].design (rate, *bank, 0) : channels[k].design (rate, 0);

    const double seconds = 0.3;
    const size_t segmentLength = static_cast<size_t> (rate * seconds);
    const size_t total = segmentLength * (sizeof (segments) / sizeof (segments[0]));
    const auto leftIn = guitar (rate, static_cast<double> (total) / rate + 0.01, 0);
    const auto rightIn = guitar (rate, static_cast<double> (total) / rate + 0.01, 1);
    std::vector<float> l (leftIn.begin(), leftIn.begin() + static_cast<long> (total));
    std::vector<float> r (rightIn.begin(), rightIn.begin() + static_cast<long> (total));
    std::vector<float> m = l;

    test::ScopedFlushDenormals ftz;
    const int blockSizes[] = { 512, 1, 37, 256, 129, 7, 480 };
    size_t pos = 0, blockIndex = 0;
    for (const auto& s : segments)
    {
        const int types[3] = { s.leftType, s.rightType, s.leftType };
        for (int k = 0; k < 3; ++k)
        {
            if (channels[k].getType() != types[k])
            {
                bank != nullptr ? channels[k].applyCircuitType (types[k], *bank) : channels[k].applyCircuitType (types[k]);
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

    return { std::move (l), std::move (r), std::move (m) };
}

// Largest difference between two renders, in dB relative to full scale (1.0).
double peakErrorDb (const Render& a, const Render& b)
{
    float worst = 0.0f;
    for (auto [x, y] : { std::pair { &a.left, &b.left }, std::pair { &a.right, &b.right }, std::pair { &a.mono, &b.mono } })
        for (size_t i = 0; i < x->size(); ++i)
            worst = std::max (worst, std::abs ((*x)[i] - (*y)[i]));
    return worst > 0.0f ? 20.0 * std::log10 (static_cast<double> (worst)) : -400.0;
}

// Runs with the circuit's AVX2 build allowed or not, and allows it again.
struct ScopedAvx2Build
{
    explicit ScopedAvx2Build (bool allowed) { allowAvx2Build (allowed); }
    ~ScopedAvx2Build() { allowAvx2Build (true); }
};

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

// 48 kHz is the host rate, 96 kHz the design rate of HQ at 48 kHz; both builds of the circuit.
TEST (BitExactness, ReferenceCircuitOutputIsUnchangedToTheBit)
{
    const struct { double rate; std::uint64_t stereo, mono; } expected[] = {
        { 48000.0, 0x79209716ad0e58c1ull, 0xeae63c6063700110ull },
        { 96000.0, 0xb830dce09daadd1full, 0xcc954821e2fcb98eull },
    };
    for (bool avx2 : { true, false })
        for (const auto& e : expected)
        {
            SCOPED_TRACE (testing::Message() << e.rate << " Hz, AVX2 build " << (avx2 && useAvx2Build()));
            const ScopedAvx2Build build (avx2);
            const Render got = render (e.rate, nullptr);
            BitHash stereo, mono;
            for (size_t i = 0; i < got.mono.size(); ++i)
            {
                stereo.add (got.left[i]);
                stereo.add (got.right[i]);
                mono.add (got.mono[i]);
            }
            EXPECT_EQ (stereo.value, e.stereo) << std::hex << "stereo hash 0x" << stereo.value;
            EXPECT_EQ (mono.value, e.mono) << std::hex << "mono hash 0x" << mono.value;
        }
}

// Host rates, and the doubled design rates of HQ; the segments run every type, quiet and hot input,
// through a stereo pair and a single channel.
TEST (BitExactness, FastPathStaysWithin120DbOfTheReference)
{
    for (double rate : { 32000.0, 44100.0, 48000.0, 64000.0, 88200.0, 96000.0 })
    {
        auto bank = std::make_unique<ClipTableBank>();
        bank->build (rate);
        const double db = peakErrorDb (render (rate, bank.get()), render (rate, nullptr));
        std::printf ("[ fidelity ] %6.0f Hz: peak error %.1f dBFS\n", rate, db);
        EXPECT_LE (db, -120.0) << rate << " Hz";
    }
}

// The fast path the plug-in runs gives the same bits from the circuit's AVX2 build as from its
// baseline build, at the host rate and at the design rates of HQ 2x and 16x (on a processor
// without AVX2 both take the baseline build).
TEST (BitExactness, Avx2AndBaselineBuildsGiveTheSameBits)
{
    if (! useAvx2Build())
        GTEST_SKIP() << "this processor has no AVX2: the baseline build is the only one";
    for (double rate : { 48000.0, 96000.0, 768000.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        auto bank = std::make_unique<ClipTableBank>();
        bank->build (rate);
        const Render avx2 = render (rate, bank.get());
        const Render baseline = [&]
        {
            const ScopedAvx2Build build (false);
            return render (rate, bank.get());
        }();
        EXPECT_TRUE (sameBits (avx2.left, baseline.left));
        EXPECT_TRUE (sameBits (avx2.right, baseline.right));
        EXPECT_TRUE (sameBits (avx2.mono, baseline.mono));
    }
}
