// The footswitch: an image button that swallows the mouse wheel and always returns to its normal
// image when the pointer leaves it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class Footswitch : public juce::ImageButton
{
public:
    Footswitch();

    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Footswitch)
};
} // namespace brimlow
