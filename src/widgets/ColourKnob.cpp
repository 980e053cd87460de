/*
 * Draws a rotary slider as a disc with a second disc growing inside it, and words its value
 * through the parameter when there is one. The timer ends a value display: each tick looks for a
 * mouse button held on the knob, and the first tick without one clears showingValue and stops the
 * timer.
 */
#include "widgets/ColourKnob.h"

namespace brimlow
{
void ColourKnob::Look::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                      float proportion, float, float, juce::Slider& slider)
{
    const auto w = (float) width, h = (float) height;

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillEllipse ((float) x, (float) y, w, h);

    const auto cx = (float) x + w * 0.5f, cy = (float) y + h * 0.5f;
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    // The diameter, not the area, follows the value: at 0.5 a 40-pixel knob gets a 20-pixel fill,
    // a quarter of the disc.
    g.fillEllipse (juce::Rectangle<float> (w * proportion, h * proportion).withCentre ({ cx, cy }));
}

//==============================================================================
ColourKnob::ColourKnob (juce::Colour backgroundColour, juce::Colour fillColour,
                            juce::AudioProcessorParameter* parameterToUse)
    : parameter (parameterToUse)
{
    knobLookAndFeel.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    knobLookAndFeel.setColour (juce::Slider::backgroundColourId, backgroundColour);
    knobLookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, fillColour);

    setSliderStyle (RotaryVerticalDrag);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    setLookAndFeel (&knobLookAndFeel);
}

ColourKnob::~ColourKnob()
{
    valueBubble.hide(); // before the look-and-feel that may draw it goes
    // knobLookAndFeel is a member and is destroyed before the Slider base, so the slider has to
    // let go of it first.
    setLookAndFeel (nullptr);
}

juce::String ColourKnob::getTextFromValue (double value)
{
    return parameter != nullptr ? parameter->getText ((float) value, 2) : juce::Slider::getTextFromValue (value);
}

bool ColourKnob::anyButtonHeldOn (const juce::Component& component)
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && source.getComponentUnderMouse() == &component)
            return true;

    return false;
}

void ColourKnob::timerCallback()
{
    if (! showingValue)
        return;

    // An empty isButtonHeldOn counts as no button held, so the display then ends at this tick.
    if (isButtonHeldOn != nullptr && isButtonHeldOn (*this))
        return; // keep holding

    showingValue = false;
    stopTimer();
}
} // namespace brimlow
