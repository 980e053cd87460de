#include "plugin/BrimlowProcessor.h"

#include "dsp/PrebuiltClipTables.h"

#include <cmath>

namespace brimlow
{

BrimlowProcessor::BrimlowProcessor (brimlow::NewsService newsService)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The clipper records of the common rates come with the plug-in, solved by its build.
    const auto prebuilt = brimlow::prebuiltClipTables();
    brimlow::ClipTableBank::usePrebuilt (prebuilt.data, prebuilt.size);

    addParameters();

    for (auto* parameter : getParameters())
    {
        parameter->setValue (parameter->getDefaultValue());
        parameter->sendValueChangedMessageToListeners (parameter->getDefaultValue());
    }

    loadSettings();
    installFactoryBank();
    loadStartupPreset();

    // The news feed runs unless the user switched it off (and only when this build has a news
    // service): one download, then the take-over timer compares it with the cache.
    newsfeed = std::make_unique<brimlow::NewsFeed> (std::move (newsService));
    newsEnabled = ! presets.pluginSettings.newsfeedDisabled && newsfeed->hasService();

    if (newsEnabled)
        newsfeed->start (presets.pluginSettings.settingsPath);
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
        auto parameter = std::make_unique<PedalParameter> (info, parametersChanged);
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
    // The parameters keep whatever was written last (the defaults, a restored state or the host's
    // own writes) and are not announced again: a host hands announced values back with the next
    // block, over anything it wrote in between, so the plug-in would play and save stale values.
    readSettings();
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, settings);
    reportEngineState();
}

void BrimlowProcessor::reset()
{
    engine.reset();
}

//==============================================================================
void BrimlowProcessor::readSettings()
{
    // HQ is looked at in every block. It counts as on for any non-zero value, so a host that
    // sends an in-between value does not trigger a redesign in every block.
    settings.hq = isOn (hqParam->getValue());
    settings.hqFactor = hqFactor.load (std::memory_order_acquire);

    // A plain load first: the exchange is a locked instruction, dear in every block of a session
    // in which nothing moves.
    if (! parametersChanged.load (std::memory_order_acquire) || ! parametersChanged.exchange (false, std::memory_order_acq_rel))
        return;

    settings.power = powerParam->getValue();
    settings.circuitType = juce::roundToInt (circuitTypeParam->getRealValue());
    settings.gain = gainParam->getValue();
    settings.tone = toneParam->getValue();
    settings.volume = volumeParam->getValue();
    settings.inputGainDb = inputGainParam->getRealValue();
    settings.outputGainDb = outputGainParam->getRealValue();
    settings.gate = noiseGateParam->getValue();
    settings.mix = mixParam->getValue();
}

void BrimlowProcessor::setHqFactor (int factor)
{
    if (oversamplingFactorIndex (factor) < 0)
        return;
    engine.prepareHqFactor (factor);
    hqFactor.store (factor, std::memory_order_release);
}

void BrimlowProcessor::reportEngineState()
{
    const int latency = engine.getLatencySamples();
    if (latency != getLatencySamples())
        setLatencySamples (latency);

    if (engine.getTypeChangeCount() != reportedTypeChanges)
    {
        reportedTypeChanges = engine.getTypeChangeCount();
        currentCircuitType.store (engine.getCircuitType());
        circuitName.store (engine.getCircuitName());
        circuitTypeChanged.store (true);
    }
}

void BrimlowProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();
    const int numSamples = buffer.getNumSamples();

    for (int ch = juce::jmin (numIn, 2); ch < numOut; ++ch)
        buffer.clear (ch, 0, numSamples);

    if (numSamples <= 0 || buffer.getNumChannels() == 0)
        return;

    // A stereo bus runs both channels through the engine; any other runs the first and copies it on.
    const bool stereo = numIn == 2 && numOut == 2 && buffer.getNumChannels() >= 2;
    readSettings();
    engine.process (settings, buffer.getArrayOfWritePointers(), stereo ? 2 : 1, numSamples);
    reportEngineState();

    if (! stereo)
        for (int ch = 1; ch < juce::jmin (numOut, buffer.getNumChannels()); ++ch)
            buffer.copyFrom (ch, 0, buffer, 0, 0, numSamples);
}

void BrimlowProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numIn = getTotalNumInputChannels();
    const int numSamples = buffer.getNumSamples();
    for (int ch = numIn; ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    engine.processBypassed (buffer.getArrayOfWritePointers(), juce::jmin (numIn, buffer.getNumChannels()), numSamples);
}

//==============================================================================
// createEditor is defined with the editor (src/editor/CreateEditor.cpp).

} // namespace brimlow

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new brimlow::BrimlowProcessor();
}
