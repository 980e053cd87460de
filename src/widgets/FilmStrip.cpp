#include "widgets/FilmStrip.h"

namespace brimlow::filmstrip
{
juce::Rectangle<int> frameSize (const juce::Image& strip, int numFrames, bool isHorizontalStrip)
{
    if (! strip.isValid() || numFrames <= 0)
        return {};

    if (isHorizontalStrip)
        return { strip.getWidth() / numFrames, strip.getHeight() };

    return { strip.getWidth(), strip.getHeight() / numFrames };
}

int frameIndex (int numFrames, float proportion)
{
    const auto index = (int) ((float) (numFrames - 1) * proportion); // truncated, not rounded
    return juce::jlimit (0, juce::jmax (0, numFrames - 1), index);
}

void paintFrame (juce::Graphics& g, juce::Slider& slider, const juce::Image& strip, int numFrames,
                 bool isHorizontalStrip, int frameWidth, int frameHeight)
{
    if (! strip.isValid() || frameWidth <= 0 || frameHeight <= 0)
        return;

    const auto proportion = (float) slider.valueToProportionOfLength (slider.getValue());
    const auto index = frameIndex (numFrames, proportion);
    const int sourceX = isHorizontalStrip ? index * frameWidth : 0;
    const int sourceY = isHorizontalStrip ? 0 : index * frameHeight;

    g.drawImage (strip, 0, 0, slider.getWidth(), slider.getHeight(), sourceX, sourceY, frameWidth, frameHeight);
}
} // namespace brimlow::filmstrip
