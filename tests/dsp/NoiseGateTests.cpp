/*
 * Checks the gate's knob mapping, its rate-dependent design and its behaviour over time. A sample
 * goes through sidechain, which filters it into a key, and process then moves the gain according
 * to that key. The tests pass 1 as the second argument of process, so that what it returns is the
 * gain. A threshold has to be set after design, which puts it back to its starting value.
 */
#include "dsp/NoiseGate.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

namespace brimlow
{
namespace
{

TEST (NoiseGate, ThresholdAcrossTheKnob)
{
    const struct { float knob; double dB; float linear; } cases[] = {
        { 0.25f, -86.67, 4.641e-5f }, { 0.5f, -68.50, 3.758e-4f }, { 0.75f, -43.74, 6.501e-3f },
        { 1.0f, -10.00, 0.3162f },    { 0.002f, -99.91, 1.0104e-5f },
    };
    for (const auto& c : cases)
    {
        const float t = NoiseGate::thresholdFor (c.knob);
        EXPECT_NEAR (20.0 * std::log10 (t), c.dB, 0.005) << c.knob;
        // The thresholds span more than four decades, so the error is taken as a ratio: an
        // absolute tolerance of 2e-4 would accept nearly anything at the low end.
        EXPECT_NEAR (t / c.linear, 1.0f, 2e-4f) << c.knob;
    }
}

TEST (NoiseGate, EnabledAboveOneThousandthComparedInDouble)
{
    const struct { float knob; bool enabled; } cases[] = {
        { 0.0f, false }, { 0.0009f, false }, { 0.001f, true /* 0.001f is just above 0.001 */ }, { 0.002f, true }, { 1.0f, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (NoiseGate::isEnabledFor (c.knob), c.enabled) << c.knob;
}

TEST (NoiseGate, DesignSetsTimesForTheRateAndKeepsTheGateState)
{
    test::ScopedFlushDenormals ftz;
    NoiseGate gate;
    gate.design (48000.0);
    // This starting threshold is -90 dB. The hold is 3 ms (0.003 * 48000 = 144 samples), and the
    // two coefficients below stand for time constants of 480 and 4800 samples, 10 and 100 ms.
    EXPECT_EQ (gate.getThreshold(), 3.1622778e-5f);
    EXPECT_EQ (gate.getHoldSamples(), 144.0f);
    EXPECT_EQ (gate.getKeyFilter().g, static_cast<float> (std::tan (pi * 312.0 / 48000.0)));
    EXPECT_EQ (gate.getAttackCoefficient(), static_cast<float> (std::exp (-1.0 / 480.0)));
    EXPECT_EQ (gate.getReleaseCoefficient(), static_cast<float> (std::exp (-1.0 / 4800.0)));

    gate.setThreshold (NoiseGate::thresholdFor (0.5f));
    for (float x : test::sine (48000.0, 1000.0, 0.2, 0.5f))
        gate.process (gate.sidechain (x), 1.0f);
    const float openGain = gate.getGain();
    EXPECT_GT (openGain, 0.99f);

    // A second design on an open gate replaces the threshold set above and doubles the hold count
    // with the rate, but the gain carries on from where it was.
    gate.design (96000.0);
    EXPECT_EQ (gate.getGain(), openGain);
    EXPECT_EQ (gate.getThreshold(), 3.1622778e-5f);
    EXPECT_EQ (gate.getHoldSamples(), 288.0f);
}

TEST (NoiseGate, HoldsThreeMillisecondsThenCloses)
{
    test::ScopedFlushDenormals ftz;
    const double rate = 48000.0;
    NoiseGate gate;
    gate.design (rate);
    gate.setThreshold (NoiseGate::thresholdFor (0.5f));

    for (float x : test::sine (rate, 1000.0, 0.3, 0.5f))
        gate.process (gate.sidechain (x), 1.0f);
    ASSERT_GT (gate.getGain(), 0.99f);

    // Silence the key: the envelope sinks below the threshold, then the gain holds for the hold time.
    int sample = 0;
    // The limit of one second ends the loop even if the target never drops; the assertion after it
    // then reports that.
    while (gate.getTarget() > 0.0f && sample < 48000)
    {
        gate.process (0.0f, 1.0f);
        ++sample;
    }
    ASSERT_EQ (gate.getTarget(), 0.0f);
    const float held = gate.getGain();
    int unchanged = 1; // the sample that dropped the target left the gain alone
    // The call that ends this loop has already made the first closing step, so the gain read below
    // is one step under held. With the sample that dropped the target counted as 1, the 144th is
    // the first to move.
    while (gate.process (0.0f, 1.0f) == held)
        ++unchanged;
    EXPECT_EQ (unchanged, 143); // gain moves once the closing count reaches 3 ms (144 samples)

    // From there it falls towards 0 by the (crest-adaptive) closing coefficient A.
    float gain = gate.getGain();
    EXPECT_LT (gain, held);
    for (int i = 0; i < 24000; ++i)
    {
        const float next = gate.process (0.0f, 1.0f);
        // The coefficient is read after each call because it can change from sample to sample.
        // Even with a 40 ms time constant, these 0.5 s are 12.5 time constants, which leaves about
        // 4e-6 of the gain.
        ASSERT_EQ (next, gate.getAttackCoefficient() * gain);
        gain = next;
    }
    EXPECT_LT (gain, 1e-3f);
}

TEST (NoiseGate, OpensAtOnceAfterALongClosedPeriod)
{
    test::ScopedFlushDenormals ftz;
    const double rate = 44100.0;
    NoiseGate gate;
    gate.design (rate);
    gate.setThreshold (NoiseGate::thresholdFor (0.25f));

    for (float x : test::sine (rate, 1000.0, 0.2, 0.5f))
        gate.process (gate.sidechain (x), 1.0f);
    // The closing glide (up to 40 ms per time constant) reaches 0 after a few seconds.
    for (int i = 0; i < 6 * 44100; ++i)
        gate.process (gate.sidechain (0.0f), 1.0f);
    // Exactly 0 depends on subnormals being flushed: a decaying product could otherwise stick at a
    // tiny non-zero value. At 40 ms per time constant the gain leaves the normal float range after
    // about 3.5 s, well within the 6 s run.
    ASSERT_EQ (gate.getGain(), 0.0f);

    const auto burst = test::sine (rate, 1000.0, 0.02, 0.5f);
    std::vector<float> out;
    for (float x : burst)
        out.push_back (gate.process (gate.sidechain (x), 1.0f));
    const size_t firstKey = 1; // the sine's first sample is 0
    EXPECT_GT (out[firstKey], 0.0f);
    EXPECT_GT (out[firstKey + 1], out[firstKey]);
    // Index 661 is reached after five time constants, where the gain is about 1 - exp(-5) = 0.993.
    EXPECT_GT (out[static_cast<size_t> (0.015 * rate)], 0.99f); // about five 3 ms time constants
}

TEST (NoiseGate, KeyIgnoresLowFrequencies)
{
    auto keyLevel = [] (double frequency)
    {
        NoiseGate gate;
        gate.design (48000.0);
        float peak = 0.0f;
        const auto input = test::sine (48000.0, frequency, 0.5, 1.0f);
        for (size_t i = 0; i < input.size(); ++i)
        {
            const float k = gate.sidechain (input[i]);
            if (i > input.size() / 2)
                peak = std::max (peak, std::abs (k));
        }
        return peak;
    };
    // A one-pole highpass at 312 Hz passes f / sqrt(f * f + 312 * 312): about 0.127 at 40 Hz,
    // 0.707 at 312 Hz and 0.995 at 3000 Hz.
    EXPECT_LT (keyLevel (40.0), 0.15f);
    EXPECT_NEAR (keyLevel (312.0), std::sqrt (0.5f), 0.01f);
    EXPECT_GT (keyLevel (3000.0), 0.98f);
}

} // namespace
} // namespace brimlow
