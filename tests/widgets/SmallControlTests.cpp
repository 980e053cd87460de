// The caption label and the colour knob of the lower control row.
#include "WidgetTestSupport.h"

#include "widgets/ColourKnob.h"
#include "widgets/CaptionLabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace brimlow::test
{

using namespace widgettest;

namespace
{
const juce::Colour cream (0xfff0e9de);

// Rows of the image that hold any ink, grouped into bands of consecutive rows.
int inkBands (const juce::Image& image)
{
    int bands = 0;
    bool previous = false;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        // A row needs a pixel with an alpha above 0x40 to count, so faint anti-aliased rows
        // between two lines of text do not join them into one band.
        bool ink = false;
        for (int x = 0; x < image.getWidth() && ! ink; ++x)
            ink = image.getPixelAt (x, y).getAlpha() > 0x40;
        // A band is counted at its first row only: blank, ink, ink, blank, ink gives 2.
        bands += ink && ! previous ? 1 : 0;
        previous = ink;
    }
    return bands;
}

// Takes in ink of any strength, unlike inkBands, and gives -1 for a blank image. That would pass a
// check for "less than the width", so the tests check the number of bands beside it.
int rightmostInk (const juce::Image& image)
{
    int right = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                right = juce::jmax (right, x);
    return right;
}

int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
    return best;
}

// Keeps the label inside a parent, so that tests can reach it through inherited state such as the
// look-and-feel or being disabled. The label's border is emptied because the default one would
// take width from the text, and width decides whether a caption wraps or is squeezed.
struct Caption
{
    explicit Caption (const juce::String& text, int width, int height)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (12.0f, juce::Font::bold));
        label.setColour (juce::Label::textColourId, cream);
        label.setJustificationType (juce::Justification::centred);
        label.setBorderSize ({});
        label.setBounds (0, 0, width, height);
        parent.setBounds (0, 0, 200, 200);
        parent.addAndMakeVisible (label);
    }

    juce::Component parent;
    brimlow::CaptionLabel label;
};

// A look-and-feel that would paint labels red.
struct RedLabels : juce::LookAndFeel_V4
{
    void drawLabel (juce::Graphics& g, juce::Label&) override { g.fillAll (juce::Colours::red); }
};
} // namespace

TEST (ResizableLabel, PaintsThroughItsOwnLookAndFeelOnly)
{
    Caption c ("MIX", 40, 16);
    RedLabels red;
    // Red is set on the parent and on the label itself, which covers both the inherited and the
    // direct way for a look-and-feel to reach the label. A red fill would also give an alpha of
    // 255, so the two checks below count only together.
    c.parent.setLookAndFeel (&red);
    c.label.setLookAndFeel (&red);

    const auto image = snapshot (c.label);
    EXPECT_NE (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (maxAlpha (image, image.getBounds()), 255); // cream text drawn

    // red was declared after c and is destroyed first, so both components have to let go of it
    // here.
    c.label.setLookAndFeel (nullptr);
    c.parent.setLookAndFeel (nullptr);
}

TEST (ResizableLabel, LongCaptionTakesTwoLinesAtMostAndIsSqueezedToFit)
{
    const struct
    {
        const char* text;
        int width, height;
        int bands;
    } cases[] = {
        { "GATE", 60, 40, 1 },
        { "NOISE GATE THRESHOLD", 60, 40, 2 },
        { "NOISE GATE THRESHOLD AND MORE WORDS THAN FIT", 60, 60, 2 }, // room for three: still two
    };

    for (const auto& t : cases)
    {
        Caption c (t.text, t.width, t.height);
        const auto image = snapshot (c.label);
        EXPECT_EQ (inkBands (image), t.bands) << t.text;
        EXPECT_LT (rightmostInk (image), t.width) << t.text;
    }

    // Slightly too wide for one line: squeezed, not wrapped.
    const juce::String word ("OUTPUT");
    const auto natural = juce::Font (12.0f, juce::Font::bold).getStringWidthFloat (word);
    // At 85 % of its natural width the word needs a squeeze to about 0.85, which is still above
    // the 70 % limit. The ink should then come within a few pixels of the right edge.
    Caption squeezed (word, (int) (natural * 0.85f), 16);
    const auto image = snapshot (squeezed.label);
    EXPECT_EQ (inkBands (image), 1);
    EXPECT_GT (rightmostInk (image), (int) (natural * 0.85f) - 4);

    // JUCE squeezes to 70 % at most, whatever the minimum scale asked for; narrower than that the
    // line is cut short, never drawn outside the label.
    Caption narrow (word, (int) (natural * 0.5f), 16);
    const auto cut = snapshot (narrow.label);
    EXPECT_EQ (inkBands (cut), 1);
    EXPECT_LT (rightmostInk (cut), (int) (natural * 0.5f));
    EXPECT_GT (rightmostInk (cut), (int) (natural * 0.5f) - 6);
}

TEST (ResizableLabel, DisabledDrawsTextAndOutlineAtHalfAlpha)
{
    Caption c ("IN", 40, 20);
    c.label.setColour (juce::Label::outlineColourId, cream);
    const auto interior = juce::Rectangle<int> (2, 2, 36, 16);

    auto image = snapshot (c.label);
    EXPECT_EQ (image.getPixelAt (0, 10).getAlpha(), 255); // 1-pixel outline
    EXPECT_EQ (image.getPixelAt (1, 10).getAlpha(), 0);
    EXPECT_EQ (maxAlpha (image, interior), 255);

    // Only the parent is disabled: a component counts as enabled only while its parents are too.
    // Half of 255 is 127.5, hence 128 with a tolerance of 1 below.
    c.parent.setEnabled (false);
    image = snapshot (c.label);
    EXPECT_NEAR (image.getPixelAt (0, 10).getAlpha(), 128, 1);
    EXPECT_NEAR (maxAlpha (image, interior), 128, 1);
}

//==============================================================================
namespace
{
// Dividing the brightness by 1.4 takes red from 240 to about 171; the alpha of 0.8 is 204 of 255.
// cream is defined earlier in this file, so it is initialised first.
const juce::Colour discBackground = cream.withMultipliedBrightness (1.0f / 1.4f).withAlpha (0.8f);

struct KnobFixture
{
    KnobFixture()
    {
        // An interval of 0 leaves values unsnapped, which the small Shift steps tested below
        // depend on.
        knob.setRange (0.0, 1.0, 0.0);
        knob.setBounds (0, 0, 40, 40);
        parent.setBounds (0, 0, 100, 100);
        parent.addAndMakeVisible (knob);
    }

    juce::Component parent;
    brimlow::ColourKnob knob { discBackground, cream, nullptr };
};
} // namespace

TEST (ColorKnob, SetUpAsADiscWithItsOwnLookAndFeel)
{
    KnobFixture f;
    EXPECT_EQ (f.knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (f.knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (&f.knob.getLookAndFeel(), &f.knob.knobLookAndFeel);
    EXPECT_EQ (f.knob.knobLookAndFeel.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (f.knob.findColour (juce::Slider::backgroundColourId), discBackground);
    EXPECT_EQ (f.knob.findColour (juce::Slider::rotarySliderFillColourId), cream);
}

TEST (ColorKnob, FillDiscGrowsWithTheValue)
{
    KnobFixture f;
    const struct
    {
        double value;
        int fillWidth; // cream pixels across the middle row
    } cases[] = { { 0.0, 0 }, { 0.25, 10 }, { 0.5, 20 }, { 0.75, 30 }, { 1.0, 40 } };

    for (const auto& c : cases)
    {
        f.knob.setValue (c.value, juce::dontSendNotification);
        const auto image = snapshot (f.knob);
        int fill = 0, background = 0;
        for (int x = 0; x < 40; ++x)
        {
            // Row 20 runs through the centre, so a disc's width there is its diameter, the value
            // times 40: 0.25 gives 10 cream pixels and leaves 30 of background. The tolerances
            // take up the blended pixels at the edges.
            const auto p = image.getPixelAt (x, 20);
            fill += near (p, cream, 8) ? 1 : 0;
            background += near (p, discBackground, 8) ? 1 : 0;
        }
        EXPECT_NEAR (fill, c.fillWidth, 2) << c.value;
        // At the maximum the fill covers the background disc exactly.
        if (c.value == 1.0)
            EXPECT_EQ (background, 0);
        else
            EXPECT_NEAR (background, 40 - c.fillWidth, 3) << c.value;
    }
    EXPECT_EQ (pixel (f.knob, 0, 0).getAlpha(), 0); // outside the disc
}

TEST (ColorKnob, HoldsTheValueShownWhileAButtonIsHeld)
{
    KnobFixture f;
    bool held = false;
    f.knob.isButtonHeldOn = [&] (const juce::Component& c) { return held && &c == &f.knob; };

    // The owner marks a change and starts the hold.
    f.knob.showingValue = true;
    f.knob.startTimer (300);
    held = true;
    // 900 ms spans three timer periods, so the timer has had time to run out and find the button
    // still held.
    pump (900);
    EXPECT_TRUE (f.knob.showingValue);

    held = false;
    // The next tick comes at most 300 ms after the release, so 450 ms is enough for it to drop the
    // flag and stop the timer.
    pump (450);
    EXPECT_FALSE (f.knob.showingValue);
    EXPECT_FALSE (f.knob.isTimerRunning());

    // Without a button held the flag drops within about 300 ms of the last change.
    const Clock sinceChange;
    f.knob.showingValue = true;
    f.knob.startTimer (300);
    pump (150);
    // On a busy machine the pump can take longer than asked and the timer may rightly have fired,
    // so the flag is checked only if less than 280 ms have passed.
    if (sinceChange.elapsed() < 280.0)
        EXPECT_TRUE (f.knob.showingValue);
    pump (300);
    EXPECT_FALSE (f.knob.showingValue);

    // No mouse button is down on this machine's real pointer.
    EXPECT_FALSE (brimlow::ColourKnob::anyButtonHeldOn (f.knob));
}

TEST (ColorKnob, LeavingDropsTheSlidersOwnPopup)
{
    KnobFixture f;
    f.knob.setPopupDisplayEnabled (true, false, &f.parent);
    f.knob.mouseDown (mouseEvent (f.knob, { 20.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier, 1, { 20.0f, 20.0f }));
    ASSERT_NE (f.knob.getCurrentPopupDisplay(), nullptr);
    // x = 50 lies outside the 40-pixel knob. No mouseUp is sent in between, so it is the exit that
    // removes the popup.
    f.knob.mouseExit (mouseEvent (f.knob, { 50.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (f.knob.getCurrentPopupDisplay(), nullptr);
}

// Shift turns the small knobs a tenth as fast too, by drag (no jump when Shift comes and goes)
// and by wheel.
TEST (ColorKnob, ShiftTurnsItATenthAsFast)
{
    KnobFixture f;
    f.knob.setValue (0.5);
    const juce::Point<float> centre { 20.0f, 20.0f };
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys shiftLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

    f.knob.mouseDown (mouseEvent (f.knob, centre, left, 1, centre));
    f.knob.mouseDrag (mouseEvent (f.knob, centre.translated (0.0f, -25.0f), shiftLeft, 1, centre, true));
    EXPECT_NEAR (f.knob.getValue(), 0.51, 1e-6);   // 2.5 px of the 250 px a full turn takes
    // The 25 further pixels without Shift add 25 / 250 = 0.1 to the 0.51 already reached. Worked
    // out afresh from the mouse-down point, 50 pixels would give 0.7, which is the jump ruled out
    // here.
    f.knob.mouseDrag (mouseEvent (f.knob, centre.translated (0.0f, -50.0f), left, 1, centre, true));
    EXPECT_NEAR (f.knob.getValue(), 0.61, 1e-6);
    f.knob.mouseUp (mouseEvent (f.knob, centre.translated (0.0f, -50.0f), {}, 1, centre, true));

    const auto before = f.knob.getValue();
    f.knob.mouseWheelMove (mouseEvent (f.knob, centre, juce::ModifierKeys::shiftModifier), wheelUp());
    // The expected step is 0.00375, the last factor being the tenth that Shift leaves.
    EXPECT_NEAR (f.knob.getValue() - before, 0.25 * 0.15 * 0.1, 1e-6);
}

} // namespace brimlow::test
