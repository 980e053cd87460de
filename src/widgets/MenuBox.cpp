/*
 * A combo box deaf to keys; renaming stores the name before lookAndFeelChanged builds a new label
 * from it.
 */
#include "widgets/MenuBox.h"

namespace brimlow
{
MenuBox::MenuBox (const juce::String& componentName)
    : juce::ComboBox (componentName)
{
}

bool MenuBox::keyPressed (const juce::KeyPress&)
{
    return false;
}

void MenuBox::setName (const juce::String& newName)
{
    if (newName == getName())
        return;

    juce::ComboBox::setName (newName);
    lookAndFeelChanged();
}
} // namespace brimlow
