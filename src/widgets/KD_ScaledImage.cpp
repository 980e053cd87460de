/*
 * Draws its image through a scaling transform at each paint, or nothing while the image is
 * invalid.
 */
#include "widgets/KD_ScaledImage.h"

namespace velmora
{
KD_ScaledImage::KD_ScaledImage()
    : juce::Component (juce::String())
{
}

void KD_ScaledImage::paint (juce::Graphics& g)
{
    if (image.isValid() && ! g.isClipEmpty())
        g.drawImageTransformed (image, juce::AffineTransform::scale (scale));
}
} // namespace velmora
