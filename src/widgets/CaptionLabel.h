// Caption of the small controls: a label that always paints through its own look-and-feel,
// whatever look-and-feel is set on it or its parents, in up to two lines where the box is tall
// enough for two, squeezed to fit.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class CaptionLabel : public juce::Label
{
public:
    class Look : public juce::LookAndFeel_V2
    {
    public:
        void drawLabel (juce::Graphics&, juce::Label&) override;
    };

    CaptionLabel();

    void paint (juce::Graphics&) override;

    Look labelLookAndFeel; // used for painting only, never set on the label

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaptionLabel)
};
} // namespace brimlow
