// Film strips: pre-rendered frames of a control, stacked top to bottom (or side by side), the
// first frame showing the minimum. A value picks frame trunc((frames − 1) × proportion), so only
// the very top of the range reaches the last frame.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow::filmstrip
{
// Size of one frame; leftover rows (or columns) beyond whole frames are never shown.
juce::Rectangle<int> frameSize (const juce::Image& strip, int numFrames, bool isHorizontalStrip);

int frameIndex (int numFrames, float proportion);

// Draws the slider's current frame stretched over its whole local bounds.
void paintFrame (juce::Graphics&, juce::Slider&, const juce::Image& strip, int numFrames,
                 bool isHorizontalStrip, int frameWidth, int frameHeight);
} // namespace brimlow::filmstrip
