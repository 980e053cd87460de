// The flat buttons of the preset bar: no visible body except a faint highlight while pressed or
// hovered, and text (often an icon glyph) in the on/off colour, in a font the owner chooses.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class FlatButton : public juce::TextButton
{
public:
    class Look : public juce::LookAndFeel_V3
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                             bool shouldDrawButtonAsDown) override;

        juce::Font buttonFont; // replaced by the owner to choose the text font
    };

    FlatButton (juce::Colour textColourOff, juce::Colour textColourOn);
    ~FlatButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    Look buttonLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatButton)
};
} // namespace brimlow
