// The processor's side of the pedal circuit: parameters into circuit values, the block
// through the two channel models (inside the 2x oversampler in HQ), and the design for a rate.

#include "plugin/BrimlowProcessor.h"

namespace brimlow
{

void BrimlowProcessor::updateFromParameters()
{
    // HQ is looked at in every block. It counts as on for any non-zero value, so a host that
    // sends an in-between value does not trigger a redesign in every block.
    const bool wantHq = hqParam->getValue() != 0.0f;
    if (wantHq != hqActive)
    {
        hqActive = wantHq;
        oversampler.reset();

        // The Power and Mix blends carry on where they are: restarting them from the dry signal
        // would make the output jump from wet to dry at the switch.
        const auto power = powerFade.current, mix = mixFade.current;
        designCircuit (hqActive ? 2.0 * lastSampleRate : lastSampleRate);
        powerFade.current = power;
        mixFade.current = mix;

        // The oversampler starts from rest and the circuit fades in again, so the first output
        // samples would jump away from the last ones; the next slice starts where this one ended.
        switchDeclickPending = true;
    }

    // A redesign resets what the knobs set (stage gains, tone, gate threshold) to the design
    // defaults, so it re-derives them whether or not the change flag was up.
    const bool changed = parametersChanged.exchange (false, std::memory_order_acq_rel);
    if (! changed && ! redesignedSinceUpdate)
        return;
    redesignedSinceUpdate = false;

    powerFade.target = powerParam->getValue();

    const int type = juce::roundToInt (circuitTypeParam->getRealValue());
    if (type != lastAppliedCircuitType)
    {
        const auto& bank = bankFor (channels[0].getDesignRate());
        for (auto& channel : channels)
            channel.applyCircuitType (type, bank);

        currentCircuitType.store (type);
        circuitName.store (channels[0].getTypeName());
        lastAppliedCircuitType = type;
        circuitTypeChanged.store (true);

        for (auto& channel : channels)
            channel.armFadeIn();
    }

    for (auto& channel : channels)
        channel.setKnobs (gainParam->getValue(), toneParam->getValue(), volumeParam->getValue());

    auto linearGain = [] (float dB) { return dB <= -100.0f ? 0.0f : std::pow (10.0f, 0.05f * dB); };
    inputGain = linearGain (inputGainParam->getRealValue());
    outputGain = linearGain (outputGainParam->getRealValue());

    const float gateValue = noiseGateParam->getValue();
    gateEnabled = brimlow::NoiseGate::isEnabledFor (gateValue);
    const float threshold = brimlow::NoiseGate::thresholdFor (gateValue);
    for (auto& gate : gates)
        gate.setThreshold (threshold);

    mixFade.target = mixParam->getValue();
}

void BrimlowProcessor::processCircuit (juce::dsp::AudioBlock<float>& block)
{
    juce::ScopedNoDenormals noDenormals;

    const int latency = hqActive ? juce::roundToInt (oversampler.getLatencyInSamples()) : 0;
    if (latency != getLatencySamples())
        setLatencySamples (latency);

    auto run = [this] (juce::dsp::AudioBlock<float>& b)
    {
        const auto n = (int) b.getNumSamples();
        if (b.getNumChannels() >= 2)
            brimlow::CircuitChannel::processStereo (channels[0], channels[1], b.getChannelPointer (0),
                                                    b.getChannelPointer (1), n, inputGain, outputGain);
        else
            channels[0].process (b.getChannelPointer (0), n, inputGain, outputGain);
    };

    if (hqActive)
    {
        // The oversampler's buffer has room for two channels whatever the bus: a mono bus fills and
        // reads back only the first, and only that one is worth running through the circuit.
        auto up = oversampler.processSamplesUp (block).getSubsetChannelBlock (0, block.getNumChannels());
        run (up);
        oversampler.processSamplesDown (block);
    }
    else
    {
        run (block);
    }
}

void BrimlowProcessor::designCircuit (double designRate)
{
    const double hostRate = hqActive ? designRate * 0.5 : designRate;
    const auto& bank = bankFor (designRate);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        dryDelayLines[ch].design (designRate);
        gates[ch].design (hostRate);
        channels[ch].design (designRate, bank, currentCircuitType.load());
    }

    powerFade.design (designRate);
    mixFade.design (designRate);
    redesignedSinceUpdate = true;
}

const brimlow::ClipTableBank& BrimlowProcessor::bankFor (double designRate) const
{
    return doubleRateBank.isBuiltFor (designRate) ? doubleRateBank : hostRateBank;
}

} // namespace brimlow
