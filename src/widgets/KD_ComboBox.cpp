/*
 * A combo box that leaves all keys to its parents and has its label rebuilt after a change of
 * name.
 */
#include "widgets/KD_ComboBox.h"

namespace velmora
{
KD_ComboBox::KD_ComboBox (const juce::String& componentName)
    : juce::ComboBox (componentName)
{
}

bool KD_ComboBox::keyPressed (const juce::KeyPress&)
{
    return false;
}

void KD_ComboBox::setName (const juce::String& newName)
{
    if (newName == getName())
        return;

    juce::ComboBox::setName (newName);
    lookAndFeelChanged();
}
} // namespace velmora
