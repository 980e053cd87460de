#include "widgets/ScaledImage.h"

namespace brimlow
{
ScaledImage::ScaledImage()
    : juce::Component (juce::String())
{
}

void ScaledImage::paint (juce::Graphics& g)
{
    if (image.isValid() && ! g.isClipEmpty())
        g.drawImageTransformed (image, juce::AffineTransform::scale (scale));
}
} // namespace brimlow
