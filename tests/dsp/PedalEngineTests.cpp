// The engine as the host side drives it: settings per block, HQ and its latency, the dry path, the
// glides, circuit types, the gate, long and odd blocks, and input a host should never send but
// sometimes does.

#include "HoldOversampler.h"

#include "dsp/PedalEngine.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

namespace brimlow
{
namespace
{
using Channels = std::vector<std::vector<float>>;

// An engine over the test oversampler (3 whole samples of latency plus the fraction of its path),
// prepared for a layout, rate and block size, fed with a sine that keeps its phase across calls.
struct Rig
{
    explicit Rig (int numChannels = 2, double rate = 48000.0, int blockSize = 256, int wholeDelay = 3)
        : oversampler (wholeDelay), channels (numChannels), sampleRate (rate), block (blockSize)
    {
        engine.prepare (sampleRate, block, settings);
    }

    Channels sine (int numSamples, float amplitude = 0.1f, double frequency = 220.0)
    {
        Channels out ((size_t) channels, std::vector<float> ((size_t) numSamples));
        for (int i = 0; i < numSamples; ++i, ++phaseIndex)
            for (auto& c : out)
                c[(size_t) i] = test::sineSample ((double) phaseIndex, sampleRate, frequency, amplitude);
        return out;
    }

    Channels constant (int numSamples, float value) const
    {
        return Channels ((size_t) channels, std::vector<float> ((size_t) numSamples, value));
    }

    // In place, in blocks of the prepared size (or of another size).
    void process (Channels& io, int blockSize = 0)
    {
        const int size = blockSize > 0 ? blockSize : block;
        const int length = (int) io[0].size();
        for (int start = 0; start < length; start += size)
        {
            float* pointers[2] = { io[0].data() + start, channels > 1 ? io[1].data() + start : nullptr };
            engine.process (settings, pointers, channels, std::min (size, length - start));
        }
    }

    void settle (double seconds = 0.3)
    {
        auto s = sine ((int) (seconds * sampleRate));
        process (s);
    }

    test::HoldOversampler oversampler;
    PedalEngine engine { oversampler };
    PedalSettings settings;
    int channels;
    double sampleRate;
    int block;
    long phaseIndex = 0;
};

float maxAbsDifference (const Channels& a, const Channels& b)
{
    float worst = 0.0f;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            worst = std::max (worst, std::abs (a[c][i] - b[c][i]));
    return worst;
}

bool isNormalOrZero (float x)
{
    return std::isfinite (x) && (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min());
}

// The latency is the oversampler's, rounded, while HQ is on; with Mix at 0 the output is the dry
// path alone, delayed by the oversampler's fractional latency so that it lines up with the wet one.
TEST (PedalEngine, HqLatencyAndTheDryPathFollowTheOversampler)
{
    Rig rig;
    rig.settle (0.05);
    EXPECT_EQ (rig.engine.getLatencySamples(), 0);

    rig.settings.hq = true;
    rig.settings.mix = 0.0f;
    rig.settle (0.1);
    EXPECT_TRUE (rig.engine.isHqActive());
    EXPECT_EQ (rig.engine.getLatencySamples(), 4); // 3.5, rounded to even

    const long first = rig.phaseIndex;
    auto out = rig.sine (2048, 0.3f);
    rig.process (out);
    double worst = 0.0;
    for (int i = 8; i < 2048; ++i) // the first few come from the quieter warm-up
    {
        const double t = (double) (first + i) - 3.5;
        const double expected = 0.3 * std::sin (2.0 * 3.141592653589793 * 220.0 * t / 48000.0);
        for (const auto& c : out)
            worst = std::max (worst, std::abs (expected - c[(size_t) i]));
    }
    EXPECT_LT (worst, 2e-4); // linear interpolation of a 220 Hz sine

    rig.settings.hq = false;
    rig.settle (0.01);
    EXPECT_EQ (rig.engine.getLatencySamples(), 0);
}

// A type switch does its work at the start of the block that sees it: the circuit fades in from
// silence again, and re-selecting the type in effect changes nothing. Numbers without a type keep
// the circuit and its name.
TEST (PedalEngine, TypeSwitchFadesInAndUndefinedTypesKeepTheCircuit)
{
    auto firstWetSample = [] (int newType)
    {
        Rig rig;
        rig.settle (0.1);
        rig.settings.circuitType = newType;
        auto dc = rig.constant (rig.block, 0.2f);
        rig.process (dc);
        return std::abs (dc[0][0]);
    };
    const float switched = firstWetSample (1);
    const float same = firstWetSample (0);
    EXPECT_LT (switched, 0.2f * same);
    EXPECT_GT (same, 1e-3f);

    Rig rig;
    struct Step { int type; const char* name; bool counted; };
    const Step steps[] = { { 1, "Hot", true }, { 2, "Fat", true }, { 2, "Fat", false }, { 7, "Fat", true }, { 0, "Default", true } };
    for (const auto& s : steps)
    {
        const unsigned before = rig.engine.getTypeChangeCount();
        rig.settings.circuitType = s.type;
        auto b = rig.sine (rig.block);
        rig.process (b);
        EXPECT_STREQ (rig.engine.getCircuitName(), s.name) << s.type;
        EXPECT_EQ (rig.engine.getTypeChangeCount() != before, s.counted) << s.type;
        EXPECT_EQ (rig.engine.getCircuitType(), s.type);
    }
}

TEST (PedalEngine, GateActsOnlyAboveItsThreshold)
{
    // A burst then near-silence: with the gate off the circuit's tail rings on; gated, it is cut.
    auto tailLevel = [] (float gate)
    {
        Rig rig;
        rig.settings.gate = gate;
        rig.settle (0.2);
        Channels quiet (2, std::vector<float> (24000));
        for (auto& c : quiet)
            for (int i = 0; i < 24000; ++i)
                c[(size_t) i] = 1e-4f * (float) std::sin (0.3 * i);
        rig.process (quiet);
        double sum = 0.0;
        for (int i = 19200; i < 24000; ++i)
            sum += (double) quiet[0][(size_t) i] * quiet[0][(size_t) i];
        return std::sqrt (sum / 4800.0);
    };
    const double off = tailLevel (0.0f);
    EXPECT_EQ (tailLevel (0.0009f), off);
    EXPECT_LT (tailLevel (0.5f), 0.01 * off);
}

// With the footswitch off, or the blend fully dry, the output settles to the input.
TEST (PedalEngine, PowerOffOrMixZeroGivesTheDryInput)
{
    for (bool power : { false, true })
    {
        Rig rig;
        (power ? rig.settings.power : rig.settings.mix) = 0.0f;
        rig.settle();
        auto input = rig.sine (1024, 0.3f);
        auto output = input;
        rig.process (output);
        EXPECT_LT (maxAbsDifference (input, output), 1e-5f) << (power ? "Power" : "Mix");
    }
}

// Volume 0 silences the circuit, so the output is the dry share of the glides alone: right after
// a design it starts at the input and falls to silence as Mix and Power glide to 1.
TEST (PedalEngine, OnlyARateChangeRestartsTheGlides)
{
    Rig rig;
    rig.settings.volume = 0.0f;
    rig.settle();

    auto firstSampleAfter = [&rig] (double rate)
    {
        rig.engine.prepare (rate, 512, rig.settings);
        auto dc = rig.constant (512, 0.5f);
        rig.process (dc, 512);
        return dc[0][0];
    };
    EXPECT_NEAR (firstSampleAfter (48000.0), 0.0f, 1e-4f); // block size only
    EXPECT_NEAR (firstSampleAfter (96000.0), 0.5f, 0.01f); // new rate: starts dry
}

TEST (PedalEngine, LongerBlockThanPreparedIsProcessedLikeSlices)
{
    for (bool hq : { false, true })
    {
        Rig a (2, 48000.0, 128), b (2, 48000.0, 128);
        a.settings.hq = b.settings.hq = hq;
        auto x = a.sine (1000, 0.4f);
        auto y = b.sine (1000, 0.4f);
        a.process (x, 1000); // one block of 1000 after announcing 128
        b.process (y);
        EXPECT_EQ (maxAbsDifference (x, y), 0.0f) << "HQ " << hq;
    }
}

// What a strict validator does: every rate, block size, type and HQ setting gives clean output,
// also for silence after a loud note (the tails die away without subnormals).
TEST (PedalEngine, OutputIsFiniteAndFreeOfSubnormalsEverywhere)
{
    for (double rate : { 44100.0, 96000.0 })
        for (int block : { 64, 1024 })
            for (int type : { 0, 1, 2 })
                for (bool hq : { false, true })
                {
                    Rig rig (2, rate, block);
                    rig.settings.circuitType = type;
                    rig.settings.hq = hq;
                    rig.settings.gain = 1.0f;
                    rig.settings.gate = 0.3f;
                    auto loud = rig.sine (block * 6, 0.9f);
                    rig.process (loud);
                    auto silence = rig.constant (block * 6, 0.0f);
                    rig.process (silence);
                    for (const auto* b : { &loud, &silence })
                        for (const auto& c : *b)
                            for (float x : c)
                                ASSERT_TRUE (isNormalOrZero (x)) << rate << " Hz, block " << block << ", type " << type
                                                                 << ", HQ " << hq;
                }
}

// Any float a host hands over, however absurd, gives a finite output inside the circuit's own
// limits, and the pedal plays normally again right after it.
TEST (PedalEngine, AbsurdSamplesGiveBoundedOutputAndTheSoundComesBack)
{
    const float spikes[] = { 2.2e37f, -std::numeric_limits<float>::max(), 1.0e6f,
                             std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
    for (float inputGainDb : { 0.0f, 24.0f })
        for (bool hq : { false, true })
            for (int type : { 0, 1, 2 })
            {
                SCOPED_TRACE (testing::Message() << "IGAIN " << inputGainDb << " dB, HQ " << hq << ", type " << type);
                Rig rig (2, 48000.0, 512), reference (2, 48000.0, 512);
                for (auto* r : { &rig, &reference })
                {
                    r->settings.inputGainDb = inputGainDb;
                    r->settings.circuitType = type;
                    r->settings.hq = hq;
                    r->settings.mix = 0.5f;
                    r->settle (0.05);
                }

                auto hit = rig.sine (512, 0.2f);
                reference.sine (512, 0.2f);
                for (int i = 0; i < 5; ++i)
                    hit[(size_t) (i % 2)][(size_t) (100 + 50 * i)] = spikes[i];
                rig.process (hit);

                for (int b = 0; b < 8; ++b)
                {
                    auto next = rig.sine (512, 0.2f);
                    auto expected = reference.sine (512, 0.2f);
                    rig.process (next);
                    reference.process (expected);
                    for (const auto* buffer : { &hit, &next })
                        for (const auto& c : *buffer)
                            for (float x : c)
                                ASSERT_TRUE (std::isfinite (x) && std::abs (x) <= 1100.0f) << "block " << b << ": " << x;
                    if (b >= 1) // one block on, the pedal plays as if nothing had happened
                        EXPECT_LT (maxAbsDifference (next, expected), 0.1f) << "block " << b;
                }
            }
}

// HQ toggled, or its factor changed, under a sustained note: the largest step between two output
// samples around the switch stays within a small multiple of the steady signal's own largest step.
TEST (PedalEngine, HqAndFactorSwitchesDoNotClick)
{
    const struct { bool hqBefore; int factorBefore; bool hqAfter; int factorAfter; } switches[] = {
        { false, 2, true, 2 }, { true, 2, false, 2 }, { true, 2, true, 16 }, { true, 16, true, 4 }, { false, 8, true, 8 },
    };
    for (const auto& sw : switches)
    {
        SCOPED_TRACE (testing::Message() << "HQ " << sw.hqBefore << " " << sw.factorBefore << "x -> " << sw.hqAfter
                                         << " " << sw.factorAfter << "x");
        Rig rig (2, 48000.0, 256);
        for (int factor : { sw.factorBefore, sw.factorAfter })
            rig.engine.prepareHqFactor (factor);
        rig.settings.hq = sw.hqBefore;
        rig.settings.hqFactor = sw.factorBefore;
        auto warmUp = rig.sine (14400, 0.1f, 110.0);
        rig.process (warmUp);

        auto largestStep = [] (const Channels& b, float previous)
        {
            float worst = 0.0f;
            for (float x : b[0])
            {
                worst = std::max (worst, std::abs (x - previous));
                previous = x;
            }
            return worst;
        };

        auto steady = rig.sine (4800, 0.1f, 110.0);
        rig.process (steady);
        const float steadyStep = largestStep (steady, steady[0][0]);

        rig.settings.hq = sw.hqAfter;
        rig.settings.hqFactor = sw.factorAfter;
        auto across = rig.sine (4800, 0.1f, 110.0);
        rig.process (across);
        const float switchStep = largestStep (across, steady[0].back());
        EXPECT_LT (switchStep, 2.0f * steadyStep);
        EXPECT_EQ (rig.engine.getLatencySamples(), sw.hqAfter ? (int) std::lround (3.0 + 1.0 / sw.factorAfter) : 0);
    }
}

// A factor is taken up only once its tables are built, and while HQ is off a new factor changes
// nothing until HQ comes on.
TEST (PedalEngine, AFactorWaitsForItsTablesAndForHq)
{
    Rig rig;
    rig.settings.hq = true;
    rig.settings.hqFactor = 8;
    rig.settle (0.01);
    EXPECT_EQ (rig.engine.getHqFactor(), 2); // nothing built for 8x yet: 2x goes on
    rig.engine.prepareHqFactor (8);
    rig.settle (0.01);
    EXPECT_EQ (rig.engine.getHqFactor(), 8);

    Rig still, changed;
    changed.engine.prepareHqFactor (16);
    changed.settings.hqFactor = 16;
    auto a = still.sine (4800, 0.3f);
    auto b = changed.sine (4800, 0.3f);
    still.process (a);
    changed.process (b);
    EXPECT_EQ (maxAbsDifference (a, b), 0.0f);
    changed.settings.hq = true;
    changed.settle (0.01);
    EXPECT_EQ (changed.engine.getHqFactor(), 16);
}

// Asleep in silence the engine sounds as if it had kept running: notes, a long digital silence
// (into which the circuit rings out and then sleeps), notes again, for every circuit type, HQ off
// and on, stereo and mono, with the gate on (the sleeping engine keeps a copy of the input for its
// key) and off with some dry signal mixed in (it blends the settled output into the input in place,
// through the dry delay in HQ); the output stays within -120 dBFS of an engine that never sleeps,
// the wake-up included (so it does not click either).
TEST (PedalEngine, SleepingInSilenceSoundsLikeRunningOn)
{
    const struct { float gate, mix; } blends[] = { { 0.2f, 1.0f }, { 0.0f, 0.7f } };
    for (const auto& blend : blends)
        for (int type : { 0, 1, 2 })
            for (bool hq : { false, true })
                for (int channels : { 2, 1 })
                {
                    SCOPED_TRACE (testing::Message() << "type " << type << ", HQ " << hq << ", " << channels << " ch, gate "
                                                     << blend.gate << ", mix " << blend.mix);
                    Rig sleeper (channels, 48000.0, 256), awake (channels, 48000.0, 256);
                    awake.engine.setSleepInSilence (false);
                    for (auto* r : { &sleeper, &awake })
                    {
                        r->settings.circuitType = type;
                        r->settings.hq = hq;
                        r->settings.gain = 0.8f;
                        r->settings.gate = blend.gate;
                        r->settings.mix = blend.mix;
                    }

                    float worst = 0.0f;
                    int sleptBlocks = 0;
                    for (int part = 0; part < 3; ++part)
                    {
                        const bool silent = part == 1;
                        for (int b = 0; b < (silent ? 600 : 100); ++b)
                        {
                            auto x = silent ? sleeper.constant (256, 0.0f) : sleeper.sine (256, 0.4f, 196.0);
                            auto y = silent ? awake.constant (256, 0.0f) : awake.sine (256, 0.4f, 196.0);
                            sleeper.process (x);
                            awake.process (y);
                            worst = std::max (worst, maxAbsDifference (x, y));
                            sleptBlocks += sleeper.engine.isAsleep() ? 1 : 0;
                        }
                        if (silent)
                            EXPECT_TRUE (sleeper.engine.isAsleep()) << "3.2 s of silence";
                    }
                    EXPECT_FALSE (sleeper.engine.isAsleep());
                    EXPECT_GT (sleptBlocks, 300); // asleep for most of the silence
                    EXPECT_LE (worst, 1e-6f) << 20.0 * std::log10 (std::max (worst, 1e-30f)) << " dBFS";
                }
}

// Input too quiet to reach -150 dBFS at the output sleeps too; louder input, or settings that
// would let it through, keep the circuit running.
TEST (PedalEngine, SleepFollowsWhatTheCircuitCouldMakeOfTheInput)
{
    auto asleepWith = [] (float level, float inputGainDb)
    {
        Rig rig (2, 48000.0, 256);
        rig.settings.inputGainDb = inputGainDb;
        rig.settle (0.1);
        bool slept = false;
        for (int b = 0; b < 400; ++b)
        {
            auto x = rig.constant (256, level);
            for (auto& c : x)
                for (size_t i = 0; i < c.size(); i += 2)
                    c[i] = -level; // a tiny square wave
            rig.process (x);
            slept = rig.engine.isAsleep();
        }
        return slept;
    };
    // At the default knobs the circuit raises a small signal by some 47 dB: input up to about
    // -197 dBFS (1.4e-10) stays below -150 dBFS at the output (the states inside, after the
    // gain, are held to that level too); 24 dB more input trim lowers it.
    EXPECT_TRUE (asleepWith (0.0f, 0.0f));
    EXPECT_TRUE (asleepWith (1e-12f, 0.0f));
    EXPECT_FALSE (asleepWith (1e-11f, 24.0f));
    EXPECT_FALSE (asleepWith (1e-6f, 0.0f));
}

// Host bypass hands the input on, delayed by the reported latency while HQ is on.
TEST (PedalEngine, BypassDelaysByTheReportedLatency)
{
    for (bool hq : { false, true })
    {
        Rig rig;
        rig.settings.hq = hq;
        rig.settle (0.05);
        const int latency = rig.engine.getLatencySamples();
        EXPECT_EQ (latency, hq ? 4 : 0);

        const long first = rig.phaseIndex;
        auto out = rig.sine (512, 0.7f);
        float* pointers[2] = { out[0].data(), out[1].data() };
        rig.engine.processBypassed (pointers, 2, 512);
        float worst = 0.0f;
        for (int i = latency; i < 512; ++i) // before that, the quieter warm-up
        {
            const float expected = test::sineSample ((double) (first + i - latency), 48000.0, 220.0, 0.7f);
            for (const auto& c : out)
                worst = std::max (worst, std::abs (c[(size_t) i] - expected));
        }
        EXPECT_LT (worst, 1e-6f) << "HQ " << hq;
    }
}

// Engines at one rate share one set of clipper tables: the first prepare solves them (for the
// rate and its HQ double), the others find them; after a rate change the old ones are not solved
// again while any engine still holds them, and playing one engine leaves them as they were.
TEST (PedalEngine, EnginesAtOneRateSolveTheirTablesOnce)
{
    const int before = ClipTableBank::cacheBuildCount();
    std::vector<std::unique_ptr<Rig>> engines;
    for (int i = 0; i < 10; ++i)
        engines.push_back (std::make_unique<Rig> (2, 47000.0, 128));
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 2); // 47 and 94 kHz

    engines[0]->engine.prepare (23500.0, 128, engines[0]->settings); // 47 kHz is still held by the others
    engines[1]->engine.prepare (47000.0, 128, engines[1]->settings);
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 3); // 23.5 kHz only

    auto a = engines[2]->sine (2048, 0.5f);
    auto b = a;
    engines[2]->process (a);
    engines[3]->process (b);
    EXPECT_EQ (maxAbsDifference (a, b), 0.0f);
}

} // namespace
} // namespace brimlow
