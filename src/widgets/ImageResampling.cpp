/*
 * Scales part of a picture by repeated halving, then by one resampling draw for the factor that
 * remains. The public function clips the area, makes a private ARGB copy when the halving needs
 * one, and feeds each half-size result into the next pass. After the halving the area is counted
 * in the working picture's coordinates, no longer the source's.
 */
#include "widgets/ImageResampling.h"

namespace brimlow
{
namespace
{
// Each pixel the average of the 2 x 2 block it covers (premultiplied ARGB averages exactly).
juce::Image halved (const juce::Image& source)
{
    // An odd last column or row is dropped: a width of 5 gives 2, made from source columns 0 to 3.
    const auto width = source.getWidth() / 2, height = source.getHeight() / 2;
    juce::Image result (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* row0 = in.getLinePointer (2 * y);
        const auto* row1 = in.getLinePointer (2 * y + 1);
        auto* target = out.getLinePointer (y);

        for (int x = 0; x < width; ++x)
        {
            const auto* a = row0 + 2 * x * in.pixelStride;
            const auto* b = a + in.pixelStride;
            const auto* c = row1 + 2 * x * in.pixelStride;
            const auto* d = c + in.pixelStride;
            auto* t = target + x * out.pixelStride;

            // The + 2 rounds to nearest: a sum of 7 gives 9 / 4 = 2, where 7 / 4 would give 1.
            for (int channel = 0; channel < 4; ++channel)
                t[channel] = (juce::uint8) ((a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
        }
    }
    return result;
}
} // namespace

juce::Image resampled (const juce::Image& source, juce::Rectangle<int> area, int width, int height)
{
    area = area.getIntersection (source.getBounds());
    if (! source.isValid() || area.isEmpty() || width <= 0 || height <= 0)
        return {};

    auto work = source;
    if (area.getWidth() >= 2 * width && area.getHeight() >= 2 * height)
    {
        // The halving reads four channels of the area alone: a private ARGB copy unless the
        // source is just that.
        if (source.getFormat() != juce::Image::ARGB || area != source.getBounds())
        {
            work = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
            juce::Graphics g (work);
            g.drawImageAt (source, -area.getX(), -area.getY());
        }

        // From 1000 x 800 to 200 x 150 this makes 500 x 400, then 250 x 200, and stops because 250
        // is below 400.
        while (work.getWidth() >= 2 * width && work.getHeight() >= 2 * height)
            work = halved (work);
        area = work.getBounds();
    }

    // Nothing is copied here, so the result can share its pixels with the source.
    if (area == work.getBounds() && area.getWidth() == width && area.getHeight() == height)
        return work;

    juce::Image result (juce::Image::ARGB, width, height, true);
    juce::Graphics g (result);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (work, 0, 0, width, height, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    return result;
}
} // namespace brimlow
