// Pictures brought to the size they are shown at, once, with a filter fit for shrinking: the
// software renderer's per-paint filter is bilinear and, below half size, skips source pixels
// (the artwork then looks rough at "Small" and shimmers while a knob turns).
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brimlow
{
// The area of the source scaled to width x height: halved with 2 x 2 averages while it is at
// least twice the target, then one high-quality resampling step. An invalid source, an empty
// area or an empty target gives an invalid image.
juce::Image resampled (const juce::Image& source, juce::Rectangle<int> area, int width, int height);

inline juce::Image resampled (const juce::Image& source, int width, int height)
{
    return resampled (source, source.getBounds(), width, height);
}
} // namespace brimlow
