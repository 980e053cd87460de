// Fine adjustment for the knobs: with Shift held, a drag or a wheel notch moves the value a tenth
// as far. During a drag the slider follows a pointer position of its own, so pressing or letting
// go of Shift mid-drag makes no jump.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class FineAdjustment
{
public:
    static constexpr float factor = 0.1f;

    // At the press that starts a drag.
    void start (const juce::MouseEvent& e) { pointer = slider = e.position; }

    // The drag event the slider is given.
    juce::MouseEvent drag (const juce::MouseEvent& e)
    {
        const auto moved = e.position - pointer;
        pointer = e.position;
        slider += e.mods.isShiftDown() ? moved * factor : moved;
        return e.withNewPosition (slider);
    }

    // The wheel turn the slider is given.
    static juce::MouseWheelDetails wheel (const juce::MouseEvent& e, juce::MouseWheelDetails turn)
    {
        if (e.mods.isShiftDown())
        {
            turn.deltaX *= factor;
            turn.deltaY *= factor;
        }
        return turn;
    }

private:
    juce::Point<float> pointer, slider;
};
} // namespace brimlow
