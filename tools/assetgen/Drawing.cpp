/*
 * Supplies drawing helpers for the artwork: repeatable noise, part positions, fonts, SVG path
 * text, PNG writing and metal shading. The noise is built in layers: hash feeds hashUnit,
 * valueNoise blends four such values, and fractalNoise sums several valueNoise passes. It depends
 * only on position and seed, so the same call gives the same result on every run. The only state
 * kept between calls is the typeface that each font function loads on first use.
 */
#include "Drawing.h"

#include <BrimlowFontData.h>

#include <cmath>

namespace assetgen
{
std::uint32_t hash (std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    // The products wrap modulo 2^32, as unsigned arithmetic does. If x, y and seed are all 0 the
    // result is 0, since each step leaves 0 unchanged.
    std::uint32_t h = seed * 0x9e3779b9u ^ x * 0x85ebca6bu ^ y * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float hashUnit (std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216 and 1 is never
    // reached.
    return static_cast<float> (hash (x, y, seed) >> 8) / static_cast<float> (1u << 24);
}

float valueNoise (float x, float y, float cellSize, std::uint32_t seed)
{
    const float gx = x / cellSize, gy = y / cellSize;
    // Unlike a plain cast, floor keeps cells the same size across 0: x = -5 with cellSize 10 gives
    // cell -1 and tx = 0.5.
    const float fx = std::floor (gx), fy = std::floor (gy);
    const auto ix = static_cast<std::uint32_t> (static_cast<std::int32_t> (fx) + 4096);
    const auto iy = static_cast<std::uint32_t> (static_cast<std::int32_t> (fy) + 4096);
    const float tx = gx - fx, ty = gy - fy;
    // These weights have zero slope at both ends, which avoids creases along the cell edges.
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);

    const float a = hashUnit (ix, iy, seed), b = hashUnit (ix + 1, iy, seed);
    const float c = hashUnit (ix, iy + 1, seed), d = hashUnit (ix + 1, iy + 1, seed);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return (top + (bottom - top) * sy) * 2.0f - 1.0f;
}

// Each octave halves the cell size and the strength and takes its own seed. Dividing by the summed
// weights (1.75 for three octaves) keeps the result between -1 and 1; octaves must be at least 1,
// or this becomes 0 / 0.
float fractalNoise (float x, float y, float cellSize, int octaves, std::uint32_t seed)
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;

    for (int i = 0; i < octaves; ++i)
    {
        sum += amplitude * valueNoise (x, y, cellSize, seed + static_cast<std::uint32_t> (i) * 101u);
        norm += amplitude;
        amplitude *= 0.5f;
        cellSize *= 0.5f;
    }

    return sum / norm;
}

namespace layout
{
juce::Point<float> knobCentre (int index)
{
    return { knobLeft[index] + 121.0f * 0.5f, knobTop + 118.0f * 0.5f };
}

juce::Point<float> ledCentre()
{
    // Only the corner is converted; 45 × 42 is one LED frame, half the strip's height, already in
    // artwork pixels.
    return { toArtworkX (339.0f) + 45.0f * 0.5f, toArtworkY (284.0f) + 42.0f * 0.5f };
}

juce::Point<float> footswitchCentre()
{
    return { toArtworkX (319.0f) + 113.0f * 0.5f, toArtworkY (349.0f) + 104.0f * 0.5f };
}
} // namespace layout

juce::Path textPath (const juce::Font& font, const juce::String& text, float centreX, float baselineY)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, baselineY);
    juce::Path path;
    glyphs.createPath (path);
    // Centres the visible outline instead of the advance widths, and leaves the baseline where it
    // is.
    const auto bounds = path.getBounds();
    path.applyTransform (juce::AffineTransform::translation (centreX - bounds.getCentreX(), 0.0f));
    return path;
}

namespace
{
juce::Typeface::Ptr typeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}
} // namespace

juce::Font regularFont (float height, float extraKerning)
{
    static const auto face = typeface (BrimlowFontData::CabinRegular_otf, BrimlowFontData::CabinRegular_otfSize);
    return juce::Font (face).withHeight (height).withExtraKerningFactor (extraKerning);
}

juce::Font boldFont (float height, float extraKerning)
{
    static const auto face = typeface (BrimlowFontData::CabinBold_otf, BrimlowFontData::CabinBold_otfSize);
    return juce::Font (face).withHeight (height).withExtraKerningFactor (extraKerning);
}

juce::Font iconFont (float height)
{
    static const auto face = typeface (BrimlowFontData::fontawesomewebfont_ttf, BrimlowFontData::fontawesomewebfont_ttfSize);
    return juce::Font (face).withHeight (height);
}

namespace
{
juce::String number (float v)
{
    // Without this a tiny negative value would come out as -0.
    if (std::abs (v) < 0.0005f)
        return "0";

    auto text = juce::String (v, 3);

    // Turns 12.500 into 12.5 and 100.000 into 100; the test for a point protects the zeros of 100
    // itself.
    while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
        text = text.dropLastCharacters (1);

    return text;
}

} // namespace

// Coordinates are absolute, with control points before the end point. The string carries no fill
// rule, so an even-odd path needs it set on the SVG element.
juce::String svgPathData (const juce::Path& path)
{
    juce::StringArray parts;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                parts.add ("M" + number (it.x1) + " " + number (it.y1));
                break;
            case juce::Path::Iterator::lineTo:
                parts.add ("L" + number (it.x1) + " " + number (it.y1));
                break;
            case juce::Path::Iterator::quadraticTo:
                parts.add ("Q" + number (it.x1) + " " + number (it.y1) + " " + number (it.x2) + " " + number (it.y2));
                break;
            case juce::Path::Iterator::cubicTo:
                parts.add ("C" + number (it.x1) + " " + number (it.y1) + " " + number (it.x2) + " " + number (it.y2) + " "
                           + number (it.x3) + " " + number (it.y3));
                break;
            case juce::Path::Iterator::closePath:
                parts.add ("Z");
                break;
        }
    }

    return parts.joinIntoString (" ");
}
juce::Image newImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so the old one has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    // The flush comes before the status check so that a failed write of buffered bytes is reported
    // too.
    return png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
}

// Paints the shadow alone; the shape itself is left to the caller, who draws it afterwards to have
// it on top.
void drawShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
}

juce::ColourGradient chromeGradient (juce::Rectangle<float> area, float brightness)
{
    auto shade = [brightness] (std::uint32_t argb) { return juce::Colour (argb).withMultipliedBrightness (brightness); };
    // Runs from corner to corner; the quick change from dark at 0.46 to light at 0.56 looks like a
    // reflection in metal.
    juce::ColourGradient gradient (shade (0xfff7f7f5), area.getTopLeft(), shade (0xff4a4c50), area.getBottomRight(), false);
    gradient.addColour (0.30, shade (0xffc9cacd));
    gradient.addColour (0.46, shade (0xff808387));
    gradient.addColour (0.56, shade (0xffe4e5e7));
    gradient.addColour (0.80, shade (0xff8c8e92));
    return gradient;
}
} // namespace assetgen
