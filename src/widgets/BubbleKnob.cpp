/*
 * Passes each pointer event to the slider and the value bubble in a fixed order. Press and drag
 * positions go through fine first, and the bubble is told after the slider has handled the event,
 * so it reads the new value.
 */
#include "widgets/BubbleKnob.h"

namespace brimlow
{
BubbleKnob::~BubbleKnob()
{
    valueBubble.hide();
}

void BubbleKnob::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    valueBubble.pointerEntered();
}

void BubbleKnob::mouseExit (const juce::MouseEvent& e)
{
    valueBubble.pointerLeft();
    juce::Slider::mouseExit (e); // drops the slider's own value pop-up, if any
}

void BubbleKnob::mouseDown (const juce::MouseEvent& e)
{
    // Must come before any drag, which is measured from here: pressed at y = 100 and dragged to 90
    // with Shift, the slider sees 99.
    fine.start (e);
    juce::Slider::mouseDown (e);
    valueBubble.pressed();
}

void BubbleKnob::mouseDrag (const juce::MouseEvent& e)
{
    juce::Slider::mouseDrag (fine.drag (e));
    valueBubble.dragged();
}

void BubbleKnob::mouseUp (const juce::MouseEvent& e)
{
    valueBubble.released();
    juce::Slider::mouseUp (e);
}

void BubbleKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (e, FineAdjustment::wheel (e, wheel));
    valueBubble.wheelTurned();
}
} // namespace brimlow
