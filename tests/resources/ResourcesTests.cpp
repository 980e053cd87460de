// The embedded images, SVG logo and fonts, decoded from the data compiled into the program.
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace brimlow::test
{

namespace res = brimlow::resources;

namespace
{
// One row of the decoding table. It holds the loader function itself, not an image, so nothing is
// decoded while this namespace-scope table is being built; decoding waits until a test calls
// load().
struct ImageCase
{
    const char* name;
    std::function<juce::Image()> load;
    // Size in pixels of the whole image. For a strip that means its frames stacked on top of each
    // other, not one frame.
    int width, height;
};

// The sizes are written out as numbers instead of taken from the frame constants, so a wrong
// constant cannot agree with itself. The knob strip is 128 frames of 118 rows, 15104 in total, and
// the LED strip 2 frames of 42 rows, 84 in total.
const std::vector<ImageCase> imageCases = {
    { "background texture", res::backgroundTexture, 1400, 1080 },
    { "pedal artwork", res::pedalArtwork, 764, 1015 },
    { "knob strip", res::knobStrip, 121, 128 * 118 },
    { "LED strip", res::ledStrip, 45, 2 * 42 },
    { "footswitch up", res::footswitchUp, 113, 104 },
    { "footswitch down", res::footswitchDown, 113, 104 },
    { "maker logo", res::makerLogo, 165, 32 },
};

// Holds running sums while statsOf loops and means once it returns. When no pixel counts, opaque
// is 0 and the means stay at 0.0.
struct Stats
{
    int opaque = 0;           // pixels with alpha above one half
    double luminance = 0.0;   // mean over those pixels
    double red = 0.0, green = 0.0;
};

// Averages brightness, red and green over the pixels of area that are at least half opaque. The
// area is in image pixels and is not clipped here, so the caller must pass one that lies inside
// the image.
Stats statsOf (const juce::Image& image, juce::Rectangle<int> area)
{
    Stats s;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);

            // Alpha runs from 0 to 255, so 127 is skipped and 128 counts. Soft edges and
            // transparent margins therefore do not pull the means towards their own colour.
            if (c.getAlpha() < 128)
                continue;

            ++s.opaque;
            s.luminance += c.getPerceivedBrightness();
            s.red += c.getFloatRed();
            s.green += c.getFloatGreen();
        }
    }

    // Turns the sums into means: two pixels of brightness 0.2 and 0.4 sum to 0.6 and give 0.3.
    // Without the test an area with no opaque pixel would divide zero by zero, and the resulting
    // NaN fails any comparison made with it.
    if (s.opaque > 0)
    {
        s.luminance /= s.opaque;
        s.red /= s.opaque;
        s.green /= s.opaque;
    }

    return s;
}

// Angle (degrees, clockwise from the top) of the knob's cream pointer line in one frame.
double pointerAngle (const juce::Image& strip, int frame)
{
    const juce::Image::BitmapData pixels (strip, juce::Image::BitmapData::readOnly);
    // Frames are stacked downwards, so frame n starts at row n times the frame height. With 118
    // rows a frame, frame 127 covers rows 14986 to 15103, the last ones of the strip.
    const int top = frame * res::knobFrameHeight;
    const double cx = res::knobFrameWidth * 0.5, cy = res::knobFrameHeight * 0.5;
    // Sums of the matching pixels' offsets from the frame's centre. They need no division by
    // count, because the angle depends only on the ratio of the two.
    double sx = 0.0, sy = 0.0;
    int count = 0;

    for (int y = 0; y < res::knobFrameHeight; ++y)
    {
        for (int x = 0; x < res::knobFrameWidth; ++x)
        {
            const auto c = pixels.getPixelColour (x, top + y);

            // Picks out light, slightly warm, nearly opaque pixels, which is how the pointer line
            // is told from the rest of the knob. New artwork with other bright areas would shift
            // the angle, so these limits belong to the picture.
            if (c.getAlpha() > 200 && c.getRed() > 190 && c.getGreen() > 180 && c.getBlue() > 160)
            {
                // The half moves from a pixel's corner to its middle. In a frame 121 wide the
                // centre is 60.5, so column 60 adds exactly 0 and the columns to either side
                // cancel out.
                sx += x + 0.5 - cx;
                sy += y + 0.5 - cy;
                ++count;
            }
        }
    }

    // An EXPECT and not an ASSERT, since ASSERT macros return without a value and this function
    // returns a double. With no match at all the sums stay 0 and the result is 180 degrees.
    EXPECT_GT (count, 40) << "no pointer in frame " << frame;
    // Image y grows downwards, so it is negated, and x comes first to measure clockwise from the
    // top. Sums of (-10, -10) lie up and to the left: atan2 (-10, 10) is -45 degrees. The jump
    // from 180 to -180 is at the bottom, outside the knob's travel.
    return juce::radiansToDegrees (std::atan2 (sx, -sy));
}
} // namespace

TEST (EmbeddedImages, DecodeAtTheirExactSize)
{
    for (const auto& c : imageCases)
    {
        SCOPED_TRACE (c.name);
        const auto image = c.load();
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        // Catches an image that has the right size but decoded to nothing visible, which the size
        // checks alone would accept.
        EXPECT_GT (statsOf (image, image.getBounds()).opaque, 0);
    }
}

TEST (EmbeddedImages, ComeFromTheImageCache)
{
    const auto first = res::pedalArtwork();
    const auto second = res::pedalArtwork();
    // An Image is a handle to shared pixel data, so equal pointers mean the picture was decoded
    // once. Both handles stay alive until the comparison; otherwise the second picture could land
    // at the freed address of the first and match by chance.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (EmbeddedImages, BackgroundIsOpaqueAndDark)
{
    const auto texture = res::backgroundTexture();
    EXPECT_FALSE (texture.hasAlphaChannel());
    EXPECT_LT (statsOf (texture, texture.getBounds()).luminance, 0.2);
}

TEST (EmbeddedImages, StripsSplitIntoWholeFrames)
{
    const struct
    {
        juce::Image strip;
        int frames, frameWidth, frameHeight;
    } strips[] = {
        { res::knobStrip(), res::knobFrames, res::knobFrameWidth, res::knobFrameHeight },
        { res::ledStrip(), res::ledFrames, res::ledFrameWidth, res::ledFrameHeight },
    };

    for (const auto& s : strips)
    {
        EXPECT_EQ (s.strip.getWidth(), s.frameWidth);
        // Checked separately because the division on the next line drops the remainder: 85 rows in
        // 2 frames would still give 42.
        EXPECT_EQ (s.strip.getHeight() % s.frames, 0);
        EXPECT_EQ (s.strip.getHeight() / s.frames, s.frameHeight);

        for (int i = 0; i < s.frames; ++i)
            EXPECT_GT (statsOf (s.strip, { 0, i * s.frameHeight, s.frameWidth, s.frameHeight }).opaque, 0) << "frame " << i;
    }
}

// The travel is 300 degrees over 127 steps, about 2.4 degrees a frame if even. Frame 63 is then at
// about -1.2 degrees, well inside the 6 degrees allowed around the top.
TEST (EmbeddedImages, KnobPointerSweepsFromMinimumAtTheTop)
{
    const auto strip = res::knobStrip();
    EXPECT_NEAR (pointerAngle (strip, 0), -150.0, 6.0);
    EXPECT_NEAR (pointerAngle (strip, 127), 150.0, 6.0);
    EXPECT_NEAR (pointerAngle (strip, 63), 0.0, 6.0);

    double previous = -180.0;
    // Samples the 15 frames 0, 9, 18 up to 126, about 21 degrees apart, so that a swapped or
    // reversed frame between the fixed points shows up. The start value of -180 lies below the
    // first angle of about -150.
    for (int frame = 0; frame < res::knobFrames; frame += 9)
    {
        const double angle = pointerAngle (strip, frame);
        EXPECT_GT (angle, previous) << "frame " << frame;
        previous = angle;
    }
}

TEST (EmbeddedImages, LedOffAboveOn)
{
    const auto strip = res::ledStrip();
    // A rectangle inside one 45 by 42 frame that leaves out its border. Moved down by one frame
    // height, rows 11 to 30 become rows 53 to 72, the same place in the second frame.
    const juce::Rectangle<int> lens (12, 11, 21, 20);
    const auto off = statsOf (strip, lens);
    const auto on = statsOf (strip, lens.translated (0, res::ledFrameHeight));
    EXPECT_GT (on.luminance, off.luminance + 0.25);
    EXPECT_GT (on.red, on.green);
}

TEST (EmbeddedImages, PressedFootswitchIsDarker)
{
    const auto up = res::footswitchUp(), down = res::footswitchDown();
    EXPECT_LT (statsOf (down, down.getBounds()).luminance, statsOf (up, up.getBounds()).luminance - 0.03);
}

// The parts are drawn over the artwork at these design bounds; the artwork sits at (159, 47) at
// half size, so under each part there must be enclosure, not transparent margin.
TEST (EmbeddedImages, ArtworkIsSolidUnderEveryPart)
{
    const auto pedal = res::pedalArtwork();
    const struct
    {
        const char* part;
        juce::Rectangle<int> design;
    } parts[] = {
        { "gain", { 216, 95, 60, 59 } }, { "tone", { 322, 95, 60, 59 } }, { "volume", { 433, 95, 60, 59 } },
        { "LED", { 339, 284, 22, 21 } }, { "footswitch", { 319, 349, 56, 52 } },
    };

    for (const auto& p : parts)
    {
        // Undoes the placement of the artwork: subtract its origin, then double because it is
        // drawn at half size. The gain knob at (216, 95), 60 by 59, becomes (114, 96), 120 by 118.
        const juce::Rectangle<int> area ((p.design.getX() - 159) * 2, (p.design.getY() - 47) * 2,
                                         p.design.getWidth() * 2, p.design.getHeight() * 2);
        // Must come before statsOf, which reads the area without clipping it to the image.
        ASSERT_TRUE (pedal.getBounds().contains (area)) << p.part;
        EXPECT_EQ (statsOf (pedal, area).opaque, area.getWidth() * area.getHeight()) << p.part;
    }
}

TEST (LogoSvg, HasTheDocumentSizeAndViewBox)
{
    // The size is passed along with the pointer, so the text does not depend on a terminating zero
    // after the embedded data.
    const auto xml = juce::parseXML (juce::String::fromUTF8 (res::logoSvgData(), res::logoSvgSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("svg"));
    EXPECT_EQ (xml->getStringAttribute ("width"), "203.85075mm");
    EXPECT_EQ (xml->getStringAttribute ("height"), "37.85392mm");
    // Width and height have the same ratio to the millimetre sizes above, about 3.543 units per
    // millimetre, so the drawing is scaled without distortion. A change to one of these values
    // needs the matching change in the other two attributes.
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 722.30582 134.12806");

    // Lettering is outlines only, every fill black.
    int paths = 0;
    // Walks the element tree depth first. It is a std::function because the lambda calls itself by
    // name, which a lambda stored with auto could not do.
    std::function<void (const juce::XmlElement&)> visit = [&] (const juce::XmlElement& e) {
        EXPECT_FALSE (e.hasTagName ("text"));
        if (e.hasTagName ("path"))
        {
            ++paths;
            EXPECT_EQ (e.getStringAttribute ("fill"), "#000000");
        }
        for (auto* child : e.getChildIterator())
            visit (*child);
    };
    visit (*xml);
    // Without this a document with no path would pass, as the checks inside visit would have
    // nothing to fail on.
    EXPECT_GT (paths, 0);
}

TEST (LogoSvg, ParsesAndRecoloursToTheTextColour)
{
    auto logo = res::createLogoDrawable();
    ASSERT_NE (logo, nullptr);
    // replaceColour returns whether it found the colour. The first call must find black; the
    // second must not, which shows that one pass reached all of it.
    EXPECT_TRUE (logo->replaceColour (juce::Colours::black, juce::Colour (0xfff0e9de)));
    EXPECT_FALSE (logo->replaceColour (juce::Colours::black, juce::Colour (0xfff0e9de))) << "black left after recolouring";

    // The document is 203.85 mm wide at 96 dpi; the editor draws it at 0.12: about 92 × 17 pixels.
    const auto bounds = logo->getDrawableBounds().transformedBy (juce::AffineTransform::scale (0.12f));
    // 203.85 mm by 37.85 mm at 96 dpi is about 770.5 by 143.1 pixels, and 0.12 of that is 92.45 by
    // 17.17. The upper limits sit just above these; the lower ones leave room for lettering that
    // stops short of the document's edge.
    EXPECT_GE (bounds.getX(), 0.0f);
    EXPECT_GE (bounds.getY(), 0.0f);
    EXPECT_GT (bounds.getRight(), 88.0f);
    EXPECT_LE (bounds.getRight(), 92.6f);
    EXPECT_GT (bounds.getBottom(), 15.0f);
    EXPECT_LE (bounds.getBottom(), 17.2f);
}

TEST (EmbeddedFonts, IconFontHasEveryGlyphTheEditorUses)
{
    const auto icons = res::iconTypeface();
    ASSERT_NE (icons, nullptr);

    // A character the icon font lacks comes back as its empty "missing" glyph.
    juce::Path missing;
    icons->getOutlineForGlyph ('A', missing);

    std::vector<juce::Path> outlines;
    for (auto code : { res::icons::caretLeft, res::icons::caretRight, res::icons::floppy, res::icons::cross,
                       res::icons::shuffle, res::icons::rotate, res::icons::bell })
    {
        SCOPED_TRACE (juce::String::toHexString (static_cast<int> (code)).toStdString());
        juce::Path outline;
        EXPECT_TRUE (icons->getOutlineForGlyph (static_cast<int> (code), outline));
        EXPECT_FALSE (outline.isEmpty());
        EXPECT_FALSE (outline == missing);

        // Compares the new outline with those before it, 21 pairs for the seven icons, so two
        // codes that draw the same picture are noticed.
        for (const auto& other : outlines)
            EXPECT_FALSE (outline == other);

        outlines.push_back (outline);
    }
}

TEST (EmbeddedFonts, TextFacesLoadOnceAsRegularAndBold)
{
    const auto regular = res::regularTypeface();
    const auto bold = res::boldTypeface();
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    EXPECT_EQ (regular.get(), res::regularTypeface().get());
    EXPECT_EQ (bold.get(), res::boldTypeface().get());
    EXPECT_EQ (res::iconTypeface().get(), res::iconTypeface().get());

    EXPECT_EQ (regular->getName(), bold->getName());
    EXPECT_EQ (regular->getStyle(), "Regular");
    EXPECT_EQ (bold->getStyle(), "Bold");

    // Both draw the captions, and bold is heavier.
    juce::Path regularText, boldText;
    // Each pair carries a pointer to its path, so the copy made by the loop still fills
    // regularText and boldText outside it.
    for (auto [font, path] : { std::pair { res::regularFont (12.0f), &regularText }, std::pair { res::boldFont (12.0f), &boldText } })
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, "GAIN TONE VOLUME HQ", 0.0f, 0.0f);
        glyphs.createPath (*path);
    }
    EXPECT_FALSE (regularText.isEmpty());
    EXPECT_GT (boldText.getBounds().getWidth(), regularText.getBounds().getWidth());
}

} // namespace brimlow::test
