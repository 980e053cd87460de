#include "widgets/PowerLed.h"

#include "widgets/FilmStrip.h"

namespace brimlow
{
PowerLed::PowerLed (const juce::Image& strip, int framesInStrip, bool horizontal)
    : frames (strip, framesInStrip, horizontal)
{
}

void PowerLed::paint (juce::Graphics& g)
{
    frames.paintFrame (g, *this);
}

// The mouse is consumed and never reaches the slider.
void PowerLed::mouseDown (const juce::MouseEvent&) {}
void PowerLed::mouseDrag (const juce::MouseEvent&) {}
void PowerLed::mouseUp (const juce::MouseEvent&) {}
void PowerLed::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

bool PowerLed::keyPressed (const juce::KeyPress&)
{
    return false; // the slider's arrow-key steps would move the LED; the keys go on to the parents
}
} // namespace brimlow
