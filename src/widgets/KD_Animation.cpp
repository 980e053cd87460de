#include "widgets/KD_Animation.h"

#include "widgets/FilmStrip.h"

namespace velmora
{
KD_Animation::KD_Animation (const juce::Image& strip, int framesInStrip, bool horizontal)
    : numFrames (framesInStrip),
      isHorizontalStrip (horizontal),
      filmStrip (strip),
      frameWidth (filmstrip::frameSize (strip, framesInStrip, horizontal).getWidth()),
      frameHeight (filmstrip::frameSize (strip, framesInStrip, horizontal).getHeight())
{
    setWantsKeyboardFocus (true);
}

void KD_Animation::paint (juce::Graphics& g)
{
    filmstrip::paintFrame (g, *this, filmStrip, numFrames, isHorizontalStrip, frameWidth, frameHeight);
}

// The mouse is consumed and never reaches the slider.
void KD_Animation::mouseDown (const juce::MouseEvent&) {}
void KD_Animation::mouseDrag (const juce::MouseEvent&) {}
void KD_Animation::mouseUp (const juce::MouseEvent&) {}
void KD_Animation::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

bool KD_Animation::keyPressed (const juce::KeyPress&)
{
    return false; // the slider's arrow-key steps would move the LED; the keys go on to the parents
}
} // namespace velmora
