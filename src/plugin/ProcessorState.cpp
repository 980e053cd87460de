// The processor's side of the state document: its values into a document and a document's values
// onto its parameters, for host projects and preset files alike.

#include "plugin/BrimlowProcessor.h"

#include "state/StateDocument.h"
#include "storage/StorageFiles.h"

namespace brimlow
{
namespace
{
// Only a document that arrived through setStateInformation this recently applies the project's
// window size and HQ switch.
constexpr juce::uint32 sizeAndHqWindowMs = 199;
} // namespace

void BrimlowProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Always the host's document, with window size and HQ: the preset code's writingUserPreset
    // only concerns its own call, even while a host saves from another thread meanwhile.
    auto element = createStateDocument();
    writeStateDocument (*element, true);
    copyXmlToBinary (*element, destData);
}

void BrimlowProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    setStateTime = juce::Time::getMillisecondCounter();

    if (auto element = parseStateBlock (data, sizeInBytes))
        readStateXml (*element);
}

void BrimlowProcessor::writeStateXml (juce::XmlElement& element)
{
    writeStateDocument (element, ! presets.writingUserPreset.load());
}

void BrimlowProcessor::writeStateDocument (juce::XmlElement& element, bool withProjectSettings)
{
    StateValues values;
    values.presetName = presets.presetName.get();

    const auto& parameters = getParameters();
    for (int i = 0; i < numParameters; ++i)
        values.parameters[(size_t) i] = i == circuitTypeIndex ? circuitTypeParam->getRealValue()
                                                              : parameters[i]->getValue();

    if (withProjectSettings)
        values.project = ProjectSettings { editorWidth.load(), editorHeight.load(), hqParam->getValue(), getHqFactor(),
                                           presets.presetModified.load() };

    brimlow::writeStateDocument (element, values);
}

void BrimlowProcessor::readStateXml (const juce::XmlElement& element)
{
    std::array<float, numParameters> defaults {};
    const auto& parameters = getParameters();
    for (int i = 0; i < numParameters; ++i)
        defaults[(size_t) i] = parameters[i]->getDefaultValue();

    const auto read = readStateDocument (element, defaults);
    if (! read)
        return;

    presets.presetName = read->presetName;

    // Window size and HQ belong to the host project: only a document that arrived through
    // setStateInformation less than 200 ms ago applies them, and a preset file never does.
    if (! presets.writingUserPreset && ! readingPresetFile
        && juce::Time::getMillisecondCounter() - setStateTime <= sizeAndHqWindowMs)
    {
        if (read->width)
            editorWidth = *read->width;
        if (read->height)
            editorHeight = *read->height;

        hqParam->setValue (read->hq);
        setHqFactor (read->hqFactor);

        // The "*" of a project saved with a changed sound comes back with it.
        presets.presetModified = read->presetModified;
    }

    for (int i = 0; i < numParameters; ++i)
    {
        const auto value = read->parameters[(size_t) i];

        if (i == circuitTypeIndex)
        {
            setParameterRealValue (*circuitTypeParam, value);
        }
        else if (i != hqIndex) // HQ comes only from the project's settings above
        {
            parameters[i]->setValue (value);
            parameters[i]->sendValueChangedMessageToListeners (value);
        }
    }
}

bool BrimlowProcessor::loadPresetFile (const juce::File& file)
{
    auto element = parseWellFormedXmlFile (file);
    if (element == nullptr || ! isStateDocument (*element))
        return false;

    const juce::ScopedValueSetter<bool> presetRead (readingPresetFile, true);
    readStateXml (*element);

    // A preset is called what its file is called: a renamed file shows its new name, whatever
    // name the document inside still carries.
    presets.presetName = file.getFileNameWithoutExtension();
    return true;
}

} // namespace brimlow
