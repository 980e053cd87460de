#include "widgets/CaptionLabel.h"

namespace brimlow
{
void CaptionLabel::Look::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

        const auto font = getLabelFont (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        // Two lines where the box has room for them, else one squeezed line (never two lines of
        // half-height text). A minimum scale of 0 lets the library squeeze as far as it allows.
        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        const auto lines = (float) textArea.getHeight() >= 2.0f * font.getHeight() ? 2 : 1;
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), lines, 0.0f);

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
