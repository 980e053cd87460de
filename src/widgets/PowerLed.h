// A film-strip display driven only by its value (the power LED): neither the mouse nor the keys
// change it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/FilmStrip.h"

namespace brimlow
{
class PowerLed : public juce::Slider
{
public:
    PowerLed (const juce::Image& filmStrip, int numFrames, bool isHorizontalStrip = false);

    void paint (juce::Graphics&) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override; // nor the keyboard

    filmstrip::SizedFrames frames;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerLed)
};
} // namespace brimlow
