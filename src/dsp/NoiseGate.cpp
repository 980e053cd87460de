/*
 * Turns a key and a signal sample into one gated sample per call. The key's peak-to-mean-square
 * ratio sets the time constants, these drive an envelope, and the envelope's side of the threshold
 * picks a target of 0 or 1 that the gain glides to after a hold. design() has to run first, and a
 * threshold must be set again after it.
 */
#include "dsp/NoiseGate.h"

#include <climits>

namespace brimlow
{

namespace
{
constexpr float minus90dB = 3.1622778e-5f;

// The counters only matter up to the hold time; they stop at INT_MAX instead of wrapping.
inline void countUp (int& counter)
{
    if (counter < INT_MAX)
        ++counter;
}
} // namespace

void NoiseGate::design (double hostRate)
{
    // The rate comes first: setCutoff() uses it for both its clamp and g.
    keyFilter.rate = hostRate;
    keyFilter.setCutoff (std::min (maxFilterFrequency (hostRate), 312.0));

    fs = hostRate;
    A = timeConstantCoefficient (10.0, hostRate);
    B = timeConstantCoefficient (100.0, hostRate);
    hold = static_cast<float> (millisecondsToSamples (3.0, hostRate));
    threshold = minus90dB;
    c = timeConstantCoefficient (200.0, hostRate);
    attackMaximumMs = 40.0f;
    releaseMaximumMs = 40.0f;
    // No time is below 3 ms, so -1 makes the next process() call recompute A and B.
    lastAttackMs = -1.0f;
    lastReleaseMs = -1.0f;
}

float NoiseGate::thresholdFor (float knob)
{
    // u runs from 0 to 1 along an exponential curve: knob 0.5 gives u = 0.35 and -68.5 dB.
    const float u = 0.40833330154418945f * std::pow (3.4489798545837402f, knob) - 0.40833330154418945f;
    const float dB = -100.0f * (1.0f - 0.8999999761581421f * u);
    return std::pow (10.0f, dB / 20.0f);
}

float NoiseGate::process (float key, float signal)
{
    // Attack time from the key's crest factor; release settles at its 3 ms floor.
    const float q = key * key;
    peak = std::max (q * (1.0f - c) + c * peak, q);
    // The small offset keeps the divisor below above zero in silence.
    meanSquare = static_cast<float> (static_cast<double> ((1.0f - c) * q + c * meanSquare) + 1e-13);
    const float crest = static_cast<float> (static_cast<double> (peak / meanSquare) + 1e-13);
    // A crest of 2 gives 40 ms, one of 20 gives 4 ms.
    const float att = 2.0f * attackMaximumMs / crest;
    const float rel = releaseMaximumMs == attackMaximumMs ? att : 2.0f * releaseMaximumMs / crest;
    const float attackMs = std::max (3.0f, att);
    const float releaseMs = std::max (3.0f, rel - att);
    // A and B depend on nothing else: recomputed only when a time moved.
    if (attackMs != lastAttackMs)
    {
        lastAttackMs = attackMs;
        A = timeConstantCoefficient (attackMs, fs);
    }
    if (releaseMs != lastReleaseMs)
    {
        lastReleaseMs = releaseMs;
        B = timeConstantCoefficient (releaseMs, fs);
    }

    const double env = envelope;
    // A steady key settles below its own level, at half of it when A equals B.
    envelope = static_cast<float> (std::max (static_cast<double> (std::abs (key)) - env, 0.0) * (1.0 - static_cast<double> (A))
                                   + static_cast<double> (B) * env);

    target = envelope < threshold ? 0.0f : 1.0f;

    // A gate resting at exactly 0 takes the opening branch too, so its opening hold may already be
    // over when the key returns.
    if (previousGain > target)
    {
        openingCounter = 0;
        countUp (closingCounter);
        if (! (hold > static_cast<float> (closingCounter)))
            gain = A * gain + (1.0f - A) * target;
    }
    else
    {
        closingCounter = 0;
        countUp (openingCounter);
        if (! (hold > static_cast<float> (openingCounter)))
            gain = B * gain + (1.0f - B) * target;
    }

    previousGain = gain;
    return gain * signal;
}

} // namespace brimlow
