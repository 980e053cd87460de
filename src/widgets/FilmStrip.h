// Film strips: pre-rendered frames of a control, stacked top to bottom (or side by side), the
// first frame showing the minimum. A value picks frame trunc((frames − 1) × proportion), so only
// the very top of the range reaches the last frame.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace brimlow::filmstrip
{
// Size of one frame; leftover rows (or columns) beyond whole frames are never shown.
juce::Rectangle<int> frameSize (const juce::Image& strip, int numFrames, bool isHorizontalStrip);

int frameIndex (int numFrames, float proportion);

// A strip and its frames at the size they are shown, each made the first time it is shown at that
// size with a filter fit for shrinking; a paint then copies one frame.
class SizedFrames
{
public:
    SizedFrames (const juce::Image& strip, int numFrames, bool isHorizontalStrip);

    // Draws the slider's current frame over its whole local bounds.
    void paintFrame (juce::Graphics&, juce::Slider&);

    const juce::Image strip;
    const int numFrames;
    const bool isHorizontalStrip;
    const int frameWidth, frameHeight; // of the strip's own frames

private:
    juce::Image frames;     // stacked top to bottom, each the slider's size
    std::vector<bool> made; // by frame: already in frames
};
} // namespace brimlow::filmstrip
