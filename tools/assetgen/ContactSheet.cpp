// Contact sheet: the pedal assembled as the editor shows it at 700 × 600, then every asset at 1:1.
#include "Artwork.h"
#include "Drawing.h"

namespace assetgen
{
namespace
{
// Spacing in pixels: margin runs round the sheet, gap separates neighbours, and labelHeight is the
// strip kept free above a picture for its caption.
constexpr int margin = 40, gap = 40, labelHeight = 34;
const juce::Colour sheetColour { 0xff2b2c2e };

void label (juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour (palette::cream.withAlpha (0.85f));
    g.setFont (regularFont (19.0f));
    g.drawText (text, x, y, 1400, labelHeight, juce::Justification::centredLeft, false);
}

// Frames are stacked vertically, so the strip's height must be a multiple of frames and index must
// stay between 0 and frames - 1. For the knobs 15104 / 128 gives h = 118, so frame 2 starts at y =
// 236.
juce::Rectangle<int> frameOf (const juce::Image& strip, int frames, int index)
{
    const int h = strip.getHeight() / frames;
    return { 0, index * h, strip.getWidth(), h };
}

// Stretches the frame to fill dest without keeping its proportions: a 45 × 42 LED frame put into
// 22 × 21 is squeezed slightly more across than down.
void drawFrame (juce::Graphics& g, const juce::Image& strip, int frames, int index, juce::Rectangle<int> dest)
{
    const auto src = frameOf (strip, frames, index);
    g.drawImage (strip, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(),
                 src.getX(), src.getY(), src.getWidth(), src.getHeight());
}

struct EditorState
{
    float knob;       // 0 … 1
    bool ledOn, footDown;
};

// The editor's window at its design size: texture at 0.56, logo, artwork at 0.5 and the parts at
// their layout bounds; the top bar and bottom strip are sketched with the embedded fonts.
void drawEditor (juce::Graphics& g, juce::Point<int> origin, const EditorState& state, const juce::Image& background,
                 const juce::Image& pedal, const juce::Image& knobs, const juce::Image& led, const juce::Image& footUp,
                 const juce::Image& footDown, const juce::String& logoSvg)
{
    g.saveState();
    // From here on coordinates are those of the editor window. The clip is needed because the
    // texture, 1400 × 1080 at 0.56, covers 784 × 604.8 and would spill past the 700 × 600 view.
    g.setOrigin (origin);
    g.reduceClipRegion (0, 0, 700, 600);
    g.fillAll (palette::window);
    g.drawImageTransformed (background, juce::AffineTransform::scale (0.56f));

    // Parsed afresh for each view, so the recolouring touches this copy alone. If parsing fails
    // the pointer is null and the view has no logo.
    if (auto logo = juce::Drawable::createFromImageData (logoSvg.toRawUTF8(), logoSvg.getNumBytesAsUTF8()))
    {
        logo->replaceColour (juce::Colours::black, palette::cream);
        logo->draw (g, 1.0f, juce::AffineTransform::scale (0.12f).translated (10.0f, 10.0f));
    }

    // At half size the pedal is 382 wide, so it spans 159 to 541 and sits centred in the 700-pixel
    // window.
    g.drawImageTransformed (pedal, juce::AffineTransform::scale (0.5f).translated (159.0f, 47.0f));

    // The cast drops the fraction: 0 gives frame 0, 0.5 gives 63 (from 63.5) and 1 gives 127, the
    // last frame.
    const int knobFrame = static_cast<int> (127.0f * state.knob);
    for (int x : { 216, 322, 433 })
        drawFrame (g, knobs, 128, knobFrame, { x, 95, 60, 59 });

    drawFrame (g, led, 2, state.ledOn ? 1 : 0, { 339, 284, 22, 21 });
    // Unlike drawFrame, this keeps the proportions: 113 × 104 fitted into 56 × 52 is limited by
    // its width and comes out about 51.5 high.
    g.drawImageWithin (state.footDown ? footDown : footUp, 319, 349, 56, 52, juce::RectanglePlacement::centred);

    // Sketch of the top bar and the bottom strip.
    g.setColour (palette::cream);
    // Each glyph gets a 27-pixel cell; those at 210 and 462 touch the ends of the name field,
    // which runs from 237 to 462.
    const struct { int x; juce::juce_wchar glyph; float size; } icons[] = {
        { 210, 0xf0d9, 18.0f }, { 462, 0xf0da, 18.0f }, { 489, 0xf0c7, 14.0f },
        { 516, 0xf00d, 14.0f }, { 183, 0xf01e, 12.0f }, { 156, 0xf074, 12.0f },
    };
    for (const auto& icon : icons)
    {
        g.setFont (iconFont (icon.size));
        g.drawText (juce::String::charToString (icon.glyph), icon.x, 6, 27, 27, juce::Justification::centred, false);
    }
    g.setFont (iconFont (12.0f));
    g.drawText (juce::String::charToString (0xf0a2), 533, 0, 40, 40, juce::Justification::centred, false);
    g.setFont (boldFont (12.0f));
    g.drawText ("HQ", 129, 5, 27, 27, juce::Justification::centred, false);
    g.setFont (regularFont (15.0f));
    g.drawText ("00 - INIT", 237, 6, 225, 27, juce::Justification::centred, false);
    g.setFont (regularFont (10.0f));
    g.drawText ("v1.0.1", 226, 25, 248, 27, juce::Justification::centred, false);

    g.setFont (regularFont (12.0f, 0.1f));
    const struct { int x; const char* text; } captions[] = { { 212, "TYPE" }, { 267, "GATE" }, { 322, "IN" }, { 377, "OUT" }, { 432, "MIX" } };
    for (const auto& caption : captions)
        g.drawText (caption.text, caption.x, 558, 55, 12, juce::Justification::centred, false);
    for (int x : { 285, 340, 395, 450 })
    {
        g.setColour (juce::Colour (0xccaba69e));
        // The 2-pixel stroke straddles the outline, so a 15-pixel ellipse inset by 1 covers 573 to
        // 590, level with the rounded box.
        g.drawEllipse (static_cast<float> (x) + 1.0f, 574.0f, 15.0f, 15.0f, 2.0f);
    }
    g.setColour (palette::cream);
    g.drawRoundedRectangle (208.0f, 573.0f, 60.0f, 17.0f, 3.0f, 1.0f);
    g.setFont (regularFont (11.0f));
    g.drawText ("Default", 208, 573, 60, 17, juce::Justification::centred, false);
    // Brings back the caller's origin and clip; without it the next view's origin would be added
    // to this one.
    g.restoreState();
}
} // namespace

juce::Image drawContactSheet (const juce::Image& background, const juce::Image& pedal, const juce::Image& knobs,
                              const juce::Image& led, const juce::Image& footUp, const juce::Image& footDown,
                              const juce::Image& makerLogo, const juce::String& logoSvg)
{
    // Row values are the tops of the pictures, below their captions. With a 764 × 1015 pedal, rowA
    // = 74 and rowB = 748; the pedal is taller than eight knob rows (944), so rowC = 1837.
    const int rowA = margin + labelHeight;
    const int rowB = rowA + 600 + gap + labelHeight;
    const int gridX = margin + pedal.getWidth() + gap;
    const int rowC = rowB + juce::jmax (pedal.getHeight(), 8 * 118) + gap + labelHeight;
    // The wider upper row decides: the three views end at 2220 and the knob grid at 844 + 1936 =
    // 2780, so the sheet is 2820 wide.
    const int width = juce::jmax (margin + 3 * 700 + 2 * gap, gridX + 16 * 121) + margin;
    // The background alone sets the depth of the last row, so the column beside it has to stay
    // shorter than that image.
    const int height = rowC + background.getHeight() + margin;

    juce::Image sheet (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);

    // Matched with names by index, so both lists must keep the same order.
    const EditorState states[] = { { 0.0f, false, false }, { 0.5f, true, false }, { 1.0f, true, true } };
    const char* names[] = { "700 x 600: knobs 0 %, LED off, footswitch up",
                            "700 x 600: knobs 50 %, LED on, footswitch up",
                            "700 x 600: knobs 100 %, LED on, footswitch down" };
    for (int i = 0; i < 3; ++i)
    {
        const int x = margin + i * (700 + gap);
        label (g, names[i], x, rowA - labelHeight);
        drawEditor (g, { x, rowA }, states[i], background, pedal, knobs, led, footUp, footDown, logoSvg);
    }

    label (g, "pedal.png 764 x 1015", margin, rowB - labelHeight);
    g.drawImageAt (pedal, margin, rowB);

    label (g, "knob.png: all 128 frames of 121 x 118, row by row", gridX, rowB - labelHeight);
    for (int i = 0; i < 128; ++i)
    {
        // Sixteen frames to a row: frame 17 lands in column 1 of row 1, at gridX + 121 and rowB +
        // 118.
        const juce::Rectangle<int> cell (gridX + (i % 16) * 121, rowB + (i / 16) * 118, 121, 118);
        g.setColour (palette::enamel);
        g.fillRect (cell);
        drawFrame (g, knobs, 128, i, cell);
    }

    label (g, "background.png 1400 x 1080", margin, rowC - labelHeight);
    g.drawImageAt (background, margin, rowC);

    int x = margin + background.getWidth() + gap;
    int y = rowC;
    label (g, "led.png 45 x 84, footswitch_up.png, footswitch_down.png 113 x 104 (on the enamel)", x, y - labelHeight);
    g.setColour (palette::enamel);
    // Three images and two 20-pixel spaces make 311; the offsets 65 (45 + 20) and 133 (113 + 20)
    // below follow from the same sum.
    g.fillRect (x, y, 45 + 20 + 113 + 20 + 113, 113);
    g.drawImageAt (led, x, y);
    g.drawImageAt (footUp, x + 65, y);
    g.drawImageAt (footDown, x + 65 + 133, y);

    y += 113 + gap + labelHeight;
    label (g, "maker_logo.png 165 x 32 (on the About panel colour)", x, y - labelHeight);
    g.setColour (juce::Colour (0xff393a3c));
    g.fillRect (x, y, 205, 72);
    g.drawImageAt (makerLogo, x + 20, y + 20);

    y += 72 + gap + labelHeight;
    label (g, "logo.svg at its own size, black recoloured to cream", x, y - labelHeight);
    if (auto logo = juce::Drawable::createFromImageData (logoSvg.toRawUTF8(), logoSvg.getNumBytesAsUTF8()))
    {
        // Black shapes would hardly show on the dark sheet.
        logo->replaceColour (juce::Colours::black, palette::cream);
        logo->drawAt (g, static_cast<float> (x), static_cast<float> (y), 1.0f);
    }

    // 150 leaves room for the logo's height of about 134.
    y += 150 + gap + labelHeight;
    label (g, "icon font: F0D9 F0DA F0C7 F00D F074 F01E F0A2", x, y - labelHeight);
    g.setColour (palette::cream);
    g.setFont (iconFont (40.0f));
    // Same order as the codes in the caption; the loop's 7 must match the length of this array.
    const juce::juce_wchar glyphs[] = { 0xf0d9, 0xf0da, 0xf0c7, 0xf00d, 0xf074, 0xf01e, 0xf0a2 };
    for (int i = 0; i < 7; ++i)
        g.drawText (juce::String::charToString (glyphs[i]), x + i * 60, y, 50, 50, juce::Justification::centred, false);

    y += 50 + gap + labelHeight;
    label (g, "text faces: Regular and Bold", x, y - labelHeight);
    g.setFont (regularFont (30.0f));
    g.drawText ("Regular: The Brimlow 1.0.1  GAIN TONE VOLUME", x, y, 1200, 40, juce::Justification::centredLeft, false);
    g.setFont (boldFont (30.0f));
    g.drawText ("Bold: The Brimlow  HQ  Default Hot Fat", x, y + 44, 1200, 40, juce::Justification::centredLeft, false);
    return sheet;
}
} // namespace assetgen
