// Pins the sound of the whole processor: circuit, HQ oversampling, dry delay, Mix and Power blends
// and the noise gate. On the exact circuit path the hash of every output float of a fixed render is
// compared with the one recorded from the processor as designed (a deliberate change of the sound
// must record a new one and say why); the fast path the plug-in runs must stay within -120 dBFS of
// it, sample for sample.

#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace brimlow::test
{

namespace
{
struct Setting
{
    bool hq;
    float type, gain, tone, volume, mix, gate, power, inputDb, outputDb;
};

// Clean to hard drive, every type with HQ off and on, switches of type and HQ mid-stream, partial
// Mix, the gate, and Power off and back on.
constexpr Setting settingCases[] = {
    { false, 0, 50, 50, 50, 100, 0, 1, 0, 0 },
    { false, 1, 80, 60, 50, 100, 0, 1, 6, 0 },
    { false, 2, 100, 90, 60, 100, 0, 1, 24, -6 },
    { true, 2, 100, 90, 60, 100, 0, 1, 24, -6 },
    { true, 0, 100, 10, 100, 60, 35, 1, 18, -12 },
    { true, 1, 30, 40, 40, 100, 60, 1, -6, 6 },
    { false, 1, 70, 50, 50, 30, 0, 1, 0, 0 },
    { false, 0, 0, 0, 80, 100, 80, 1, -18, 12 },
    { false, 2, 60, 70, 50, 100, 0, 0, 0, 0 },
    { true, 2, 60, 70, 50, 100, 0, 1, 12, 0 },
    { true, 1, 100, 100, 70, 80, 20, 1, 24, -3 },
};

struct ProcessorRender
{
    std::uint64_t hash = 1469598103934665603ull;
    float peak = 0.0f;
    std::vector<float> samples;

    void add (float x)
    {
        samples.push_back (x);
        peak = std::max (peak, std::abs (x));
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
};

ProcessorRender renderProcessor (bool exactCircuit, int numChannels = 2)
{
    ProcessorFixture f (numChannels, 48000.0, 512, exactCircuit);
    auto& p = *f.processor;
    ProcessorRender render;

    // Blocks of changing size, one of them longer than prepared (processed in slices).
    const int blockSizes[] = { 512, 64, 300, 1, 700, 129 };
    int blockIndex = 0;
    long n = 0;
    for (const auto& s : settingCases)
    {
        p.hqParam->setValue (s.hq ? 1.0f : 0.0f);
        setParameterRealValue (*p.circuitTypeParam, s.type);
        setParameterRealValue (*p.gainParam, s.gain);
        setParameterRealValue (*p.toneParam, s.tone);
        setParameterRealValue (*p.volumeParam, s.volume);
        setParameterRealValue (*p.mixParam, s.mix);
        setParameterRealValue (*p.noiseGateParam, s.gate);
        setParameterRealValue (*p.powerParam, s.power);
        setParameterRealValue (*p.inputGainParam, s.inputDb);
        setParameterRealValue (*p.outputGainParam, s.outputDb);

        for (int done = 0; done < 12000;)
        {
            const int size = blockSizes[blockIndex++ % 6];
            juce::AudioBuffer<float> buffer (numChannels, size);
            for (int i = 0; i < size; ++i, ++n)
            {
                // Plucked chord with gaps of near-silence for the gate, the right channel softer.
                const double t = (double) n / 48000.0;
                const double local = std::fmod (t, 0.4);
                const double env = local < 0.3 ? std::exp (-6.0 * local) : 0.0;
                const double w = 2.0 * 3.141592653589793 * t;
                const double v = env * (std::sin (82.41 * w) + 0.6 * std::sin (123.47 * w) + 0.3 * std::sin (164.81 * w))
                                 + 1e-4 * std::sin (5000.0 * w);
                buffer.setSample (0, i, (float) (0.5 * v));
                if (numChannels > 1)
                    buffer.setSample (1, i, (float) (0.3 * v));
            }
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
            for (int i = 0; i < size; ++i)
                for (int ch = 0; ch < numChannels; ++ch)
                    render.add (buffer.getSample (ch, i));
            done += size;
        }
    }
    return render;
}
} // namespace

TEST (ProcessorBitExactness, ExactCircuitOutputIsUnchangedToTheBit)
{
    const ProcessorRender got = renderProcessor (true);
    EXPECT_EQ (got.hash, 0x85ded73b17726199ull) << std::hex << "hash 0x" << got.hash;
    // A render that went silent or blew up would pin nothing worth keeping.
    EXPECT_GT (got.peak, 0.05f);
    EXPECT_LT (got.peak, 8.0f);
}

// Every type with HQ off and on, switches, in stereo and mono.
TEST (ProcessorBitExactness, FastCircuitStaysWithin120DbOfTheExactOne)
{
    for (int channels : { 2, 1 })
    {
        const ProcessorRender fast = renderProcessor (false, channels);
        const ProcessorRender exact = renderProcessor (true, channels);
        ASSERT_EQ (fast.samples.size(), exact.samples.size());
        float worst = 0.0f;
        for (size_t i = 0; i < fast.samples.size(); ++i)
            worst = std::max (worst, std::abs (fast.samples[i] - exact.samples[i]));
        const double db = worst > 0.0f ? 20.0 * std::log10 ((double) worst) : -400.0;
        std::printf ("[ fidelity ] processor, %d channel(s): peak error %.1f dBFS\n", channels, db);
        EXPECT_LE (db, -120.0) << channels << " channel(s)";
    }
}

} // namespace brimlow::test
