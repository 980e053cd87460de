/*
 * Picks the frame of a film strip that matches a slider's value and draws it at the slider's size.
 * Frames are scaled once and kept in one tall image, with a flag for each telling whether it has
 * been made; a change of size throws them all away.
 */
#include "widgets/FilmStrip.h"

#include "widgets/ImageResampling.h"

namespace brimlow::filmstrip
{
juce::Rectangle<int> frameSize (const juce::Image& strip, int numFrames, bool isHorizontalStrip)
{
    // Also keeps the divisions below from dividing by zero.
    if (! strip.isValid() || numFrames <= 0)
        return {};

    if (isHorizontalStrip)
        return { strip.getWidth() / numFrames, strip.getHeight() };

    return { strip.getWidth(), strip.getHeight() / numFrames };
}

int frameIndex (int numFrames, float proportion)
{
    // With 128 frames, 0.5 gives 63.5 and so frame 63, and 0.999 still gives 126.
    const auto index = (int) ((float) (numFrames - 1) * proportion); // truncated, not rounded
    return juce::jlimit (0, juce::jmax (0, numFrames - 1), index);
}

SizedFrames::SizedFrames (const juce::Image& stripToUse, int framesInStrip, bool horizontal)
    : strip (stripToUse),
      numFrames (framesInStrip),
      isHorizontalStrip (horizontal),
      frameWidth (frameSize (stripToUse, framesInStrip, horizontal).getWidth()),
      frameHeight (frameSize (stripToUse, framesInStrip, horizontal).getHeight())
{
}

void SizedFrames::paintFrame (juce::Graphics& g, juce::Slider& slider)
{
    const auto width = slider.getWidth(), height = slider.getHeight();
    // A positive frame size implies a positive numFrames, so the index below always lies within
    // made.
    if (! strip.isValid() || frameWidth <= 0 || frameHeight <= 0 || width <= 0 || height <= 0)
        return;

    // True on the first paint too, as frames starts out as a null image of width 0.
    if (frames.getWidth() != width || frames.getHeight() != height * numFrames)
    {
        frames = juce::Image (juce::Image::ARGB, width, height * numFrames, true);
        made.assign ((size_t) numFrames, false);
    }

    const auto proportion = (float) slider.valueToProportionOfLength (slider.getValue());
    const auto index = frameIndex (numFrames, proportion);
    if (! made[(size_t) index])
    {
        // The source follows the strip's direction, but the copy is always stacked downwards: at
        // 40 pixels high, frame 3 lands at y = 120.
        const juce::Rectangle<int> source (isHorizontalStrip ? index * frameWidth : 0, isHorizontalStrip ? 0 : index * frameHeight,
                                           frameWidth, frameHeight);
        juce::Graphics framesGraphics (frames);
        framesGraphics.drawImageAt (resampled (strip, source, width, height), 0, index * height);
        made[(size_t) index] = true;
    }

    g.drawImage (frames, 0, 0, width, height, 0, index * height, width, height);
}
} // namespace brimlow::filmstrip
