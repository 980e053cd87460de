// The pedal's rotary knob: a slider painted as one frame of a pre-rendered film strip, with a
// value bubble (showing the value after each change) while it is hovered, pressed, dragged or
// turned with the wheel. With Shift held, a drag or the wheel turns it a tenth as fast.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/FilmStrip.h"
#include "widgets/BubbleKnob.h"

#include <functional>
#include <memory>

namespace brimlow
{
class FilmStripKnob : public BubbleKnob
{
public:
    using KnobPopupDisplayComponent = ValueBubble::Display;

    FilmStripKnob (const juce::Image& filmStrip, juce::AudioProcessorParameter* parameter,
                   int numFrames = 128, bool isHorizontalStrip = false);
    ~FilmStripKnob() override;

    void paint (juce::Graphics&) override;
    void moved() override;
    void resized() override;


    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;

    // The bubble currently shown, if any.
    KnobPopupDisplayComponent* getBubble() const noexcept { return valueBubble.get(); }


    // What lies behind the knob at its bounds, drawn under each frame so that the knob can be
    // opaque and its repaint paints nothing behind it. Asked again after a move or resize; when
    // unset the frame is drawn alone.
    std::function<juce::Image()> pictureBehind;
    filmstrip::SizedFrames frames;

private:
    juce::Image behind; // pictureBehind's answer for the current bounds
    juce::AudioProcessorParameter* const parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripKnob)
};
} // namespace brimlow
