#include "plugin/BrimlowProcessor.h"

#include "dsp/PrebuiltClipTables.h"

#include <cmath>

namespace brimlow
{

BrimlowProcessor::BrimlowProcessor (brimlow::NewsService newsService)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      oversampler (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false)
{
    // The clipper records of the common rates come with the plug-in, solved by its build.
    const auto prebuilt = brimlow::prebuiltClipTables();
    brimlow::ClipTableBank::usePrebuilt (prebuilt.data, prebuilt.size);

    addParameters();

    firstPrepare = true;
    for (auto* parameter : getParameters())
    {
        parameter->setValue (parameter->getDefaultValue());
        parameter->sendValueChangedMessageToListeners (parameter->getDefaultValue());
    }

    loadSettings();
    loadStartupPreset();

    // The news feed runs unless the user switched it off (and only when this build has a news
    // service): one download, then the take-over timer compares it with the cache.
    newsfeed = std::make_unique<brimlow::NewsFeed> (std::move (newsService));
    newsEnabled = ! pluginSettings.newsfeedDisabled;

    if (newsEnabled)
        newsfeed->start (pluginSettings.settingsPath);
}

BrimlowProcessor::~BrimlowProcessor()
{
    // First of all: stop the news thread (cancelling a request in flight) and its timer.
    newsfeed.reset();
}

void BrimlowProcessor::addParameters()
{
    PedalParameter** const roles[brimlow::numParameters] = {
        &powerParam, &gainParam, &toneParam, &volumeParam, &inputGainParam,
        &outputGainParam, &mixParam, &hqParam, &noiseGateParam, &circuitTypeParam
    };

    for (const auto& info : brimlow::parameterTable())
    {
        auto parameter = std::make_unique<PedalParameter> (this, info);
        *roles[&info - brimlow::parameterTable().data()] = parameter.get();
        addParameter (parameter.release());
    }
}

//==============================================================================
bool BrimlowProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

void BrimlowProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto blockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    preparedBlockSize = blockSize;
    dryBuffer.setSize (2, blockSize);
    oversampler.initProcessing ((size_t) blockSize);

    const bool rateChanged = sampleRate != lastSampleRate;
    lastSampleRate = sampleRate;

    // Everything a circuit-type or HQ switch can need is built here (or taken from the banks other
    // instances share), so that a switch in processBlock only swaps prebuilt tables in.
    // The channels point into the banks' tables, so new banks mean a new design.
    const bool newBanks = rateChanged || ! hostRateBank.isBuiltFor (sampleRate) || hostRateBank.isExact() != exactCircuit;
    if (newBanks)
    {
        brimlow::ClipTableBank* const banks[] = { &hostRateBank, &doubleRateBank };
        const double rates[] = { sampleRate, 2.0 * sampleRate };
        if (exactCircuit)
            for (int b = 0; b < 2; ++b)
                banks[b]->buildExact (rates[b]);
        else
            brimlow::ClipTableBank::build (banks, rates, 2);
    }
    for (auto& line : dryDelayLines)
        line.reserve ((int) brimlow::millisecondsToSamples (10.0, 2.0 * sampleRate));

    // The parameters keep whatever was written last (the defaults, a restored state or the host's
    // own writes) and are not announced again: a host hands announced values back with the next
    // block, over anything it wrote in between, so the plug-in would play and save stale values.
    if (firstPrepare || newBanks)
    {
        designCircuit (hqActive ? 2.0 * lastSampleRate : lastSampleRate);
        updateFromParameters();
        reset();
        firstPrepare = false;
    }
}

void BrimlowProcessor::reset()
{
    oversampler.reset();
}

//==============================================================================
void BrimlowProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();
    const int numSamples = buffer.getNumSamples();

    for (int ch = juce::jmin (numIn, 2); ch < numOut; ++ch)
        buffer.clear (ch, 0, numSamples);

    if (preparedBlockSize <= 0 || numSamples <= 0)
        return;

    // A non-finite sample from upstream would poison every filter and gate state for good, and an
    // absurdly large one would overflow them on its way through. Far above anything a signal chain
    // passes on (+60 dBFS), the input is held at a limit that keeps every stage finite and the dry
    // share of the output bounded.
    constexpr float inputLimit = 1000.0f;
    const int numProcessed = juce::jmin (buffer.getNumChannels(), numIn == 2 && numOut == 2 ? 2 : 1);
    for (int ch = 0; ch < numProcessed; ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
            data[i] = std::isfinite (data[i]) ? juce::jlimit (-inputLimit, inputLimit, data[i]) : 0.0f;
    }

    // A block longer than announced in prepareToPlay is processed in slices of the prepared
    // size, so nothing is ever reallocated here.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
        processSlice (buffer, start, juce::jmin (preparedBlockSize, numSamples - start));
}

void BrimlowProcessor::processSlice (juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();
    const bool stereo = numIn == 2 && numOut == 2 && buffer.getNumChannels() >= 2;
    const int numProcessed = stereo ? 2 : 1;

    updateFromParameters();

    for (int ch = 0; ch < numProcessed; ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, start, numSamples);

    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numProcessed,
                                        (size_t) start, (size_t) numSamples);
    processCircuit (block);

    if (! stereo)
        for (int ch = 1; ch < juce::jmin (numOut, buffer.getNumChannels()); ++ch)
            buffer.copyFrom (ch, start, buffer, 0, start, numSamples);

    blendDryAndWet (buffer, start, numSamples, numProcessed);

    if (gateEnabled)
        applyNoiseGate (buffer, start, numSamples, numProcessed);

    declickSwitch (buffer, start, numSamples, numProcessed);
}

// After an HQ switch the output would jump from its last sample to a new starting point. The
// difference is taken off again, shrinking linearly to nothing over 10 ms, so that the switch is
// heard as a short change of colour rather than a click.
void BrimlowProcessor::declickSwitch (juce::AudioBuffer<float>& buffer, int start, int numSamples,
                                              int numChannels)
{
    if (switchDeclickPending)
    {
        switchDeclickPending = false;
        declickLength = juce::jmax (1, juce::roundToInt (0.01 * lastSampleRate));
        declickRemaining = declickLength;
        for (int ch = 0; ch < numChannels; ++ch)
            declickOffset[(size_t) ch] = lastOutput[(size_t) ch] - buffer.getSample (ch, start);
    }

    const int n = juce::jmin (numSamples, declickRemaining);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = buffer.getWritePointer (ch, start);
        const float step = declickOffset[(size_t) ch] / (float) declickLength;
        for (int i = 0; i < n; ++i)
            out[i] += step * (float) (declickRemaining - i);
        lastOutput[(size_t) ch] = out[numSamples - 1];
    }
    declickRemaining -= n;
}

void BrimlowProcessor::blendDryAndWet (juce::AudioBuffer<float>& buffer, int start, int numSamples,
                                               int numChannels)
{
    const float latency = oversampler.getLatencyInSamples();
    float* out[2] = { buffer.getWritePointer (0, start), numChannels > 1 ? buffer.getWritePointer (1, start) : nullptr };
    const float* dryIn[2] = { dryBuffer.getReadPointer (0), dryBuffer.getReadPointer (1) };

    // The two glides step once per sample whatever the channel count: their values go into a chunk
    // first, then each channel blends on its own. Without HQ the dry signal needs no delay, and the
    // delay lines are cleared by the design that every switch to HQ goes through, so they are only
    // fed while HQ is on.
    constexpr int chunk = 256;
    float mixes[chunk], powers[chunk], delayed[2][chunk];
    for (int offset = 0; offset < numSamples; offset += chunk)
    {
        const int n = juce::jmin (chunk, numSamples - offset);
        mixFade.fill (mixes, n);
        powerFade.fill (powers, n);

        const float* dryChunk[2] = { dryIn[0] + offset, dryIn[1] + offset };
        if (hqActive)
        {
            float* const delayedDry[2] = { delayed[0], delayed[1] };
            if (numChannels > 1)
                brimlow::DryDelayLine::processPair (dryDelayLines[0], dryDelayLines[1], dryChunk, delayedDry, n, latency);
            else
                dryDelayLines[0].process (dryChunk[0], delayedDry[0], n, latency);
            dryChunk[0] = delayed[0];
            dryChunk[1] = delayed[1];
        }

        for (int ch = 0; ch < numChannels; ++ch)
        {
            float* o = out[ch] + offset;
            const float* d = dryChunk[ch];
            for (int i = 0; i < n; ++i)
            {
                const float dry = d[i];
                const float y = mixes[i] * o[i] + (1.0f - mixes[i]) * dry;
                o[i] = powers[i] * y + (1.0f - powers[i]) * dry;
            }
        }
    }
}

void BrimlowProcessor::applyNoiseGate (juce::AudioBuffer<float>& buffer, int start, int numSamples,
                                               int numChannels)
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = buffer.getWritePointer (ch, start);
        const auto* dry = dryBuffer.getReadPointer (ch);
        auto& gate = gates[(size_t) ch];
        for (int i = 0; i < numSamples; ++i)
            out[i] = gate.process (gate.sidechain (dry[i]), out[i]);
    }
}

void BrimlowProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numIn = getTotalNumInputChannels();
    const int numSamples = buffer.getNumSamples();
    for (int ch = numIn; ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    // While HQ reports a latency, the bypassed signal is delayed by it, through the same lines that
    // delay the dry signal, so that switching bypass on or off neither jumps nor combs.
    if (! hqActive || getLatencySamples() == 0 || preparedBlockSize <= 0)
        return;

    const auto delay = (float) getLatencySamples();
    for (int ch = 0; ch < juce::jmin (numIn, buffer.getNumChannels(), (int) dryDelayLines.size()); ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
            data[i] = std::isfinite (data[i]) ? data[i] : 0.0f;
        dryDelayLines[(size_t) ch].process (data, data, numSamples, delay);
    }
}

//==============================================================================
// createEditor is defined with the editor (src/editor/CreateEditor.cpp).

} // namespace brimlow

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new brimlow::BrimlowProcessor();
}
