/*
 * A text button that uses its own look-and-feel object to draw a flat plate and centred text. The
 * constructor stores the text colours and transparent button colours in that object, and the
 * drawing code looks them up through the button, so a colour set on the button itself wins.
 */
#include "widgets/KD_TextButton.h"

namespace velmora
{
void KD_TextButton::KD_TextButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour& backgroundColour,
                                                            bool shouldDrawButtonAsHighlighted,
                                                            bool shouldDrawButtonAsDown)
{
    // A transparent button colour keeps alpha 0 whatever the factor, so an idle button shows no
    // plate.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                    .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    // Over transparent black this leaves plain white, at alpha 0.2 when pressed and 0.1 when
    // highlighted.
    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        base = base.contrasting (shouldDrawButtonAsDown ? 0.2f : 0.1f);

    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;

    if (w > 0.0f && h > 0.0f)
    {
        // The inset follows the shorter side, up to 1.5: a 100 x 30 button has h = 29, so t = 0.1
        // * 13.05, about 1.3.
        const auto t = juce::jmin (15.0f, 0.45f * juce::jmin (w, h)) * 0.1f;
        g.setColour (base);
        g.fillRect (juce::Rectangle<float> (0.5f + t * 0.5f, 0.5f + t * 0.5f, w - t, h - t));
    }
}

juce::Font KD_TextButton::KD_TextButtonLAF::getTextButtonFont (juce::TextButton&, int)
{
    return buttonFont;
}

void KD_TextButton::KD_TextButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // At 98% of the size the text sits slightly up and left: in a 100 px wide button it is centred
    // on 49.
    const juce::Rectangle<int> area (0, 0, (int) ((float) button.getWidth() * 0.98f),
                                     (int) ((float) button.getHeight() * 0.98f));
    g.drawText (button.getButtonText(), area, juce::Justification::centred, true);
}

//==============================================================================
KD_TextButton::KD_TextButton (juce::Colour textColourOff, juce::Colour textColourOn)
{
    buttonLookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    buttonLookAndFeel.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    buttonLookAndFeel.setColour (juce::TextButton::textColourOnId, textColourOn);
    buttonLookAndFeel.setColour (juce::TextButton::textColourOffId, textColourOff);
    setLookAndFeel (&buttonLookAndFeel);
}

KD_TextButton::~KD_TextButton()
{
    // Members are destroyed before the Component base, which must not be left pointing at a dead
    // look-and-feel.
    setLookAndFeel (nullptr);
}

void KD_TextButton::mouseEnter (const juce::MouseEvent&)
{
    // Entering alone shows no highlight.
}

void KD_TextButton::mouseExit (const juce::MouseEvent&)
{
    setState (buttonNormal);
}
} // namespace velmora
