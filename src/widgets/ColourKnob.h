// The small vector knobs of the lower row: a dark disc that fills from the centre as the value
// rises. While its owner shows the value in the caption, the knob's timer keeps the showing flag
// up as long as a mouse button is held on it. With Shift held it turns a tenth as fast. Like the
// pedal's knobs it shows its value in a bubble when enabled (on hover, press, drag and wheel).
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/BubbleKnob.h"

#include <functional>

namespace brimlow
{
class ColourKnob : public BubbleKnob,
                     public juce::Timer // the value hold
{
public:
    class Look : public juce::LookAndFeel_V3
    {
    public:
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    };

    ColourKnob (juce::Colour backgroundColour, juce::Colour fillColour, juce::AudioProcessorParameter* parameter);
    ~ColourKnob() override;

    void timerCallback() override;

    // The parameter's own text for a value (the slider's number without a parameter).
    juce::String getTextFromValue (double) override;

    // Whether any mouse button is held down with this knob under the pointer. Replaceable for tests.
    static bool anyButtonHeldOn (const juce::Component&);
    std::function<bool (const juce::Component&)> isButtonHeldOn = anyButtonHeldOn;

    bool showingValue = false;
    Look knobLookAndFeel;
    juce::AudioProcessorParameter* const parameter;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourKnob)
};
} // namespace brimlow
