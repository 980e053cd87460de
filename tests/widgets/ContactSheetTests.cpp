// A contact sheet of every widget in its states, drawn with the embedded artwork and fonts.
// Set BRIMLOW_WIDGET_SHEET to a file path to keep it as a PNG (scripts/widget-sheet.sh does).
#include "WidgetTestSupport.h"

#include "plugin/BrimlowProcessor.h"
#include "resources/Resources.h"
#include "widgets/FilmStripKnob.h"
#include "widgets/PowerLed.h"
#include "widgets/ColourKnob.h"
#include "widgets/MenuBox.h"
#include "widgets/Footswitch.h"
#include "widgets/ResizeCorner.h"
#include "widgets/CaptionLabel.h"
#include "widgets/ScaledImage.h"
#include "widgets/FlatButton.h"
#include "widgets/PluginLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brimlow::test
{

using namespace widgettest;
namespace res = brimlow::resources;

namespace
{
// inkIn counts every pixel that differs from windowColour as ink, so the sheet's background must
// be filled with exactly this colour.
const juce::Colour textColour (0xfff0e9de), panelColour (0xff3f3f3f), windowColour (0xff171819);
// Widgets start to the right of the caption column, which leaves 750 of the 900 pixels for them.
constexpr int sheetWidth = 900, rowHeight = 110, captionWidth = 150;

// A pop-up menu drawn item by item with the look-and-feel, as the menu window would.
struct MenuSample : juce::Component
{
    explicit MenuSample (juce::LookAndFeel& lf) : lookAndFeel (lf) {}

    void paint (juce::Graphics& g) override
    {
        // The background goes first, or it would cover the items.
        lookAndFeel.drawPopupMenuBackground (g, getWidth(), getHeight());
        // Between them the rows turn on each flag at least once, and "Fat" is ticked but inactive.
        const struct
        {
            const char* text;
            bool separator, active, highlighted, ticked, subMenu;
        } items[] = {
            { "Default", false, true, false, true, false }, { "Hot", false, true, true, false, false },
            { "Fat", false, false, false, true, false },    { "", true, true, false, false, false },
            { "Window size", false, true, false, false, true },
        };
        // Four items of 20 pixels, a separator of 10 and this start of 4 come to 94, the height
        // buildSheet gives the sample.
        int y = 4;
        for (const auto& item : items)
        {
            const int h = item.separator ? 10 : 20;
            lookAndFeel.drawPopupMenuItem (g, { 2, y, getWidth() - 4, h }, item.separator, item.active,
                                           item.highlighted, item.ticked, item.subMenu, item.text, {}, nullptr, nullptr);
            y += h;
        }
    }

    // Held by reference, so the look-and-feel must outlive the sample. On the sheet it belongs to
    // the Sheet, which clears its widgets first.
    juce::LookAndFeel& lookAndFeel;
};

// Draws the corner resizer as it shows under the pointer.
struct CornerSample : juce::Component
{
    explicit CornerSample (brimlow::PluginLookAndFeel& lf) : lookAndFeel (lf) {}
    // The two flags are pointer over and dragging, so this draws the hover look without a mouse
    // event.
    void paint (juce::Graphics& g) override { lookAndFeel.drawCornerResizer (g, getWidth(), getHeight(), true, false); }
    brimlow::PluginLookAndFeel& lookAndFeel;
};

// Owns the widgets and everything they depend on. buildSheet fills the vectors, paint draws only
// the background, captions and row lines, and the widgets paint themselves on top as children.
struct Sheet : juce::Component
{
    Sheet()
    {
        // Children without a look-and-feel of their own inherit this one from the sheet.
        setLookAndFeel (&lookAndFeel);
        // The alpha 0xd9 is 217 of 255, about 85 % opaque, so some of the window colour shows
        // through.
        lookAndFeel.setColour (juce::ComboBox::backgroundColourId, panelColour.withAlpha ((juce::uint8) 0xd9));
        lookAndFeel.setColour (juce::ComboBox::outlineColourId, textColour);
        lookAndFeel.setColour (juce::ComboBox::textColourId, textColour);
        lookAndFeel.setColour (juce::Label::textColourId, textColour);
    }

    ~Sheet() override
    {
        knobs.clear(); // bubbles first, with their knobs
        owned.clear();
        // The Component base is destroyed after the members, so a pointer left in it would outlive
        // the look-and-feel.
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (windowColour);
        g.setFont (res::regularFont (15.0f));
        for (size_t i = 0; i < captions.size(); ++i)
        {
            g.setColour (textColour.withAlpha (0.8f));
            // The text box runs from 12 to 12 + 134 = 146, just short of the widgets at 150, and
            // holds at most three lines.
            g.drawFittedText (captions[i], 12, (int) i * rowHeight, captionWidth - 16, rowHeight, juce::Justification::centredLeft, 3);
            g.setColour (panelColour);
            // Draws on the last pixel row of each band: y = 109 for the first, 219 for the second.
            g.drawHorizontalLine ((int) (i + 1) * rowHeight - 1, 0.0f, (float) getWidth());
        }
    }

    // Adds the widget as a child and takes ownership of it. The returned reference stays good when
    // the vector grows, since only the pointer moves and not the widget.
    template <typename T>
    T& place (std::unique_ptr<T> widget, juce::Rectangle<int> bounds)
    {
        auto& ref = *widget;
        ref.setBounds (bounds);
        addAndMakeVisible (ref);
        owned.push_back (std::move (widget));
        return ref;
    }

    // Centres the widget vertically in its row but aligns it left in its column. For example, cell
    // (1, 2, 45, 42) gives x = 150 + 200 = 350 and y = 110 + 34 = 144.
    juce::Rectangle<int> cell (int row, int column, int width, int height, int columnWidth = 100) const
    {
        return { captionWidth + column * columnWidth, row * rowHeight + (rowHeight - height) / 2, width, height };
    }

    // Declared first and so destroyed last, because the knobs are given one of its parameters.
    BrimlowProcessor processor; // the knobs show its Gain parameter's text
    brimlow::PluginLookAndFeel lookAndFeel { this };
    std::vector<juce::String> captions;
    // Plain pointers to buttons that owned keeps alive, each with the state it is to show in the
    // picture.
    std::vector<std::pair<juce::Button*, juce::Button::ButtonState>> buttonStates;
    std::vector<std::unique_ptr<brimlow::FilmStripKnob>> knobs;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

// Fills the sheet from top to bottom. paint puts caption i beside row i, so each step of row must
// go with exactly one new caption.
void buildSheet (Sheet& sheet)
{
    // Both kinds of knob use these five values, so their rows can be compared column by column.
    const double steps[] = { 0.0, 0.25, 0.5, 0.75, 1.0 };
    int row = 0;

    // Film-strip knobs at five values, the last with its value bubble.
    sheet.captions.push_back ("FilmStripKnob\n0, .25, .5, .75, 1");
    for (int i = 0; i < 5; ++i)
    {
        auto knob = std::make_unique<brimlow::FilmStripKnob> (res::knobStrip(), sheet.processor.getParameters()[1]);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setRange (0.0, 1.0, 0.0);
        knob->setValue (steps[i]);
        knob->setLookAndFeel (&sheet.lookAndFeel);
        knob->valueBubble.enabled = true;
        // With the sheet as its parent, the bubble is a child component and appears in the
        // snapshot. Without a parent it would open on the desktop.
        knob->valueBubble.parent = &sheet;
        // Moving the knob down by 18 puts its top 25 + 18 = 43 pixels into the row, which leaves
        // room above for the bubble.
        knob->setBounds (sheet.cell (row, i, 60, 59).translated (0, 18));
        sheet.addAndMakeVisible (*knob);
        sheet.knobs.push_back (std::move (knob));
    }
    {
        auto& last = *sheet.knobs.back();
        // The knob reads the application's modifier state, not just the event's copy, so the left
        // button must appear held there too.
        const ScopedModifiers held (juce::ModifierKeys::leftButtonModifier);
        // No release follows, because a release would start the bubble's hiding.
        last.mouseDown (mouseEvent (last, { 30.0f, 30.0f }, juce::ModifierKeys::leftButtonModifier, 1, { 30.0f, 30.0f }));
        // With its timer stopped, the bubble cannot vanish before the snapshot is taken.
        last.getBubble()->stopTimer();
    }

    // LED off and on, footswitch up and pressed.
    ++row;
    sheet.captions.push_back ("PowerLed (LED)\nFootswitch");
    for (int i = 0; i < 2; ++i)
    {
        auto led = std::make_unique<brimlow::PowerLed> (res::ledStrip(), res::ledFrames);
        led->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        led->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        led->setRange (0.0, 1.0);
        // The values 0 and 1 pick the off and on frames. Anything below 1 would still show the LED
        // off.
        led->setValue (i);
        sheet.place (std::move (led), sheet.cell (row, i, 45, 42));
    }
    for (int i = 0; i < 2; ++i)
    {
        auto footswitch = std::make_unique<brimlow::Footswitch>();
        footswitch->setImages (false, true, true, res::footswitchUp(), 1.0f, {}, res::footswitchUp(), 1.0f, {},
                               res::footswitchDown(), 1.0f, {});
        // The cell is centred for 113 × 104, then withSize trims the widget to 100 × 92 from the
        // same top-left corner, so that it fits its 100-pixel column.
        auto& placed = sheet.place (std::move (footswitch), sheet.cell (row, 2 + i, 113, 104).withSize (100, 92));
        // Only noted here and applied at the end of the function.
        sheet.buttonStates.push_back ({ &placed, i == 0 ? juce::Button::buttonNormal : juce::Button::buttonDown });
    }
    sheet.place (std::make_unique<CornerSample> (sheet.lookAndFeel), sheet.cell (row, 5, 24, 24).translated (40, 0));

    // Colour knobs with their captions, and a disabled caption.
    ++row;
    sheet.captions.push_back ("ColourKnob\nCaptionLabel");
    const char* names[] = { "IN", "OUT", "MIX", "GATE", "TYPE" };
    const auto discBackground = textColour.withMultipliedBrightness (1.0f / 1.4f).withAlpha (0.8f);
    for (int i = 0; i < 5; ++i)
    {
        auto knob = std::make_unique<brimlow::ColourKnob> (discBackground, textColour, nullptr);
        knob->setRange (0.0, 1.0, 0.0);
        knob->setValue (steps[i]);
        // The shift of 20 centres the 40-pixel knob over its 80-pixel caption, both at 40 in the
        // column. The knob ends at 63 in the row and the caption starts at 71.
        sheet.place (std::move (knob), sheet.cell (row, i, 40, 40).translated (20, -12));

        auto caption = std::make_unique<brimlow::CaptionLabel>();
        caption->setText (names[i], juce::dontSendNotification);
        caption->setFont (res::boldFont (13.0f));
        caption->setColour (juce::Label::textColourId, textColour);
        caption->setJustificationType (juce::Justification::centred);
        caption->setEnabled (i != 4);
        sheet.place (std::move (caption), sheet.cell (row, i, 80, 20).translated (0, 26));
    }

    // Preset-bar buttons: six icons and HQ off/on; then over and pressed highlights.
    ++row;
    sheet.captions.push_back ("FlatButton\nicons, HQ off/on,\nover, down");
    const juce::juce_wchar glyphs[] = { res::icons::caretLeft, res::icons::caretRight, res::icons::floppy,
                                        res::icons::cross, res::icons::shuffle, res::icons::rotate };
    int x = 0;
    // Places one button at x and moves x on by 38: 30 for the button and 8 for the gap. It
    // captures x and row by reference, so the order of the calls is the order on the sheet.
    auto addButton = [&] (const juce::String& text, juce::Font font, bool on, juce::Button::ButtonState state) {
        auto button = std::make_unique<brimlow::FlatButton> (on ? textColour : textColour.withAlpha (0.5f), textColour);
        button->setButtonText (text);
        button->buttonLookAndFeel.buttonFont = font;
        button->setToggleState (on, juce::dontSendNotification);
        auto& placed = sheet.place (std::move (button), { captionWidth + x, row * rowHeight + 40, 30, 30 });
        sheet.buttonStates.push_back ({ &placed, state });
        x += 38;
    };
    for (auto glyph : glyphs)
        addButton (juce::String::charToString (glyph), res::iconFont (16.0f), false, juce::Button::buttonNormal);
    addButton ("HQ", res::boldFont (13.0f), false, juce::Button::buttonNormal);
    addButton ("HQ", res::boldFont (13.0f), true, juce::Button::buttonNormal);
    // A wider gap sets the two highlight samples apart from the plain buttons.
    x += 20;
    addButton (juce::String::charToString (res::icons::floppy), res::iconFont (16.0f), false, juce::Button::buttonOver);
    addButton (juce::String::charToString (res::icons::floppy), res::iconFont (16.0f), false, juce::Button::buttonDown);

    // Combo boxes named as in the editor, and a pop-up menu of the look-and-feel.
    ++row;
    sheet.captions.push_back ("MenuBox\npop-up menu");
    const struct
    {
        const char* name;
        const char* item;
    } boxes[] = { { "circuitMenu", "Hot" }, { "presetMenu", "00 - INIT" }, { "logoMenu", "Menu" } };
    for (int i = 0; i < 3; ++i)
    {
        auto box = std::make_unique<brimlow::MenuBox>();
        box->setName (boxes[i].name);
        box->addItem (boxes[i].item, 1);
        box->setSelectedId (1, juce::dontSendNotification);
        box->setJustificationType (juce::Justification::centred);
        sheet.place (std::move (box), { captionWidth + i * 130, row * rowHeight + 44, 120, 22 });
    }
    // Starts 40 pixels after the last combo box ends (380 against 420) and spans 8 to 102 within
    // the row of 110.
    sheet.place (std::make_unique<MenuSample> (sheet.lookAndFeel), { captionWidth + 420, row * rowHeight + 8, 130, 94 });

    // The pedal artwork scaled down.
    ++row;
    sheet.captions.push_back ("ScaledImage\n(artwork at 0.1)");
    auto artwork = std::make_unique<brimlow::ScaledImage>();
    artwork->image = res::pedalArtwork();
    artwork->scale = 0.1f;
    sheet.place (std::move (artwork), sheet.cell (row, 0, 77, 102));

    // The height follows from the last row used: row 5 gives 6 × 110 = 660.
    sheet.setSize (sheetWidth, (row + 1) * rowHeight);

    // Button states last: adding a button to its parent settles its state from the real pointer.
    for (auto [button, state] : sheet.buttonStates)
        button->setState (state);
}

// The area must lie inside the image: JUCE returns transparent black for pixels outside it, which
// would count as ink.
int inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int ink = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ink += image.getPixelAt (x, y) != windowColour ? 1 : 0;
    return ink;
}
} // namespace

TEST (ContactSheet, ShowsEveryWidgetInItsStates)
{
    Sheet sheet;
    buildSheet (sheet);
    // At scale 1 the component coordinates are also pixel coordinates, so the children's bounds
    // can index the image directly.
    const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);

    // Every widget left ink in its cell.
    for (auto* child : sheet.getChildren())
        EXPECT_GT (inkIn (image, child->getBounds().getIntersection (image.getBounds())), 0)
            << typeid (*child).name() << " at " << child->getBounds().toString();

    // Knobs at 0 and at 1 show different frames.
    const auto first = sheet.knobs.front()->getBounds(), last = sheet.knobs.back()->getBounds();
    // All knobs have the same size, so the first and last can be compared pixel by pixel at the
    // same offsets.
    int differing = 0;
    for (int y = 0; y < first.getHeight(); ++y)
        for (int x = 0; x < first.getWidth(); ++x)
            differing += image.getPixelAt (first.getX() + x, first.getY() + y)
                                 != image.getPixelAt (last.getX() + x, last.getY() + y) ? 1 : 0;
    EXPECT_GT (differing, 50);

    // Without the variable the test only checks the picture and writes nothing.
    if (const auto path = juce::SystemStats::getEnvironmentVariable ("BRIMLOW_WIDGET_SHEET", {}); path.isNotEmpty())
    {
        juce::File file (path);
        // JUCE's output stream appends to an existing file, so an older sheet has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << path;
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}

} // namespace brimlow::test
