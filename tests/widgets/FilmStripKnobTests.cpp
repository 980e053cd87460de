// The film-strip knob: frame choice, its value bubble and the bubble's timing.
#include "WidgetTestSupport.h"

#include "plugin/BrimlowProcessor.h"
#include "resources/Resources.h"
#include "widgets/FilmStripKnob.h"
#include "widgets/PluginLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace brimlow::test
{

using namespace widgettest;

namespace
{
// A knob set up as the editor does: rotary drag on 0 … 1, look-and-feel, bubble on, hosted by a parent.
struct KnobFixture
{
    explicit KnobFixture (juce::Image strip = numberedStrip (128, 4, 3), int parameterIndex = 1)
    {
        parent.setBounds (0, 0, 300, 300);
        knob = std::make_unique<FilmStripKnob> (strip, processor.getParameters()[parameterIndex]);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setRange (0.0, 1.0, 0.0);
        knob->setLookAndFeel (&lookAndFeel);
        knob->valueBubble.enabled = true;
        knob->valueBubble.parent = &parent;
        knob->setBounds (120, 150, 60, 59);
        parent.addAndMakeVisible (*knob);
    }

    void press (juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        const ScopedModifiers held (button);
        knob->mouseDown (mouseEvent (*knob, centre(), button, 1, centre()));
    }

    // Drags upwards by the given number of pixels from the press point.
    void dragUp (float pixels, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        const ScopedModifiers held (button);
        knob->mouseDrag (mouseEvent (*knob, centre().translated (0.0f, -pixels), button, 1, centre(), true));
    }

    void release()
    {
        knob->mouseUp (mouseEvent (*knob, centre(), {}, 1, centre(), true));
    }

    juce::Point<float> centre() const { return knob->getLocalBounds().getCentre().toFloat(); }

    int bubblesInParent() const
    {
        int count = 0;
        for (auto* child : parent.getChildren())
            count += dynamic_cast<FilmStripKnob::KnobPopupDisplayComponent*> (child) != nullptr ? 1 : 0;
        return count;
    }

    juce::String bubbleText() const { return knob->getBubble() != nullptr ? knob->getBubble()->text : "<none>"; }

    BrimlowProcessor processor;
    brimlow::PluginLookAndFeel lookAndFeel;
    juce::Component parent;
    std::unique_ptr<FilmStripKnob> knob;
};
} // namespace

TEST (FilmStripKnob, DrawsTheFrameOfTheTruncatedProportion)
{
    const struct
    {
        double value;
        int frame;
    } cases[] = {
        { 0.0, 0 }, { 0.0078, 0 }, { 0.0079, 1 }, { 0.25, 31 }, { 0.5, 63 }, { 0.999, 126 }, { 1.0, 127 },
    };

    KnobFixture f;
    for (const auto& c : cases)
    {
        f.knob->setValue (c.value, juce::dontSendNotification);
        // Stretched over the whole bounds: every corner shows the same frame.
        EXPECT_EQ (frameShownAt (*f.knob, 30, 29), c.frame) << "value " << c.value;
        EXPECT_EQ (frameShownAt (*f.knob, 1, 1), c.frame) << "value " << c.value;
        EXPECT_EQ (frameShownAt (*f.knob, 58, 57), c.frame) << "value " << c.value;
    }
}

TEST (FilmStripKnob, FrameSizeComesFromTheStripOnce)
{
    const struct
    {
        const char* name;
        juce::Image strip;
        int frames;
        bool horizontal;
        int width, height;
    } cases[] = {
        { "product strip", brimlow::resources::knobStrip(), 128, false, 121, 118 },
        { "vertical with leftover rows", juce::Image (juce::Image::ARGB, 4, 128 * 3 + 2, true), 128, false, 4, 3 },
        { "horizontal", numberedStrip (16, 5, 7, true), 16, true, 5, 7 },
        { "no image", juce::Image(), 128, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const FilmStripKnob knob (c.strip, nullptr, c.frames, c.horizontal);
        EXPECT_EQ (knob.frames.frameWidth, c.width) << c.name;
        EXPECT_EQ (knob.frames.frameHeight, c.height) << c.name;
    }
}

TEST (FilmStripKnob, HorizontalStripAndLeftoverRows)
{
    // Side by side.
    FilmStripKnob horizontal (numberedStrip (16, 5, 7, true), nullptr, 16, true);
    horizontal.setRange (0.0, 1.0, 0.0);
    horizontal.setBounds (0, 0, 20, 20);
    horizontal.setValue (0.5);
    EXPECT_EQ (frameShownAt (horizontal, 10, 10), 7);
    horizontal.setValue (1.0);
    EXPECT_EQ (frameShownAt (horizontal, 10, 10), 15);

    // Two extra rows of another colour under 128 frames are never shown, even at the maximum.
    auto strip = juce::Image (juce::Image::ARGB, 4, 128 * 3 + 2, true);
    {
        juce::Graphics g (strip);
        g.drawImageAt (numberedStrip (128, 4, 3), 0, 0);
        g.setColour (juce::Colours::white);
        g.fillRect (0, 128 * 3, 4, 2);
    }
    FilmStripKnob knob (strip, nullptr);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setBounds (0, 0, 4, 3);
    knob.setValue (1.0);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ (pixel (knob, 2, y), numberedFrameColour (127)) << "row " << y;
}

TEST (FilmStripKnob, WithoutAnImageDrawsNothingAndStillWorks)
{
    KnobFixture f { juce::Image() };
    f.knob->setValue (0.3);

    const auto image = snapshot (*f.knob);
    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    f.press();
    f.dragUp (25.0f); // a full turn is 250 pixels
    f.release();
    EXPECT_NEAR (f.knob->getValue(), 0.4, 1e-6);
}

TEST (FilmStripKnob, TextIsTheParametersOwnText)
{
    KnobFixture f;
    auto* gain = f.processor.getParameters()[1];

    // Range 0 … 1 with interval 0 displays decimals, so the parameter's text applies, unshortened.
    EXPECT_GT (f.knob->getNumDecimalPlacesToDisplay(), 0);
    for (double v : { 0.0, 0.5, 0.123, 1.0 })
        EXPECT_EQ (f.knob->getTextFromValue (v), gain->getText ((float) v, 1024)) << v;
    EXPECT_EQ (f.knob->getTextFromValue (0.5), "50.0 %");
    EXPECT_NEAR (f.knob->getValueFromText ("25 %"), 0.25, 1e-6);

    // Whole-number ranges show the rounded value and the suffix.
    f.knob->setRange (-10.0, 10.0, 1.0);
    f.knob->setTextValueSuffix (" st");
    EXPECT_EQ (f.knob->getTextFromValue (-2.6), "-3 st");
    EXPECT_EQ (f.knob->getTextFromValue (4.0), "4 st");
}

TEST (FilmStripKnob, HoverShowsTheBubbleAfterHalfASecond)
{
    KnobFixture f;
    f.knob->setValue (0.5);

    // Leaving before 500 ms shows nothing.
    const Clock sinceEnter;
    f.knob->mouseEnter (mouseEvent (*f.knob, f.centre()));
    pump (300);
    if (sinceEnter.elapsed() < 480.0)
        EXPECT_EQ (f.knob->getBubble(), nullptr);
    f.knob->mouseExit (mouseEvent (*f.knob, f.centre()));
    pump (400);
    EXPECT_EQ (f.knob->getBubble(), nullptr);

    // Staying shows it with the value text, until the pointer leaves.
    f.knob->mouseEnter (mouseEvent (*f.knob, f.centre()));
    pump (650);
    ASSERT_NE (f.knob->getBubble(), nullptr);
    EXPECT_EQ (f.bubbleText(), "50.0 %");
    EXPECT_TRUE (f.knob->getBubble()->isVisible());
    pump (600); // the hover timer is one-shot: still exactly one bubble
    EXPECT_EQ (f.bubblesInParent(), 1);

    f.knob->mouseExit (mouseEvent (*f.knob, f.centre()));
    EXPECT_EQ (f.knob->getBubble(), nullptr);
    EXPECT_EQ (f.bubblesInParent(), 0);
}

TEST (FilmStripKnob, BubbleFollowsPressDragAndReleaseThenHides)
{
    KnobFixture f;
    f.knob->setValue (0.5);

    f.press();
    ASSERT_NE (f.knob->getBubble(), nullptr);
    EXPECT_EQ (f.bubbleText(), "50.0 %");

    // Each drag refreshes the text after the slider has moved: it shows the value the drag gave.
    f.dragUp (25.0f);
    EXPECT_EQ (f.bubbleText(), "60.0 %");
    EXPECT_NEAR (f.knob->getValue(), 0.6, 1e-6);
    f.dragUp (50.0f);
    EXPECT_EQ (f.bubbleText(), "70.0 %");
    EXPECT_NEAR (f.knob->getValue(), 0.7, 1e-6);

    const Clock sinceRelease;
    f.release();
    ASSERT_NE (f.knob->getBubble(), nullptr);
    pump (150);
    if (sinceRelease.elapsed() < 280.0)
        EXPECT_NE (f.knob->getBubble(), nullptr);
    pump (400);
    EXPECT_EQ (f.knob->getBubble(), nullptr);
    EXPECT_EQ (f.bubblesInParent(), 0);
}

TEST (FilmStripKnob, LeavingWhileDraggingRemovesTheBubbleAtOnce)
{
    KnobFixture f;
    f.press();
    f.dragUp (10.0f);
    ASSERT_NE (f.knob->getBubble(), nullptr);
    f.knob->mouseExit (mouseEvent (*f.knob, { -5.0f, -5.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (f.knob->getBubble(), nullptr);
    EXPECT_EQ (f.bubblesInParent(), 0);
}

TEST (FilmStripKnob, RightButtonTurnsTheKnobWithoutABubble)
{
    KnobFixture f;
    f.knob->setValue (0.5);
    f.press (juce::ModifierKeys::rightButtonModifier);
    f.dragUp (25.0f, juce::ModifierKeys::rightButtonModifier);
    f.release();
    EXPECT_EQ (f.knob->getBubble(), nullptr);
    EXPECT_NEAR (f.knob->getValue(), 0.6, 1e-6);

    // The application's modifier state decides, not the event's copy.
    {
        const ScopedModifiers held (juce::ModifierKeys::rightButtonModifier);
        f.knob->mouseDown (mouseEvent (*f.knob, f.centre(), juce::ModifierKeys::leftButtonModifier, 1, f.centre()));
    }
    EXPECT_EQ (f.knob->getBubble(), nullptr);
    f.release();
}

TEST (FilmStripKnob, WheelShowsTheBubbleBrieflyAndTurnsTheKnob)
{
    KnobFixture f;
    f.knob->setValue (0.5);
    f.knob->mouseWheelMove (mouseEvent (*f.knob, f.centre()), wheelUp());
    ASSERT_NE (f.knob->getBubble(), nullptr);
    EXPECT_GT (f.knob->getValue(), 0.5);
    EXPECT_EQ (f.bubbleText(), f.knob->getTextFromValue (f.knob->getValue())); // the value after the notch

    pump (500);
    EXPECT_EQ (f.knob->getBubble(), nullptr);
}

TEST (FilmStripKnob, NoBubbleWhenTheOptionIsOff)
{
    KnobFixture f;
    f.knob->valueBubble.enabled = false;
    f.knob->mouseEnter (mouseEvent (*f.knob, f.centre()));
    pump (600);
    f.press();
    f.dragUp (5.0f);
    f.knob->mouseWheelMove (mouseEvent (*f.knob, f.centre()), wheelUp());
    EXPECT_EQ (f.knob->getBubble(), nullptr);
    EXPECT_EQ (f.bubblesInParent(), 0);
    f.release();
}

// An Alt-click returns the knob to its default, and the bubble shows the default at once.
TEST (FilmStripKnob, AltClickResetShowsTheDefaultInTheBubble)
{
    KnobFixture f;
    f.knob->setDoubleClickReturnValue (true, 0.25, juce::ModifierKeys::altModifier);
    f.knob->setValue (0.5);

    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    {
        const ScopedModifiers held (altLeft);
        f.knob->mouseDown (mouseEvent (*f.knob, f.centre(), altLeft, 1, f.centre()));
    }
    EXPECT_DOUBLE_EQ (f.knob->getValue(), 0.25);
    EXPECT_EQ (f.bubbleText(), "25.0 %");
    f.release();
}

// Shift turns the knob a tenth as fast, by drag and by wheel, and pressing or letting go of
// Shift mid-drag makes no jump.
TEST (FilmStripKnob, ShiftTurnsItATenthAsFast)
{
    KnobFixture f;
    f.knob->setValue (0.5);
    const auto shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

    f.press();
    f.dragUp (25.0f, shiftLeft);                 // 25 px with Shift: 2.5 px of travel
    EXPECT_NEAR (f.knob->getValue(), 0.51, 1e-6);
    f.dragUp (50.0f);                            // 25 px more without Shift
    EXPECT_NEAR (f.knob->getValue(), 0.61, 1e-6);
    f.release();

    const auto before = f.knob->getValue();
    f.knob->mouseWheelMove (mouseEvent (*f.knob, f.centre(), juce::ModifierKeys::shiftModifier), wheelUp());
    const auto fine = f.knob->getValue() - before;
    pump (5);
    f.knob->mouseWheelMove (mouseEvent (*f.knob, f.centre()), wheelUp());
    const auto coarse = f.knob->getValue() - before - fine;
    EXPECT_GT (fine, 0.0);
    EXPECT_NEAR (fine * 10.0, coarse, 1e-6);
}

TEST (FilmStripKnob, NewerBubbleReplacesTheOlderOne)
{
    KnobFixture f;
    f.knob->mouseEnter (mouseEvent (*f.knob, f.centre()));
    pump (650);
    auto* hovered = f.knob->getBubble();
    ASSERT_NE (hovered, nullptr);

    f.press();
    EXPECT_EQ (f.bubblesInParent(), 1);
    f.knob->mouseWheelMove (mouseEvent (*f.knob, f.centre()), wheelUp());
    EXPECT_EQ (f.bubblesInParent(), 1);
    f.release();
}

TEST (KnobBubble, SizeFontAndPlacement)
{
    KnobFixture f;
    f.knob->setValue (0.5);
    f.press();
    auto* bubble = f.knob->getBubble();
    ASSERT_NE (bubble, nullptr);

    // The slider-popup font of the look-and-feel: the embedded bold face at 12.
    EXPECT_EQ (bubble->font.getTypefacePtr(), brimlow::resources::boldTypeface());
    EXPECT_FLOAT_EQ (bubble->font.getHeight(), 12.0f);

    int w = 0, h = 0;
    for (const juce::String text : { "50.0 %", "", "-24.0 dB" })
    {
        bubble->text = text;
        bubble->getContentSize (w, h);
        EXPECT_EQ (w, (int) std::ceil (bubble->font.getStringWidthFloat (text)) + 18) << text;
        EXPECT_EQ (h, 19) << text; // 12 × 1.6, truncated
    }
    bubble->text = "";
    bubble->getContentSize (w, h);
    EXPECT_EQ (w, 18); // an empty text still has a body

    // Above the knob and centred on it: 15 pixels of margin around the body, arrow length 10.
    f.dragUp (0.0f);
    bubble->getContentSize (w, h);
    const auto bounds = bubble->getBounds();
    EXPECT_EQ (bubble->getParentComponent(), &f.parent);
    EXPECT_EQ (bounds.getWidth(), w + 30);
    EXPECT_EQ (bounds.getHeight(), h + 30);
    EXPECT_NEAR (bounds.getCentreX(), f.knob->getBounds().getCentreX(), 1);
    EXPECT_EQ (bounds.getY() + 15 + h + 10, f.knob->getY());
    EXPECT_TRUE (bubble->isAlwaysOnTop());
    f.release();
}

TEST (KnobBubble, FramelessBodyWithCreamText)
{
    KnobFixture f;
    f.knob->setValue (1.0);
    f.press();
    auto* bubble = f.knob->getBubble();
    ASSERT_NE (bubble, nullptr);
    int w = 0, h = 0;
    bubble->getContentSize (w, h);

    const auto image = snapshot (*bubble);
    const juce::Colour background (0xd525251d);

    // Body: the look-and-feel's bubble background left of the text (over its faint drop shadow).
    const auto body = image.getPixelAt (15 + 4, 15 + h / 2);
    EXPECT_TRUE (near (body.withAlpha (background.getAlpha()), background, 4)) << body.toDisplayString (true);
    EXPECT_GE (body.getAlpha(), background.getAlpha());

    // No arrow under the body (only the faint drop shadow).
    EXPECT_LT (image.getPixelAt (15 + w / 2, 15 + h + 5).getAlpha(), 0x40);

    // Cream text in the middle.
    int light = 0;
    for (int y = 15; y < 15 + h; ++y)
        for (int x = 15; x < 15 + w; ++x)
            light += image.getPixelAt (x, y).getPerceivedBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT (light, 10);
    f.release();
}

TEST (KnobBubbleWindowed, OnTheDesktopWithoutAParent)
{
    REQUIRE_WINDOW_MANAGER();
    KnobFixture f;
    f.knob->valueBubble.parent = nullptr;
    f.press();
    auto* bubble = f.knob->getBubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_TRUE (bubble->isOnDesktop());
    EXPECT_TRUE (bubble->isAlwaysOnTop());
    EXPECT_EQ (bubble->getParentComponent(), nullptr);
    f.release();
    pump (500);
    EXPECT_EQ (f.knob->getBubble(), nullptr);
}

TEST (KnobBubble, KnobDestroyedWhileTheBubbleWaits)
{
    KnobFixture f;
    f.press();
    f.release();
    ASSERT_NE (f.knob->getBubble(), nullptr);
    f.knob = nullptr; // the bubble's pending hide timer must not fire into a dead knob
    pump (500);
    EXPECT_EQ (f.bubblesInParent(), 0);
}

// Keys belong to the host: a knob never asks for the keyboard focus.
TEST (FilmStripKnob, LeavesTheKeyboardFocusAlone)
{
    KnobFixture f;
    EXPECT_FALSE (f.knob->getWantsKeyboardFocus());
}

} // namespace brimlow::test
