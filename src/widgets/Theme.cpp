/*
 * Applies the shared palette at two levels: makeTransparent sets colours on one combo box, where
 * they override its look-and-feel, while colourMenusAndBubbles sets them on a look-and-feel as
 * defaults for the components that use it.
 */
#include "widgets/Theme.h"

namespace brimlow::theme
{
void makeTransparent (juce::ComboBox& box, juce::Colour arrow)
{
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::buttonColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::arrowColourId, arrow);
    box.setColour (juce::ComboBox::textColourId, cream);
}

void colourMenusAndBubbles (juce::LookAndFeel& look)
{
    // The highlighted row reverses the normal pair, with panel-coloured text on cream, so both
    // pairs must change together.
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, cream);
    look.setColour (juce::PopupMenu::highlightedTextColourId, translucentPanel);
    look.setColour (juce::PopupMenu::backgroundColourId, translucentPanel);
    look.setColour (juce::PopupMenu::textColourId, cream);
    look.setColour (juce::BubbleComponent::backgroundColourId, translucentPanel);
    look.setColour (juce::BubbleComponent::outlineColourId, translucentCream);
    look.setColour (juce::TooltipWindow::textColourId, translucentCream);
}
} // namespace brimlow::theme
