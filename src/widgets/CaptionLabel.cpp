#include "widgets/CaptionLabel.h"

namespace brimlow
{
void CaptionLabel::Look::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (getLabelFont (label));

        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        // A minimum scale of 0 lets the library squeeze as far as it allows.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), 2, 0.0f);

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds(), 1);
}

CaptionLabel::CaptionLabel()
    : juce::Label (juce::String(), juce::String())
{
}

void CaptionLabel::paint (juce::Graphics& g)
{
    labelLookAndFeel.drawLabel (g, *this);
}
} // namespace brimlow
