// The maker's mark: a ringed "V" emblem and the wordmark VELMORA, as vector paths. The same shapes
// make the SVG logo (black, for recolouring) and the small PNG of the About panel.
#include "Artwork.h"
#include "Drawing.h"

#include <cmath>

namespace assetgen
{
namespace
{
// Size of the logo's coordinate system. The SVG text below repeats both numbers in its viewBox,
// and the pedal artwork repeats the width to centre the mark; they have to change together.
constexpr float logoWidth = 722.30582f, logoHeight = 134.12806f;
} // namespace

// Builds both shapes in logo units and returns them as separate paths, because they need different
// fill rules and callers transform them separately.
LogoShapes makeLogoShapes()
{
    LogoShapes shapes;
    const juce::Point<float> c { 67.0f, logoHeight * 0.5f };

    // Emblem: a ring around a bold V.
    shapes.emblem.addEllipse (c.x - 62.0f, c.y - 62.0f, 124.0f, 124.0f);
    // Under the even-odd rule this inner circle cuts a hole and leaves a ring 9 units wide. The V
    // lies inside both circles, so it counts as a third layer and is filled again.
    shapes.emblem.addEllipse (c.x - 53.0f, c.y - 53.0f, 106.0f, 106.0f);
    shapes.emblem.startNewSubPath (c.x - 36.0f, c.y - 33.0f);
    shapes.emblem.lineTo (c.x - 15.0f, c.y - 33.0f);
    shapes.emblem.lineTo (c.x, c.y + 13.0f);
    shapes.emblem.lineTo (c.x + 15.0f, c.y - 33.0f);
    shapes.emblem.lineTo (c.x + 36.0f, c.y - 33.0f);
    shapes.emblem.lineTo (c.x + 10.0f, c.y + 36.0f);
    shapes.emblem.lineTo (c.x - 10.0f, c.y + 36.0f);
    shapes.emblem.closeSubPath();
    shapes.emblem.setUsingNonZeroWinding (false);

    // Wordmark: letter-spaced bold capitals, cap height 84 units, right of the emblem.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (boldFont (100.0f, 0.14f), "VELMORA", 0.0f, 0.0f);
    glyphs.createPath (shapes.wordmark);
    const auto bounds = shapes.wordmark.getBounds();
    const float left = 152.0f, available = logoWidth - 2.0f - left;
    // Scales to a cap height of 84 units unless the word would then exceed the 568.3 units left
    // beside the emblem; in that case the width decides. Measuring the outline makes the font size
    // above matter little.
    const float scale = juce::jmin (84.0f / bounds.getHeight(), available / bounds.getWidth());
    // The left edge and vertical middle go to the origin first, so that scaling does not shift
    // them; the last step moves the word beside the emblem, level with its centre.
    shapes.wordmark.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getCentreY())
                                        .scaled (scale)
                                        .translated (left, c.y));
    return shapes;
}

// The fill rules are written out because path data carries none: without evenodd the emblem could
// fill as a solid disc.
juce::String makeLogoSvg()
{
    const auto shapes = makeLogoShapes();
    juce::String svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"203.85075mm\" height=\"37.85392mm\""
        << " viewBox=\"0 0 722.30582 134.12806\" preserveAspectRatio=\"xMidYMid meet\">\n"
        << "  <title>Velmora</title>\n"
        << "  <path fill=\"#000000\" fill-rule=\"evenodd\" d=\"" << svgPathData (shapes.emblem) << "\"/>\n"
        << "  <path fill=\"#000000\" fill-rule=\"nonzero\" d=\"" << svgPathData (shapes.wordmark) << "\"/>\n"
        << "</svg>\n";
    return svg;
}

juce::Image drawMakerLogo()
{
    constexpr int width = 165, height = 32;
    auto image = newImage (width, height);
    juce::Graphics g (image);

    auto shapes = makeLogoShapes();
    // The smaller ratio keeps the whole logo inside. Here the width decides, 165 / 722.3 ≈ 0.228,
    // which makes it about 30.6 high and leaves roughly 0.7 pixels above and below.
    const float scale = juce::jmin (static_cast<float> (width) / logoWidth, static_cast<float> (height) / logoHeight);
    const auto fit = juce::AffineTransform::scale (scale).translated ((static_cast<float> (width) - logoWidth * scale) * 0.5f,
                                                                      (static_cast<float> (height) - logoHeight * scale) * 0.5f);
    shapes.emblem.applyTransform (fit);
    shapes.wordmark.applyTransform (fit);
    g.setColour (palette::cream);
    g.fillPath (shapes.emblem);
    g.fillPath (shapes.wordmark);
    return image;
}
} // namespace assetgen
