// The footswitch image button, the flat preset-bar text button and the mouse-only combo box.
#include "WidgetTestSupport.h"

#include "resources/Resources.h"
#include "widgets/MenuBox.h"
#include "widgets/Footswitch.h"
#include "widgets/FlatButton.h"
#include "widgets/PluginLookAndFeel.h"

#include <gtest/gtest.h>

namespace brimlow::test
{

using namespace widgettest;

namespace
{
// Counts what reaches it from its children.
struct RecordingParent : juce::Component
{
    // The base class passes an unhandled wheel up to its own parent, so a count here means a child
    // let the event through.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    // Returning true marks the key as consumed, so it goes no further up than this parent.
    bool keyPressed (const juce::KeyPress&) override { ++keys; return true; }
    int wheels = 0, keys = 0;
};

// One flat colour per image lets a single sampled pixel tell which image a button has drawn.
juce::Image solid (juce::Colour colour, int w = 10, int h = 10)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// The up image serves both the normal and the over state, so only a press changes the picture. The
// leading false keeps the button at its own size instead of taking the image's, and the empty
// overlay colours leave the images untinted.
void setSwitchImages (juce::ImageButton& button, const juce::Image& up, const juce::Image& down)
{
    button.setImages (false, true, true, up, 1.0f, {}, up, 1.0f, {}, down, 1.0f, {});
}
} // namespace

// Sends the same wheel event to a footswitch and to a plain image button under one parent. The
// plain button is the control: without it, a counter that never worked would also read 0.
TEST (ImageButton, SwallowsTheMouseWheel)
{
    RecordingParent parent;
    brimlow::Footswitch footswitch;
    juce::ImageButton plain; // the library's passes the wheel on
    parent.addAndMakeVisible (footswitch);
    parent.addAndMakeVisible (plain);
    // Toggling is on so that a wheel event treated as a click would show as a changed toggle
    // state.
    footswitch.setClickingTogglesState (true);

    footswitch.mouseWheelMove (mouseEvent (footswitch, { 5.0f, 5.0f }), wheelUp());
    EXPECT_EQ (parent.wheels, 0);
    EXPECT_FALSE (footswitch.getToggleState());
    EXPECT_EQ (footswitch.getState(), juce::Button::buttonNormal);

    plain.mouseWheelMove (mouseEvent (plain, { 5.0f, 5.0f }), wheelUp());
    EXPECT_EQ (parent.wheels, 1);

    EXPECT_FALSE (footswitch.getWantsKeyboardFocus()); // keys belong to the host
}

// Checks the recorded state and a rendered pixel together, since a button could report normal and
// still paint its pressed image.
TEST (ImageButton, LeavingAlwaysShowsTheNormalImage)
{
    brimlow::Footswitch footswitch;
    setSwitchImages (footswitch, solid (juce::Colours::green), solid (juce::Colours::red));
    footswitch.setBounds (0, 0, 20, 20);
    footswitch.setVisible (true);
    int clicks = 0;
    footswitch.onClick = [&] { ++clicks; };

    for (auto state : { juce::Button::buttonDown, juce::Button::buttonOver })
    {
        // Forces the state without a press, so the loop tests the exit alone, from down and from
        // over.
        footswitch.setState (state);
        // The point x = 25 lies past the 20-pixel width, where the pointer would be after leaving.
        footswitch.mouseExit (mouseEvent (footswitch, { 25.0f, 5.0f }));
        EXPECT_EQ (footswitch.getState(), juce::Button::buttonNormal);
        EXPECT_EQ (pixel (footswitch, 10, 10), juce::Colours::green);
    }

    // A press shows the pressed image; a release over the switch clicks it.
    asComponent (footswitch).mouseDown (mouseEvent (footswitch, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (pixel (footswitch, 10, 10), juce::Colours::red);
    // juce::Button makes its mouse handlers protected while Component has them public, hence
    // asComponent. The click callback runs inside mouseUp, so the count can be read straight
    // afterwards.
    asComponent (footswitch).mouseUp (mouseEvent (footswitch, { 10.0f, 10.0f }));
    EXPECT_EQ (clicks, 1);

    // The pointer leaving while the switch is held down shows the normal image at once.
    asComponent (footswitch).mouseDown (mouseEvent (footswitch, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));
    // The event still carries the left button, so unlike the exits in the loop this one comes in
    // the middle of a real press.
    footswitch.mouseExit (mouseEvent (footswitch, { 25.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (pixel (footswitch, 10, 10), juce::Colours::green);
}

// Null images are given for every state. The centre must be clear both at rest and pressed,
// because the two states use separate images, and the click must still arrive exactly once.
TEST (ImageButton, WithoutImagesDrawsNothingAndStillClicks)
{
    brimlow::Footswitch footswitch;
    setSwitchImages (footswitch, juce::Image(), juce::Image());
    footswitch.setBounds (0, 0, 20, 20);
    footswitch.setVisible (true);
    int clicks = 0;
    footswitch.onClick = [&] { ++clicks; };

    EXPECT_EQ (pixel (footswitch, 10, 10).getAlpha(), 0);
    asComponent (footswitch).mouseDown (mouseEvent (footswitch, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (pixel (footswitch, 10, 10).getAlpha(), 0);
    asComponent (footswitch).mouseUp (mouseEvent (footswitch, { 10.0f, 10.0f }));
    EXPECT_EQ (clicks, 1);
}

//==============================================================================
namespace
{
// Serves as the text colour of a button that is on, and at half alpha as the off colour, so the
// alpha alone tells the two apart: 255 against 128.
const juce::Colour cream (0xfff0e9de);

// A 40 × 24 button in a larger parent, through which a test can disable it. The button is declared
// after the parent, so it is destroyed first and can still detach itself.
struct TextButtonFixture
{
    TextButtonFixture()
    {
        button.setButtonText ("HQ");
        button.buttonLookAndFeel.buttonFont = brimlow::resources::boldFont (14.0f);
        button.setBounds (0, 0, 40, 24);
        parent.setBounds (0, 0, 100, 100);
        parent.addAndMakeVisible (button);
    }

    // Body pixel away from the text.
    juce::Colour body() { return pixel (button, 3, 3); }

    juce::Component parent;
    // The first colour is for text while the button is off, the second while it is on.
    brimlow::FlatButton button { cream.withAlpha (0.5f), cream };
};
} // namespace

// Each step starts from the state the step before it left, so the rows must keep their order.
// Entering without a press must leave the button normal. The alphas 51 and 26 are about 20 % and
// 10 % of 255.
TEST (TextButton, HighlightOnlyWhilePressedOrAfterAPress)
{
    TextButtonFixture f;
    const struct
    {
        const char* step;
        std::function<void()> act;
        juce::Button::ButtonState state;
        int alpha; // of the white body
    } steps[] = {
        { "rest", [] {}, juce::Button::buttonNormal, 0 },
        { "enter", [&] { f.button.mouseEnter (mouseEvent (f.button, { 20.0f, 12.0f })); }, juce::Button::buttonNormal, 0 },
        { "press", [&] { asComponent (f.button).mouseDown (mouseEvent (f.button, { 20.0f, 12.0f }, juce::ModifierKeys::leftButtonModifier)); },
          juce::Button::buttonDown, 51 },
        { "over after release", [&] { f.button.setState (juce::Button::buttonOver); }, juce::Button::buttonOver, 26 },
        { "exit", [&] { f.button.mouseExit (mouseEvent (f.button, { 50.0f, 12.0f })); }, juce::Button::buttonNormal, 0 },
    };

    for (const auto& s : steps)
    {
        s.act();
        EXPECT_EQ (f.button.getState(), s.state) << s.step;
        const auto body = f.body();
        EXPECT_NEAR (body.getAlpha(), s.alpha, 1) << s.step;
        // A fully clear pixel has no meaningful colour, so white is checked only where something
        // was filled.
        if (s.alpha > 0)
            EXPECT_EQ (body.withAlpha ((juce::uint8) 255), juce::Colours::white) << s.step;
    }
}

// Samples pixels on both sides of the fill's edge at opposite ends. Rounded corners would weaken
// (1, 1) and (38, 22), which must be as strong as the rest of the body.
TEST (TextButton, BodyIsASquareFillInsideTheEdges)
{
    TextButtonFixture f;
    f.button.setState (juce::Button::buttonDown);
    // t = min (15, 0.45 × 23) × 0.1 ≈ 1.04: the fill spans about 1 … 39 by 1 … 23, square corners.
    EXPECT_EQ (pixel (f.button, 0, 12).getAlpha(), 0);
    // The edge at about 1.04 falls inside this pixel and may lighten it a little, hence the
    // tolerance of 3.
    EXPECT_NEAR (pixel (f.button, 1, 1).getAlpha(), 51, 3);
    EXPECT_NEAR (pixel (f.button, 38, 22).getAlpha(), 51, 3);
    EXPECT_EQ (pixel (f.button, 39, 23).getAlpha(), 0);
}

TEST (TextButton, TextInTheToggleColourAtHalfAlphaWhenDisabled)
{
    TextButtonFixture f;
    // Wide, heavy letters make it likely that some pixel is wholly covered, so the highest alpha
    // found is the text's own and not that of a smoothed edge.
    f.button.setButtonText ("MMMMMMMM");

    // Renders afresh on each call, so it sees the latest state. The body is clear at rest, which
    // leaves the text as the only source of alpha.
    auto brightest = [&] {
        const auto image = snapshot (f.button);
        juce::Colour best;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    };

    EXPECT_NEAR (brightest().getAlpha(), 128, 3); // off colour: cream at half alpha
    f.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (brightest().getAlpha(), 255);
    EXPECT_TRUE (near (brightest(), cream, 4));

    f.parent.setEnabled (false); // a disabled parent disables the text too
    // The button is still toggled on, so this 128 comes from dimming the opaque cream, not from
    // the off colour.
    EXPECT_NEAR (brightest().getAlpha(), 128, 3);
}

// The library's default derives the font size from the button's height. Three very different
// heights must all give 18 here.
TEST (TextButton, FontIsTheOnesHeldByItsLookAndFeel)
{
    TextButtonFixture f;
    f.button.buttonLookAndFeel.buttonFont = brimlow::resources::iconFont (18.0f);
    for (int height : { 10, 24, 80 })
    {
        const auto font = f.button.getLookAndFeel().getTextButtonFont (f.button, height);
        EXPECT_EQ (font.getTypefacePtr(), brimlow::resources::iconTypeface());
        EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
    }
}

TEST (TextButton, TooLongTextIsShortenedWithAnEllipsis)
{
    TextButtonFixture f;
    const auto font = f.button.buttonLookAndFeel.buttonFont;
    f.button.setButtonText ("Randomise every knob");
    // The limit is 40 × 0.98 = 39.2 pixels. If the text fitted, the checks below would prove
    // nothing, so the test stops here.
    ASSERT_GT (font.getStringWidthFloat (f.button.getButtonText()), 40.0f * 0.98f);

    // The drawn text stays inside 98 % of the width: nothing in the last column.
    const auto image = snapshot (f.button);
    // Column 39 is the last of the 40. Counting the other drawn pixels too keeps an empty picture
    // from passing.
    int inLastColumns = 0, drawn = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                (x >= 39 ? inLastColumns : drawn) += 1;
    EXPECT_EQ (inLastColumns, 0);
    EXPECT_GT (drawn, 20);
}

TEST (TextButton, LookAndFeelColoursAndOwnership)
{
    auto button = std::make_unique<brimlow::FlatButton> (juce::Colours::grey, cream);
    // This reference points into the button and dangles once the button is reset at the end.
    auto& lf = button->buttonLookAndFeel;
    // Comparing addresses proves that the button uses its own look-and-feel, not an inherited one.
    EXPECT_EQ (&button->getLookAndFeel(), &lf);
    EXPECT_EQ (lf.findColour (juce::TextButton::buttonColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (lf.findColour (juce::TextButton::buttonOnColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (lf.findColour (juce::TextButton::textColourOffId), juce::Colours::grey);
    EXPECT_EQ (lf.findColour (juce::TextButton::textColourOnId), cream);

    // Clicking toggles with the editor's setting.
    button->setClickingTogglesState (true);
    button->setBounds (0, 0, 20, 20);
    button->setVisible (true);
    asComponent (*button).mouseDown (mouseEvent (*button, { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier));
    asComponent (*button).mouseUp (mouseEvent (*button, { 5.0f, 5.0f }));
    EXPECT_TRUE (button->getToggleState());
    button = nullptr; // detaches its look-and-feel before destroying it
}

//==============================================================================
TEST (ComboBox, KeysGoOnToTheParents)
{
    RecordingParent parent;
    brimlow::MenuBox box;
    box.addItem ("Default", 1);
    box.addItem ("Hot", 2);
    box.addItem ("Fat", 3);
    // Selects the middle item, so both up and down would have somewhere to move if the box handled
    // them.
    box.setSelectedId (2, juce::dontSendNotification);
    parent.addAndMakeVisible (box);

    for (const auto& key : { juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress (juce::KeyPress::downKey),
                             juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress ('f') })
    {
        // A false result is what lets JUCE offer the key to the parent next.
        EXPECT_FALSE (box.keyPressed (key)) << key.getTextDescription();
        EXPECT_EQ (box.getSelectedId(), 2);
    }

    juce::ComboBox plain; // the library's box would take the arrow keys
    plain.addItem ("Default", 1);
    plain.addItem ("Hot", 2);
    // The first of two items is selected, so the down key has a next item to go to.
    plain.setSelectedId (1, juce::dontSendNotification);
    EXPECT_TRUE (plain.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

TEST (ComboBox, LabelFollowsTheNameWhateverTheOrder)
{
    brimlow::PluginLookAndFeel lf;
    lf.scale = 2.0f;

    // As the editor builds it: empty name, look-and-feel, then the name.
    brimlow::MenuBox box;
    box.setLookAndFeel (&lf);
    box.addItem ("Hot", 2);
    box.setSelectedId (2, juce::dontSendNotification);
    // Setting the look-and-feel has already created the label, so a name given this late must be
    // passed on to it.
    box.setName ("circuitMenu");

    // The cast gives null if the first child is not a label, and the assertion stops the test
    // before it is used.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getName(), "circuitMenu");
    EXPECT_EQ (label->getText(), "Hot");
    EXPECT_FLOAT_EQ (lf.getLabelFont (*label).getHeight(), 20.0f);
    box.setLookAndFeel (nullptr);
}

} // namespace brimlow::test
