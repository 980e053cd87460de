// The processor's editor factory lives with the editor, so the processor's own sources need
// nothing from the editor.
#include "editor/PluginEditor.h"

juce::AudioProcessorEditor* TheBrimlowAudioProcessor::createEditor()
{
    return new TheBrimlowAudioProcessorEditor (*this);
}
