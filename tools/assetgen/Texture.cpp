// The dark window background: pebbled black covering (like amplifier cloth-backed vinyl), lit
// from the top left, with a soft vignette around the area the pedal sits on.
#include "Artwork.h"
#include "Drawing.h"

#include <algorithm>
#include <cmath>

namespace assetgen
{
namespace
{
struct Pebble
{
    float dx, dy;       // from the nearest feature point to the pixel
    float tint;         // 0 … 1, per pebble
    float nearest;      // distance to the nearest feature point
    float second;       // distance to the second nearest
};

Pebble pebbleAt (float x, float y, float cell, std::uint32_t seed)
{
    const int cx = static_cast<int> (std::floor (x / cell));
    const int cy = static_cast<int> (std::floor (y / cell));
    Pebble p { 0.0f, 0.0f, 0.0f, 1.0e9f, 1.0e9f };

    for (int j = cy - 1; j <= cy + 1; ++j)
    {
        for (int i = cx - 1; i <= cx + 1; ++i)
        {
            const auto ui = static_cast<std::uint32_t> (i + 4096), uj = static_cast<std::uint32_t> (j + 4096);
            const float fx = (static_cast<float> (i) + 0.1f + 0.8f * hashUnit (ui, uj, seed)) * cell;
            const float fy = (static_cast<float> (j) + 0.1f + 0.8f * hashUnit (ui, uj, seed + 1)) * cell;
            const float dx = x - fx, dy = y - fy;
            const float d = std::sqrt (dx * dx + dy * dy);

            if (d < p.nearest)
            {
                p.second = p.nearest;
                p.nearest = d;
                p.dx = dx;
                p.dy = dy;
                p.tint = hashUnit (ui, uj, seed + 2);
            }
            else if (d < p.second)
            {
                p.second = d;
            }
        }
    }

    return p;
}
} // namespace

juce::Image drawBackgroundTexture()
{
    constexpr int width = 1400, height = 1080;
    constexpr float cell = 9.0f;
    constexpr std::uint32_t seed = 1400;

    juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    // The editor shows the texture at 0.56 from its top-left corner: the window's centre is here.
    const float focusX = 350.0f / 0.56f, focusY = 300.0f / 0.56f;
    const float lightX = -0.55f, lightY = -0.62f, lightZ = 0.56f;

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const float px = static_cast<float> (x) + 0.5f, py = static_cast<float> (y) + 0.5f;
            const auto pebble = pebbleAt (px, py, cell, seed);

            // Each pebble is a low dome around its feature point; the creases between them are dark.
            const float radius = cell * 0.85f;
            const float slope = 1.6f / (radius * radius);
            float nx = pebble.dx * slope, ny = pebble.dy * slope;
            const float nz = 1.0f;
            const float len = std::sqrt (nx * nx + ny * ny + nz * nz);
            const float lambert = (nx * lightX + ny * lightY + nz * lightZ) / len;
            const float crease = juce::jlimit (0.0f, 1.0f, (pebble.second - pebble.nearest) / 2.4f);

            const float broad = fractalNoise (px, py, 180.0f, 3, seed + 7);
            const float fx = (px - focusX) / 900.0f, fy = (py - focusY) / 760.0f;
            const float vignette = 1.0f - 0.38f * juce::jlimit (0.0f, 1.0f, fx * fx + fy * fy);

            float level = 25.0f + 11.0f * (lambert - 0.56f) + 2.2f * broad + 2.0f * (pebble.tint - 0.5f);
            level = level * (0.55f + 0.45f * crease) * vignette;
            const auto v = static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (level)));
            const auto blue = static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (level * 1.07f + 1.0f)));
            pixels.setPixelColour (x, y, juce::Colour (v, v, blue));
        }
    }

    return image;
}
} // namespace assetgen
