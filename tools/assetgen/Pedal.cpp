// The pedal: a die-cast enclosure in green hammertone enamel with cream silk-screen lettering.
// Knobs, LED and footswitch are separate images; the artwork carries their scales, socket and
// footswitch plate at the positions where the editor places them.
#include "Artwork.h"
#include "Drawing.h"

#include <cmath>
#include <vector>

namespace assetgen
{
namespace
{
// Leaves 22 pixels on either side of the casting, 12 above and 19 below, where the shadow falls.
constexpr int width = 764, height = 1015;
// The icon repeats these numbers for its own casting, and the 382 used for centring below is its
// middle, 22 + 720 / 2. Moving the casting means changing those as well.
const juce::Rectangle<float> outerBounds { 22.0f, 12.0f, 720.0f, 984.0f };
constexpr float outerRadius = 58.0f;
// Taken off both the bounds and the corner radius for the flat top, 58 − 12 = 46, so the rim keeps
// the same width round the corners.
constexpr float bevel = 12.0f;

juce::Path roundedRect (juce::Rectangle<float> r, float radius)
{
    juce::Path p;
    p.addRoundedRectangle (r, radius);
    return p;
}

juce::Path circle (juce::Point<float> c, float r)
{
    juce::Path p;
    p.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    return p;
}

// Uses the same angle convention as knobAngle, clockwise from straight up, so printed ticks line
// up with the knob's pointer.
juce::Point<float> polar (juce::Point<float> c, float radius, float angle)
{
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}

// Silk-screened ink: flat colour with a faint shadow where the print stands off the enamel.
void printInk (juce::Graphics& g, const juce::Path& shape, juce::Colour colour)
{
    // The shadow goes down first and straight below, so the ink covers all but a thin lower edge
    // of it.
    drawShadow (g, shape, juce::Colours::black.withAlpha (0.45f), 3, { 0, 2 });
    g.setColour (colour);
    g.fillPath (shape);
}

// Hammered enamel: shallow dimples lit from the top left, applied to every covered pixel.
void hammertone (juce::Image& layer)
{
    // A fixed seed gives the same dimples on each run, which the byte-for-byte check depends on.
    constexpr std::uint32_t seed = 764;
    const int w = layer.getWidth(), h = layer.getHeight();
    // One sample wider than the image on every side, so that the diagonal neighbours of edge
    // pixels exist. For 764 × 1015 pixels that makes 766 × 1017 samples.
    std::vector<float> field (static_cast<size_t> ((w + 2) * (h + 2)));

    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x)
            field[static_cast<size_t> (y * (w + 2) + x)] =
                fractalNoise (static_cast<float> (x), static_cast<float> (y), 22.0f, 2, seed);

    // Takes pixel coordinates from −1 up to and including w or h; the added 1 skips the border, so
    // at (−1, −1) is the first sample.
    auto at = [&] (int x, int y) { return field[static_cast<size_t> ((y + 1) * (w + 2) + (x + 1))]; };

    juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);

            // Fully transparent pixels around the casting stay untouched.
            if (c.getAlpha() == 0)
                continue;

            // The difference across the diagonal acts as a slope and does most of the shading; the
            // small second term lets the height itself tint a little. A difference of 0.1 with a
            // centre value of 0.2 gives 0.117, which lifts a channel from 100 to 112.
            const float relief = (at (x - 1, y - 1) - at (x + 1, y + 1)) * 1.1f + at (x, y) * 0.035f;
            const float gain = juce::jlimit (0.6f, 1.4f, 1.0f + relief);
            auto scale = [gain] (juce::uint8 v) {
                // Limited before the cast because a byte would wrap: 200 at a gain of 1.4 is 280,
                // which would come out as 24 instead of full brightness.
                return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (static_cast<float> (v) * gain)));
            };
            pixels.setPixelColour (x, y, juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha()));
        }
    }
}

// Works on a layer of its own, so that the hammering changes the enamel but not the shadow beneath
// it or the lettering printed later. Rim, sides, flat top, sheen and edges are painted in that
// order, each over the last.
juce::Image drawEnclosure()
{
    auto layer = newImage (width, height);
    juce::Graphics g (layer);

    const auto outer = roundedRect (outerBounds, outerRadius);
    const auto faceBounds = outerBounds.reduced (bevel);
    const auto face = roundedRect (faceBounds, outerRadius - bevel);

    // The rounded rim of the casting: bright where it turns towards the light, dark below.
    juce::ColourGradient rim (juce::Colour (0xff5c9a73), 0.0f, outerBounds.getY(),
                              juce::Colour (0xff07170e), 0.0f, outerBounds.getBottom(), false);
    // Positions are fractions of the casting's 984 pixels of height. The bright top edge therefore
    // falls off within about 30 pixels, and the lower one darkens over the same distance.
    rim.addColour (0.03, juce::Colour (0xff3d7656));
    rim.addColour (0.60, juce::Colour (0xff1d4630));
    rim.addColour (0.97, juce::Colour (0xff0c2416));
    g.setGradientFill (rim);
    g.fillPath (outer);

    juce::ColourGradient sides (juce::Colours::white.withAlpha (0.10f), outerBounds.getX(), 0.0f,
                                juce::Colours::black.withAlpha (0.30f), outerBounds.getRight(), 0.0f, false);
    // Clear between 5% and 95% of the width, so only the outer 36 pixels on the left and right are
    // tinted.
    sides.addColour (0.05, juce::Colours::transparentWhite);
    sides.addColour (0.95, juce::Colours::transparentBlack);
    g.setGradientFill (sides);
    g.fillPath (outer);

    // The flat top.
    juce::ColourGradient top (palette::enamelLight, faceBounds.getX(), faceBounds.getY(),
                              palette::enamelDark, faceBounds.getRight(), faceBounds.getBottom(), false);
    top.addColour (0.45, palette::enamel);
    g.setGradientFill (top);
    g.fillPath (face);

    // Broad sheen of the clear coat.
    g.saveState();
    // The saved state is restored before the edge is stroked, since half of that 2 pixel line lies
    // outside the face and this clip would cut it off.
    g.reduceClipRegion (face);
    // Radial, centred in the upper left of the face and about 630 pixels in radius, so it has
    // faded out before the lower right corner.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.10f), faceBounds.getX() + 170.0f, faceBounds.getY() + 120.0f,
                                juce::Colours::white.withAlpha (0.0f), faceBounds.getX() + 620.0f, faceBounds.getY() + 560.0f, true);
    g.setGradientFill (sheen);
    g.fillPath (face);
    g.restoreState();

    // Edge between the top and the rim.
    juce::ColourGradient edge (juce::Colours::white.withAlpha (0.32f), faceBounds.getX(), faceBounds.getY(),
                               juce::Colours::black.withAlpha (0.45f), faceBounds.getRight(), faceBounds.getBottom(), false);
    edge.addColour (0.5, juce::Colours::white.withAlpha (0.04f));
    g.setGradientFill (edge);
    g.strokePath (face, juce::PathStrokeType (2.0f));

    g.setColour (juce::Colours::black.withAlpha (0.65f));
    g.strokePath (outer, juce::PathStrokeType (1.5f));

    // Comes after the gradients and outlines so that it modulates them together; paint added
    // afterwards would lie smooth on the dimples.
    hammertone (layer);
    return layer;
}

// Prints 11 ticks 30° apart between the angles of the knob's first and last frames, so the scale
// follows the real travel. The middle tick, i = 5, falls at 0°, straight up, and like the two end
// ticks is longer and thicker.
void drawKnobScale (juce::Graphics& g, juce::Point<float> c)
{
    const float start = knobAngle (0), end = knobAngle (127);

    for (int i = 0; i <= 10; ++i)
    {
        const float a = start + (end - start) * static_cast<float> (i) / 10.0f;
        const bool major = (i == 0 || i == 5 || i == 10);
        juce::Path tick;
        // Starts at radius 56, clear of the knob's skirt at 46.
        tick.startNewSubPath (polar (c, 56.0f, a));
        tick.lineTo (polar (c, major ? 67.0f : 63.0f, a));
        juce::Path stroked;
        // Turns the line into an outline, because printInk fills shapes and builds the shadow from
        // the same path.
        juce::PathStrokeType (major ? 3.4f : 2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroked, tick);
        printInk (g, stroked, palette::cream.withAlpha (0.92f));
    }
}

void drawCaption (juce::Graphics& g, const juce::String& text, juce::Point<float> knob)
{
    // The baseline is 95 pixels below the knob's centre, while the ticks reach no further than
    // about 69, so the caption stays clear of the scale.
    printInk (g, textPath (boldFont (29.0f, 0.16f), text, knob.x, knob.y + 95.0f), palette::cream);
}

void drawTitle (juce::Graphics& g)
{
    const float cx = 382.0f;

    // Panel frame: a double rule with cut corners.
    auto panel = [] (juce::Rectangle<float> r, float cut) {
        // Eight points clockwise from the top edge; each corner is replaced by a diagonal that
        // takes cut pixels off both sides.
        juce::Path p;
        p.startNewSubPath (r.getX() + cut, r.getY());
        p.lineTo (r.getRight() - cut, r.getY());
        p.lineTo (r.getRight(), r.getY() + cut);
        p.lineTo (r.getRight(), r.getBottom() - cut);
        p.lineTo (r.getRight() - cut, r.getBottom());
        p.lineTo (r.getX() + cut, r.getBottom());
        p.lineTo (r.getX(), r.getBottom() - cut);
        p.lineTo (r.getX(), r.getY() + cut);
        p.closeSubPath();
        return p;
    };

    // Spans x 78 … 686, centred on 382. The icon draws its own title panel from the same corners,
    // so the two should move together.
    const juce::Rectangle<float> frame (78.0f, 282.0f, 608.0f, 160.0f);
    juce::Path rules;
    juce::PathStrokeType (3.0f).createStrokedPath (rules, panel (frame, 18.0f));
    juce::Path inner;
    juce::PathStrokeType (1.2f).createStrokedPath (inner, panel (frame.reduced (7.0f), 13.0f));
    // Both rules become one path so that they are printed in a single pass, with one shared
    // shadow.
    rules.addPath (inner);
    printInk (g, rules, palette::cream.withAlpha (0.85f));

    printInk (g, textPath (boldFont (94.0f, 0.01f), "The Brimlow", cx, 385.0f), palette::cream);

    // Sub-title between two short rules.
    const auto sub = textPath (boldFont (22.0f, 0.40f), "BRITISH OVERDRIVE", cx, 423.0f);
    // The ornaments are placed from the measured text and so keep their distance if the wording or
    // font changes. With the text starting at x 250, the left rule would run from 180 to 232 and
    // its diamond from 233 to 243.
    const auto subBounds = sub.getBounds();
    juce::Path marks;
    marks.addRectangle (subBounds.getX() - 70.0f, 414.0f, 52.0f, 2.0f);
    marks.addRectangle (subBounds.getRight() + 18.0f, 414.0f, 52.0f, 2.0f);
    for (float x : { subBounds.getX() - 12.0f, subBounds.getRight() + 12.0f })
    {
        juce::Path diamond;
        // Two triangles share the line y 415, which is also the middle of the 2 pixel rules, so
        // diamonds and rules sit level.
        diamond.addTriangle (x - 5.0f, 415.0f, x, 410.0f, x + 5.0f, 415.0f);
        diamond.addTriangle (x - 5.0f, 415.0f, x, 420.0f, x + 5.0f, 415.0f);
        marks.addPath (diamond);
    }
    printInk (g, sub, palette::brass);
    printInk (g, marks, palette::brass);
}

// Bezel of the LED: a chrome ring around a dark hole, set into the enclosure.
void drawLedSocket (juce::Graphics& g)
{
    // Built from ever smaller discs, each painted over the middle of the last: chrome to radius
    // 19.5, bevel to 15, dark hole to 12.5. The order cannot be changed without hiding the inner
    // ones.
    const auto c = layout::ledCentre();
    const auto ring = circle (c, 19.5f);
    drawShadow (g, ring, juce::Colours::black.withAlpha (0.7f), 5, { 1, 3 });
    g.setGradientFill (chromeGradient ({ c.x - 19.5f, c.y - 19.5f, 39.0f, 39.0f }, 0.95f));
    g.fillPath (ring);

    // Inner bevel of the ring, lit opposite to its outside.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff55585c), c.x - 14.0f, c.y - 14.0f,
                                             juce::Colour (0xffe9eaec), c.x + 14.0f, c.y + 14.0f, false));
    g.fillPath (circle (c, 15.0f));
    g.setColour (juce::Colour (0xff0b0b0c));
    g.fillPath (circle (c, 12.5f));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (ring, juce::PathStrokeType (1.0f));

    // Starts from the LED's own centre, so the label moves with it; the 6.5 lowers the baseline so
    // that the capitals stand about level with the lens.
    const auto label = textPath (boldFont (18.0f, 0.25f), "ON", c.x + 46.0f, c.y + 6.5f);
    printInk (g, label, palette::cream.withAlpha (0.8f));
}

// The plate under the footswitch: a shallow pressed dish inside a printed ring.
void drawFootswitchPlate (juce::Graphics& g)
{
    const auto c = layout::footswitchCentre();
    juce::Path ring;
    // The printed ring covers radius 72.7 … 75.3 and leaves a band of bare enamel around the dish,
    // which ends at 66.
    juce::PathStrokeType (2.6f).createStrokedPath (ring, circle (c, 74.0f));
    printInk (g, ring, palette::cream.withAlpha (0.75f));

    const auto dish = circle (c, 66.0f);
    // Translucent black, strongest at the top, so the enamel's texture shows through and the upper
    // wall of the dish seems to shade it.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.42f), c.x, c.y - 66.0f,
                                             juce::Colours::black.withAlpha (0.12f), c.x, c.y + 66.0f, false));
    g.fillPath (dish);
    // Dark at the upper left and light at the lower right, the reverse of a raised edge, which
    // makes the dish look sunken.
    juce::ColourGradient lip (juce::Colours::black.withAlpha (0.55f), c.x - 50.0f, c.y - 50.0f,
                              juce::Colours::white.withAlpha (0.22f), c.x + 50.0f, c.y + 50.0f, false);
    g.setGradientFill (lip);
    g.strokePath (dish, juce::PathStrokeType (1.6f));

    // Small arrows pointing at the switch from the left and right of the ring.
    for (float side : { -1.0f, 1.0f })
    {
        juce::Path arrow;
        // The sign mirrors the triangle. Its tip is 86 pixels from the centre and its base 97, so
        // on both sides it points inwards and stays outside the ring.
        const float x = c.x + side * 86.0f;
        arrow.addTriangle (x, c.y, x + side * 11.0f, c.y - 7.0f, x + side * 11.0f, c.y + 7.0f);
        printInk (g, arrow, palette::cream.withAlpha (0.75f));
    }
}

void drawMakerMark (juce::Graphics& g)
{
    auto shapes = makeLogoShapes();
    // At 0.42 the logo is about 303 pixels wide, so half of that is taken from 382 to centre it:
    // it starts near x 230, with its top at y 862. The width is the one set in the logo's own code
    // and has to follow it.
    const auto placement = juce::AffineTransform::scale (0.42f).translated (382.0f - 722.30582f * 0.42f * 0.5f, 862.0f);
    shapes.emblem.applyTransform (placement);
    shapes.wordmark.applyTransform (placement);
    // The emblem keeps its even-odd rule through the transform, so the ring prints with its hole
    // open.
    printInk (g, shapes.emblem, palette::cream);
    printInk (g, shapes.wordmark, palette::cream);
}
} // namespace

// Stacks the finished picture: shadow, hammered enclosure, then print and fittings. Knobs, LED and
// switch are left out because they change at run time and are laid over it.
juce::Image drawPedal()
{
    auto image = newImage (width, height);
    juce::Graphics g (image);

    drawShadow (g, roundedRect (outerBounds, outerRadius), juce::Colours::black.withAlpha (0.8f), 14, { 0, 6 });
    g.drawImageAt (drawEnclosure(), 0, 0);

    // In the order of knobCentre's index, which runs from left to right.
    const juce::String captions[] = { "GAIN", "TONE", "VOLUME" };

    for (int i = 0; i < 3; ++i)
    {
        // Scale and caption take the same centre as the knob image itself, so the three stay
        // aligned when the layout changes.
        drawKnobScale (g, layout::knobCentre (i));
        drawCaption (g, captions[i], layout::knobCentre (i));
    }

    drawTitle (g);
    drawLedSocket (g);
    drawFootswitchPlate (g);
    drawMakerMark (g);
    return image;
}
} // namespace assetgen
