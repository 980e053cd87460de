/*
 * Paints a text button through its own look-and-feel, which the constructor fills with transparent
 * body colours and the two text colours. The body therefore shows only when the button's state
 * asks for a highlight, and the mouse handlers replace the base class's so that entering alone
 * does not set that state.
 */
#include "widgets/FlatButton.h"

namespace brimlow
{
void FlatButton::Look::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour& backgroundColour,
                                                            bool shouldDrawButtonAsHighlighted,
                                                            bool shouldDrawButtonAsDown)
{
    // Multiplying the alpha leaves a transparent colour transparent, so a button at rest shows
    // nothing. The contrasting step below is what adds a faint tint, stronger when pressed than
    // when highlighted.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                    .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        base = base.contrasting (shouldDrawButtonAsDown ? 0.2f : 0.1f);

    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;

    if (w > 0.0f && h > 0.0f)
    {
        // The inset grows with the shorter side up to a limit: a button of 81 x 21 gives w = 80, h
        // = 20 and t = 0.9, so the fill starts 0.95 in from each edge.
        const auto t = juce::jmin (15.0f, 0.45f * juce::jmin (w, h)) * 0.1f;
        g.setColour (base);
        g.fillRect (juce::Rectangle<float> (0.5f + t * 0.5f, 0.5f + t * 0.5f, w - t, h - t));
    }
}

juce::Font FlatButton::Look::getTextButtonFont (juce::TextButton&, int)
{
    return buttonFont;
}

void FlatButton::Look::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // Measured from the top left and truncated, so 100 x 30 gives 98 x 29 and the text is centred
    // in that slightly smaller box. Text too long for it ends in an ellipsis.
    const juce::Rectangle<int> area (0, 0, (int) ((float) button.getWidth() * 0.98f),
                                     (int) ((float) button.getHeight() * 0.98f));
    g.drawText (button.getButtonText(), area, juce::Justification::centred, true);
}

//==============================================================================
FlatButton::FlatButton (juce::Colour textColourOff, juce::Colour textColourOn)
{
    buttonLookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    buttonLookAndFeel.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    buttonLookAndFeel.setColour (juce::TextButton::textColourOnId, textColourOn);
    buttonLookAndFeel.setColour (juce::TextButton::textColourOffId, textColourOff);
    setLookAndFeel (&buttonLookAndFeel);
}

FlatButton::~FlatButton()
{
    // The look-and-feel is a member and goes before the button base does, so it is detached first.
    setLookAndFeel (nullptr);
}

void FlatButton::mouseEnter (const juce::MouseEvent&)
{
    // Entering alone shows no highlight.
}

void FlatButton::mouseExit (const juce::MouseEvent&)
{
    // The base mouseExit is not called, so this is what clears a highlight left by a press.
    setState (buttonNormal);
}
} // namespace brimlow
