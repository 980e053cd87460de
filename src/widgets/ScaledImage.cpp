/*
 * Keeps a resampled copy of its image and remakes it in paint when the picture or its rounded size
 * changes.
 */
#include "widgets/ScaledImage.h"

#include "widgets/ImageResampling.h"

namespace brimlow
{
ScaledImage::ScaledImage()
    : juce::Component (juce::String())
{
}

void ScaledImage::paint (juce::Graphics& g)
{
    if (! image.isValid() || g.isClipEmpty())
        return;

    const auto width = juce::roundToInt ((float) image.getWidth() * scale);
    const auto height = juce::roundToInt ((float) image.getHeight() * scale);
    // A 400 x 400 picture gives 200 x 200 at both 0.5 and 0.501, so the copy is kept.
    if (scaledFrom != image.getPixelData() || scaled.getWidth() != width || scaled.getHeight() != height)
    {
        scaled = resampled (image, width, height);
        scaledFrom = image.getPixelData();
    }

    g.drawImageAt (scaled, 0, 0);
}
} // namespace brimlow
