// What every knob of the window does with the pointer: with Shift held a drag or a wheel notch
// turns it a tenth as fast, and it shows its value in a bubble when enabled (on hover, press, drag
// and wheel), always the value after the change. The knobs differ only in how they paint.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/FineAdjustment.h"
#include "widgets/ValueBubble.h"

namespace brimlow
{
class BubbleKnob : public juce::Slider
{
public:
    BubbleKnob() = default;
    ~BubbleKnob() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    ValueBubble valueBubble { *this }; // off until enabled

private:
    FineAdjustment fine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BubbleKnob)
};
} // namespace brimlow
