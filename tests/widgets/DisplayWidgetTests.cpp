// The LED animation strip, the scaled artwork and the hover-only resize corner.
#include "WidgetTestSupport.h"

#include "resources/Resources.h"
#include "widgets/PowerLed.h"
#include "widgets/ResizeCorner.h"
#include "widgets/ScaledImage.h"
#include "widgets/PluginLookAndFeel.h"

#include <gtest/gtest.h>

namespace brimlow::test
{

using namespace widgettest;

namespace
{
struct WheelCounter : juce::Component
{
    // Not forwarding the event keeps the count to what the LED itself let through.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

// By default the strip has two numbered frames of 5 × 4, stretched over 22 × 21. The LED is
// declared after its parent and so is destroyed first.
struct LedFixture
{
    explicit LedFixture (juce::Image strip = numberedStrip (2, 5, 4), int frames = 2)
        : led (strip, frames)
    {
        led.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        led.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        led.setRange (0.0, 1.0);
        led.setBounds (0, 0, 22, 21);
        parent.addAndMakeVisible (led);
    }

    WheelCounter parent;
    brimlow::PowerLed led;
};
} // namespace

// The frame is the value times the last frame index, cut to a whole number: 0.99 × 1 gives 0, so
// only a full 1.0 lights the LED.
TEST (Animation, FrameFollowsTheValueOnly)
{
    LedFixture f;
    const struct
    {
        double value;
        int frame;
    } cases[] = { { 0.0, 0 }, { 0.5, 0 }, { 0.99, 0 }, { 1.0, 1 } };

    for (const auto& c : cases)
    {
        f.led.setValue (c.value);
        EXPECT_EQ (frameShownAt (f.led, 11, 10), c.frame) << c.value;
        // The corner must agree with the centre, which shows that the frame covers the whole
        // bounds.
        EXPECT_EQ (frameShownAt (f.led, 0, 0), c.frame) << c.value;
    }

    // The product's LED strip: 2 frames of 45 × 42, off above on.
    const brimlow::PowerLed product (brimlow::resources::ledStrip(), 2);
    EXPECT_EQ (product.frames.frameWidth, 45);
    EXPECT_EQ (product.frames.frameHeight, 42);
}

TEST (Animation, MouseAndKeysChangeNothing)
{
    LedFixture f;
    f.led.setValue (0.0);
    const juce::Point<float> centre (11.0f, 10.0f);
    const auto left = juce::ModifierKeys::leftButtonModifier;

    {
        // A slider may read the live modifier state as well as the event, so the button is held in
        // both and the gesture counts as a real drag.
        const ScopedModifiers held (left);
        f.led.mouseDown (mouseEvent (f.led, centre, left, 1, centre));
        // On an ordinary slider with JUCE's usual 250 pixels per full range, 200 pixels upwards
        // would add 0.8.
        f.led.mouseDrag (mouseEvent (f.led, centre.translated (0.0f, -200.0f), left, 1, centre, true));
        f.led.mouseUp (mouseEvent (f.led, centre.translated (0.0f, -200.0f), {}, 1, centre, true));
    }
    for (int i = 0; i < 5; ++i)
        f.led.mouseWheelMove (mouseEvent (f.led, centre), wheelUp());

    EXPECT_EQ (f.led.getValue(), 0.0);
    EXPECT_EQ (frameShownAt (f.led, 11, 10), 0);
    EXPECT_EQ (f.parent.wheels, 0); // consumed, not passed on

    // Never focused, and the arrow keys that move a slider leave it alone.
    EXPECT_FALSE (f.led.getWantsKeyboardFocus());
    // A false result leaves the key free to go on to the parents.
    EXPECT_FALSE (f.led.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (f.led.getValue(), 0.0);
}

TEST (Animation, WithoutAnImageDrawsNothing)
{
    LedFixture f { juce::Image() };
    // Uses the lit value, so the clear pixel comes from the missing image and not from an off
    // frame.
    f.led.setValue (1.0);
    EXPECT_EQ (pixel (f.led, 11, 10).getAlpha(), 0);
    EXPECT_EQ (f.led.frames.frameWidth, 0);
}

//==============================================================================
TEST (ScaledImage, DrawsFromTheOriginAtItsScale)
{
    brimlow::ScaledImage artwork;
    // The bounds are twice as tall as the picture, so at scale 1 the lower half shows whether
    // anything is painted beyond it.
    artwork.setBounds (0, 0, 40, 40);

    // No image: nothing.
    EXPECT_EQ (pixel (artwork, 5, 5).getAlpha(), 0);

    // Red on the left and blue on the right let one pixel reveal the scale. At 0.5 red covers x
    // from 0 to 9 and blue from 10 to 19, so 15 is blue and 25 is clear. At 2.0 red alone fills
    // all 40 pixels.
    juce::Image picture (juce::Image::ARGB, 40, 20, true);
    picture.clear ({ 0, 0, 20, 20 }, juce::Colours::red);
    picture.clear ({ 20, 0, 20, 20 }, juce::Colours::blue);
    artwork.image = picture;

    const struct
    {
        float scale;
        int x, y;
        juce::Colour expected;
    } cases[] = {
        { 1.0f, 5, 5, juce::Colours::red },          { 1.0f, 35, 15, juce::Colours::blue },
        { 1.0f, 5, 25, juce::Colours::transparentBlack },
        { 0.5f, 5, 5, juce::Colours::red },          { 0.5f, 15, 5, juce::Colours::blue },
        { 0.5f, 25, 5, juce::Colours::transparentBlack }, // the rest of the bounds stays unpainted
        { 0.5f, 5, 15, juce::Colours::transparentBlack },
        { 2.0f, 35, 35, juce::Colours::red },         // larger than the bounds: clipped to them
    };

    for (const auto& c : cases)
    {
        artwork.scale = c.scale;
        const auto p = pixel (artwork, c.x, c.y);
        if (c.expected.getAlpha() == 0)
            EXPECT_EQ (p.getAlpha(), 0) << c.scale << " at " << c.x << ", " << c.y;
        else
            EXPECT_EQ (p, c.expected) << c.scale << " at " << c.x << ", " << c.y;
    }

    EXPECT_TRUE (artwork.getName().isEmpty());
}

//==============================================================================
namespace
{
struct EditorWithCorner
{
    EditorWithCorner()
    {
        editor.setBounds (30, 40, 900, 800);
        editor.setVisible (true);
        editor.setLookAndFeel (&lookAndFeel);
        // Differs from both sizes the double-click test starts from, so restoring it is a visible
        // change each time.
        corner.defaultSize = { 700, 600 };
        // Puts the 16-pixel corner flush with the editor's bottom-right, from (884, 784).
        corner.setBounds (900 - 16, 800 - 16, 16, 16);
        editor.addAndMakeVisible (corner);
    }

    // Drops the editor's pointer to the look-and-feel before the members are destroyed.
    ~EditorWithCorner() { editor.setLookAndFeel (nullptr); }

    brimlow::PluginLookAndFeel lookAndFeel;
    juce::Component editor;
    juce::ComponentBoundsConstrainer constrainer;
    // Holds pointers to the editor and the constrainer, so it is declared after both and destroyed
    // before them.
    brimlow::ResizeCorner corner { &editor, &constrainer };
};
} // namespace

TEST (ResizeCorner, FaintAtRestFullWhileThePointerIsOver)
{
    EditorWithCorner e;
    // Samples the editor and not the corner, because a component's alpha takes effect when its
    // parent draws it. The point is (13, 13) within the corner.
    auto editorPixelAtCorner = [&] { return pixel (e.editor, 900 - 3, 800 - 3); };

    // Found without hovering: drawn at rest, only fainter.
    EXPECT_EQ (e.corner.getAlpha(), brimlow::ResizeCorner::restingAlpha);
    EXPECT_GT (brimlow::ResizeCorner::restingAlpha, 0.25f);
    const auto resting = editorPixelAtCorner().getAlpha();
    EXPECT_GT (resting, 0); // the look-and-feel's strokes

    e.corner.mouseEnter (mouseEvent (e.corner, { 12.0f, 12.0f }));
    EXPECT_EQ (e.corner.getAlpha(), 1.0f);
    EXPECT_GT (editorPixelAtCorner().getAlpha(), resting);

    e.corner.mouseExit (mouseEvent (e.corner, { 30.0f, 30.0f }));
    EXPECT_EQ (e.corner.getAlpha(), brimlow::ResizeCorner::restingAlpha);

    // It takes clicks in its lower-right triangle.
    EXPECT_EQ (e.editor.getComponentAt (900 - 3, 800 - 3), &e.corner);
    // This is (1, 1) within the corner, in its upper-left half, so the hit falls through to the
    // editor.
    EXPECT_EQ (e.editor.getComponentAt (900 - 15, 800 - 15), &e.editor);
}

// Starts once above the default size and once below it, so both shrinking and growing are covered.
// The position must stay as it was.
TEST (ResizeCorner, DoubleClickRestoresTheDefaultSizeInPlace)
{
    EditorWithCorner e;
    for (auto size : { juce::Rectangle<int> (30, 40, 900, 800), juce::Rectangle<int> (5, 6, 350, 300) })
    {
        e.editor.setBounds (size);
        e.corner.mouseDoubleClick (mouseEvent (e.corner, { 12.0f, 12.0f }, {}, 2));
        EXPECT_EQ (e.editor.getBounds(), juce::Rectangle<int> (size.getX(), size.getY(), 700, 600));
    }

    // The built-in default size can be read without a target or a constrainer.
    const brimlow::ResizeCorner fresh (nullptr, nullptr);
    EXPECT_EQ (fresh.defaultSize.width, 400);
    EXPECT_EQ (fresh.defaultSize.height, 300);
}

// The drag asks for 900 − 1000 by 800 − 1000, both negative, so the constrainer's minimum of 350 ×
// 300 decides the result. The top-left corner stays at (30, 40).
TEST (ResizeCorner, DraggingResizesThroughTheConstrainer)
{
    EditorWithCorner e;
    e.constrainer.setSizeLimits (350, 300, 1400, 1200);
    const juce::Point<float> grab (8.0f, 8.0f);
    const auto left = juce::ModifierKeys::leftButtonModifier;

    asComponent (e.corner).mouseDown (mouseEvent (e.corner, grab, left, 1, grab));
    asComponent (e.corner).mouseDrag (mouseEvent (e.corner, grab.translated (-1000.0f, -1000.0f), left, 1, grab, true));
    asComponent (e.corner).mouseUp (mouseEvent (e.corner, grab.translated (-1000.0f, -1000.0f), {}, 1, grab, true));
    EXPECT_EQ (e.editor.getBounds(), juce::Rectangle<int> (30, 40, 350, 300));
}

} // namespace brimlow::test
