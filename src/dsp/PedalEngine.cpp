#include "dsp/PedalEngine.h"

#include "dsp/FlushDenormals.h"
#include "dsp/InputGuard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimlow
{

PedalEngine::PedalEngine (Oversampler& oversamplerToUse) : oversampler (oversamplerToUse)
{
}

void PedalEngine::prepare (double sampleRate, int maxBlockSize, const PedalSettings& settings)
{
    const std::lock_guard<std::mutex> lock (bankLock);

    const int blockSize = std::max (1, maxBlockSize);
    preparedBlockSize = blockSize;
    for (auto& d : dry)
        d.resize ((size_t) blockSize);
    oversampler.prepare (blockSize);
    for (size_t i = 0; i < hqLatencies.size(); ++i)
        hqLatencies[i] = oversampler.latency (oversamplingFactors[i]);

    const bool rateChanged = sampleRate != hostRate;
    hostRate = sampleRate;

    // Everything a circuit-type or HQ switch can need is built here (or taken from the banks other
    // instances share), so that a switch in process() only swaps prebuilt tables in.
    // The channels point into the banks' tables, so new banks mean a new design.
    const bool newBanks = rateChanged || ! hostRateBank.isBuiltFor (sampleRate) || hostRateBank.isExact() != exactCircuit;
    if (newBanks)
    {
        // The host rate and 2x come together (the plug-in carries both for the common rates); the
        // higher factors' tables are for the old rate now.
        ClipTableBank* const banks[] = { &hostRateBank, &hqBanks[0] };
        const double rates[] = { sampleRate, 2.0 * sampleRate };
        if (exactCircuit)
            for (int b = 0; b < 2; ++b)
                banks[b]->buildExact (rates[b]);
        else
            ClipTableBank::build (banks, rates, 2);
        hqBankReady[0] = true;
        for (size_t i = 1; i < hqBankReady.size(); ++i)
            hqBankReady[i] = false;
    }
    const int factorIndex = std::max (0, oversamplingFactorIndex (settings.hqFactor));
    buildHqBank (factorIndex);
    for (auto& line : dryDelayLines)
        line.reserve ((int) millisecondsToSamples (10.0, maxOversamplingFactor * sampleRate));

    if (firstPrepare || newBanks)
    {
        activeFactor = oversamplingFactors[factorIndex];
        design (hqActive ? activeFactor * hostRate : hostRate);
        update (settings);
        reset();
        firstPrepare = false;
    }
}

void PedalEngine::reset()
{
    for (int factor : oversamplingFactors)
        oversampler.reset (factor);
}

void PedalEngine::prepareHqFactor (int factor)
{
    const std::lock_guard<std::mutex> lock (bankLock);
    if (! firstPrepare)
        buildHqBank (oversamplingFactorIndex (factor));
}

void PedalEngine::buildHqBank (int index)
{
    if (index < 0 || hqBankReady[(size_t) index].load (std::memory_order_acquire))
        return;
    auto& bank = hqBanks[(size_t) index];
    const double rate = oversamplingFactors[index] * hostRate;
    exactCircuit ? bank.buildExact (rate) : bank.build (rate);
    hqBankReady[(size_t) index].store (true, std::memory_order_release);
}

int PedalEngine::usableFactor (int wanted) const
{
    const int index = oversamplingFactorIndex (wanted);
    return index >= 0 && hqBankReady[(size_t) index].load (std::memory_order_acquire) ? wanted : activeFactor;
}

int PedalEngine::getLatencySamples() const
{
    return hqActive ? roundToInt (hqLatencies[(size_t) oversamplingFactorIndex (activeFactor)]) : 0;
}

//==============================================================================
void PedalEngine::update (const PedalSettings& s)
{
    // A new factor while HQ is on is a switch like HQ itself: a redesign at the new rate.
    const int factor = usableFactor (s.hqFactor);
    if (s.hq != hqActive || (hqActive && factor != activeFactor))
    {
        hqActive = s.hq;
        activeFactor = factor;
        oversampler.reset (activeFactor);

        // The Power and Mix blends carry on where they are: restarting them from the dry signal
        // would make the output jump from wet to dry at the switch.
        const auto power = powerFade.current, mix = mixFade.current;
        design (hqActive ? activeFactor * hostRate : hostRate);
        powerFade.current = power;
        mixFade.current = mix;

        // The oversampler starts from rest and the circuit fades in again, so the first output
        // samples would jump away from the last ones; the next slice starts where this one ended.
        switchDeclickPending = true;
    }

    // A redesign resets what the knobs set (stage gains, tone, gate threshold) to the design
    // defaults, so it re-derives them whether or not the settings changed.
    if (! redesignedSinceUpdate && s == applied)
        return;
    redesignedSinceUpdate = false;
    applied = s;

    powerFade.target = s.power;

    if (s.circuitType != lastAppliedCircuitType)
    {
        const auto& bank = currentBank();
        for (auto& channel : channels)
            channel.applyCircuitType (s.circuitType, bank);

        circuitType = s.circuitType;
        lastAppliedCircuitType = s.circuitType;
        ++typeChanges;

        for (auto& channel : channels)
            channel.armFadeIn();
    }

    for (auto& channel : channels)
        channel.setKnobs (s.gain, s.tone, s.volume);

    auto linearGain = [] (float dB) { return dB <= -100.0f ? 0.0f : std::pow (10.0f, 0.05f * dB); };
    inputGain = linearGain (s.inputGainDb);
    outputGain = linearGain (s.outputGainDb);

    gateEnabled = NoiseGate::isEnabledFor (s.gate);
    const float threshold = NoiseGate::thresholdFor (s.gate);
    for (auto& gate : gates)
        gate.setThreshold (threshold);

    mixFade.target = s.mix;

    updateSleepLevels();
    asleep = false; // new settings may move the volume or the fade: the circuit runs until it settles again
}

// The most the wet path can raise a small signal that enters after the input trim: the input stage,
// the gain network (its difference of two copies at most doubles a signal), the clip stage plus the
// 0.63 of the interstage signal that joins it, the volume (at most 1), and the output trim. Filters
// and the clipper only take away from a small signal.
void PedalEngine::updateSleepLevels()
{
    constexpr float outputFloor = 3.1622777e-8f; // -150 dBFS
    const CircuitChannel& c = channels[0];
    const double stateGain = std::abs (c.getInputStage().gain) * 2.0 * (std::abs (c.getClipStage().gain) + 0.63) * outputGain;
    quietStateLevel = stateGain > 0.0 ? static_cast<float> (outputFloor / stateGain) : outputFloor;
    quietInputLevel = inputGain > 0.0f ? quietStateLevel / inputGain : std::numeric_limits<float>::max();
}

void PedalEngine::design (double designRate)
{
    const auto& bank = currentBank();
    for (size_t ch = 0; ch < 2; ++ch)
    {
        dryDelayLines[ch].design (designRate);
        gates[ch].design (hostRate);
        channels[ch].design (designRate, bank, circuitType);
    }

    // The glides take their coefficient from the design rate while stepping at the host rate: 2x
    // sets how long they take in HQ, whatever the factor.
    const double glideRate = hqActive ? 2.0 * hostRate : hostRate;
    powerFade.design (glideRate);
    mixFade.design (glideRate);
    redesignedSinceUpdate = true;
}

// The records of the design in effect: the host rate's, or those of the HQ factor (its tables are
// ready whenever it is in effect).
const ClipTableBank& PedalEngine::currentBank() const
{
    return hqActive ? hqBanks[(size_t) oversamplingFactorIndex (activeFactor)] : hostRateBank;
}

//==============================================================================
void PedalEngine::process (const PedalSettings& settings, float* const* io, int numChannels, int numSamples)
{
    ScopedFlushDenormals noDenormals;

    if (preparedBlockSize <= 0 || numSamples <= 0 || numChannels <= 0)
        return;
    numChannels = std::min (numChannels, 2);

    // A block longer than announced in prepare is processed in slices of the prepared size, so
    // nothing is ever reallocated here. Each slice is guarded and measured in one pass first.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int n = std::min (preparedBlockSize, numSamples - start);
        float peak = 0.0f;
        for (int ch = 0; ch < numChannels; ++ch)
            peak = std::max (peak, guardInput (io[ch] + start, n));
        processSlice (settings, io, numChannels, start, n, peak);
    }
}

void PedalEngine::processSlice (const PedalSettings& settings, float* const* io, int numChannels, int start,
                                int numSamples, float inputPeak)
{
    update (settings);

    float* const block[2] = { io[0] + start, numChannels > 1 ? io[1] + start : nullptr };
    const bool quietInput = inputPeak <= quietInputLevel;

    // Asleep, the circuit gives its settled output; the dry path blends on as ever. Without the
    // gate's key, the input is the dry signal as it stands (through the delay line in HQ): the
    // settled output blends with it in place, with no copy to make.
    if (asleep && quietInput && ! gateEnabled)
    {
        blendDryAndWet (block, numChannels, numSamples, true);
        declickSwitch (block, numChannels, numSamples);
        return;
    }

    for (int ch = 0; ch < numChannels; ++ch)
        std::copy (block[ch], block[ch] + numSamples, dry[(size_t) ch].data());

    if (asleep && quietInput)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            std::fill (block[ch], block[ch] + numSamples, settledOutput[(size_t) ch]);
    }
    else
    {
        asleep = false;
        const bool mayFallAsleep = sleepAllowed && quietInput;
        std::array<CircuitChannel::Motion, 2> before;
        if (mayFallAsleep)
            for (int ch = 0; ch < numChannels; ++ch)
                before[(size_t) ch] = channels[(size_t) ch].getMotion();

        runCircuit (block, numChannels, numSamples);

        // Settled: every state small enough to stay below -150 dBFS at the output, or the chain at
        // rest (nothing moved in this slice and its output stayed one value).
        asleep = mayFallAsleep;
        for (int ch = 0; ch < numChannels && asleep; ++ch)
        {
            const auto& channel = channels[(size_t) ch];
            const float last = block[ch][numSamples - 1];
            asleep = channel.isQuiet (quietStateLevel)
                     || (channel.getMotion() == before[(size_t) ch]
                         && std::all_of (block[ch], block[ch] + numSamples, [last] (float y) { return y == last; }));
            settledOutput[(size_t) ch] = last;
        }
    }

    blendDryAndWet (block, numChannels, numSamples);

    if (gateEnabled)
        applyNoiseGate (block, numChannels, numSamples);

    declickSwitch (block, numChannels, numSamples);
}

void PedalEngine::runCircuit (float* const* block, int numChannels, int numSamples)
{
    auto run = [this, numChannels] (float* const* samples, int n)
    {
        if (numChannels >= 2)
            CircuitChannel::processStereo (channels[0], channels[1], samples[0], samples[1], n, inputGain, outputGain);
        else
            channels[0].process (samples[0], n, inputGain, outputGain);
    };

    if (hqActive)
    {
        // Only the channels the bus fills go through the circuit.
        run (oversampler.up (activeFactor, block, numChannels, numSamples), numSamples * activeFactor);
        oversampler.down (activeFactor, block, numChannels, numSamples);
    }
    else
    {
        run (block, numSamples);
    }
}

// After an HQ switch the output would jump from its last sample to a new starting point. The
// difference is taken off again, shrinking linearly to nothing over 10 ms, so that the switch is
// heard as a short change of colour rather than a click.
void PedalEngine::declickSwitch (float* const* block, int numChannels, int numSamples)
{
    if (switchDeclickPending)
    {
        switchDeclickPending = false;
        declickLength = std::max (1, roundToInt (0.01 * hostRate));
        declickRemaining = declickLength;
        for (int ch = 0; ch < numChannels; ++ch)
            declickOffset[(size_t) ch] = lastOutput[(size_t) ch] - block[ch][0];
    }

    const int n = std::min (numSamples, declickRemaining);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* out = block[ch];
        const float step = declickOffset[(size_t) ch] / (float) declickLength;
        for (int i = 0; i < n; ++i)
            out[i] += step * (float) (declickRemaining - i);
        lastOutput[(size_t) ch] = out[numSamples - 1];
    }
    declickRemaining -= n;
}

namespace
{
// The wet signal against the dry one through Mix, then the result against the dry one through Power.
BRIMLOW_ALWAYS_INLINE float blend (float wet, float dryValue, float mix, float power)
{
    const float y = mix * wet + (1.0f - mix) * dryValue;
    return power * y + (1.0f - power) * dryValue;
}

// n samples of one channel: the wet signal in o (or, with settledWet, the one value wet) against the
// dry signal d, with the Mix and Power values of each sample.
template <class Mix, class Power>
BRIMLOW_ALWAYS_INLINE void blendChannel (float* o, const float* d, int n, bool settledWet, float wet, Mix mix, Power power)
{
    if (! settledWet)
        for (int i = 0; i < n; ++i)
            o[i] = blend (o[i], d[i], mix (i), power (i));
    else if (d != o)
        for (int i = 0; i < n; ++i)
            o[i] = blend (wet, d[i], mix (i), power (i));
    else // one pointer for both: two equal ones would keep the loop from running four at a time
        for (int i = 0; i < n; ++i)
            o[i] = blend (wet, o[i], mix (i), power (i));
}
} // namespace

void PedalEngine::blendDryAndWet (float* const* out, int numChannels, int numSamples, bool settledWet)
{
    const float latency = hqLatencies[(size_t) oversamplingFactorIndex (activeFactor)];
    // Asleep, the dry signal is the block itself: each chunk of it goes through the delay line (in
    // HQ) or into the blend before the blend writes it.
    const float* dryIn[2] = { dry[0].data(), dry[1].data() };
    if (settledWet)
        for (int ch = 0; ch < numChannels; ++ch)
            dryIn[ch] = out[ch];

    // The two glides step once per sample whatever the channel count: their values go into a chunk
    // first, then each channel blends on its own. Without HQ the dry signal needs no delay, and the
    // delay lines are cleared by the design that every switch to HQ goes through, so they are only
    // fed while HQ is on.
    constexpr int chunk = 256;
    float mixes[chunk], powers[chunk], delayed[2][chunk];
    for (int offset = 0; offset < numSamples; offset += chunk)
    {
        const int n = std::min (chunk, numSamples - offset);
        // Settled glides (nearly always) blend with their values as they stand, not with arrays of them.
        const bool glidesSettled = mixFade.isSettled() && powerFade.isSettled();
        if (! glidesSettled)
        {
            mixFade.fill (mixes, n);
            powerFade.fill (powers, n);
        }

        const float* dryChunk[2] = { dryIn[0] + offset, dryIn[1] + offset };
        if (hqActive)
        {
            float* const delayedDry[2] = { delayed[0], delayed[1] };
            if (numChannels > 1)
                DryDelayLine::processPair (dryDelayLines[0], dryDelayLines[1], dryChunk, delayedDry, n, latency);
            else
                dryDelayLines[0].process (dryChunk[0], delayedDry[0], n, latency);
            dryChunk[0] = delayed[0];
            dryChunk[1] = delayed[1];
        }

        for (int ch = 0; ch < numChannels; ++ch)
        {
            float* o = out[ch] + offset;
            const float* d = dryChunk[ch];
            const float wet = settledOutput[(size_t) ch];
            if (glidesSettled)
                blendChannel (o, d, n, settledWet, wet, [m = mixFade.current] (int) { return m; },
                              [p = powerFade.current] (int) { return p; });
            else
                blendChannel (o, d, n, settledWet, wet, [&mixes] (int i) { return mixes[i]; },
                              [&powers] (int i) { return powers[i]; });
        }
    }
}

void PedalEngine::applyNoiseGate (float* const* block, int numChannels, int numSamples)
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* out = block[ch];
        const float* key = dry[(size_t) ch].data();
        auto& gate = gates[(size_t) ch];
        for (int i = 0; i < numSamples; ++i)
            out[i] = gate.process (gate.sidechain (key[i]), out[i]);
    }
}

void PedalEngine::processBypassed (float* const* io, int numChannels, int numSamples)
{
    // While HQ reports a latency, the bypassed signal is delayed by it, through the same lines that
    // delay the dry signal, so that switching bypass on or off neither jumps nor combs.
    const int latency = getLatencySamples();
    if (latency == 0 || preparedBlockSize <= 0)
        return;

    const auto delay = (float) latency;
    for (int ch = 0; ch < std::min (numChannels, 2); ++ch)
    {
        float* data = io[ch];
        for (int i = 0; i < numSamples; ++i)
            data[i] = std::isfinite (data[i]) ? data[i] : 0.0f;
        dryDelayLines[(size_t) ch].process (data, data, numSamples, delay);
    }
}

} // namespace brimlow
