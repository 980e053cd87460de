// The editor's look-and-feel: colours, fonts by component name, combo boxes, pop-up menus and
// the corner resizer.
#include "WidgetTestSupport.h"

#include "resources/Resources.h"
#include "widgets/PluginLookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>

namespace brimlow::test
{

using namespace widgettest;

namespace
{
// The image starts cleared, so wherever the drawing call paints nothing the alpha reads 0. The
// tests below rely on that to show that an area was left alone.
juce::Image drawn (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

// Compares typeface pointers, not names or styles, so a font matches only if it holds the very
// typeface object passed in.
bool isEmbedded (const juce::Font& font, const juce::Typeface::Ptr& face)
{
    return font.getTypefacePtr() == face;
}
} // namespace

TEST (PluginLookAndFeel, StartsWithItsColourScheme)
{
    const PluginLookAndFeel lf;
    // The menu's two colours trade places on the highlighted item: 0xffe8e0cb is the text normally
    // and the background when highlighted, 0xe62b302c the reverse. The top byte is alpha, so 0xe6
    // makes the menu background about 90 % opaque.
    const struct
    {
        int id;
        juce::uint32 argb;
    } cases[] = {
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffe8e0cb },
        { juce::PopupMenu::highlightedTextColourId, 0xe62b302c },
        { juce::PopupMenu::backgroundColourId, 0xe62b302c },
        { juce::PopupMenu::textColourId, 0xffe8e0cb },
        { juce::BubbleComponent::backgroundColourId, 0xd525251d },
        { juce::BubbleComponent::outlineColourId, 0xd5eeece7 },
        { juce::TooltipWindow::textColourId, 0xd5eeece7 },
        { juce::TextEditor::highlightColourId, 0xffdedddd },
        { juce::TextEditor::outlineColourId, 0xff313030 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lf.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;

    EXPECT_EQ (lf.darkColour.getARGB(), 0xff2b302cu);
    EXPECT_EQ (lf.lightColour.getARGB(), 0xffe8e0cbu);
    EXPECT_FLOAT_EQ (lf.scale, 1.0f);
}

// The name picks the typeface and a base height, which the scale multiplies down to a floor of 10.
// "presetMenu" starts at 14, so scale 2 gives 28; "circuitMenu" starts at 10, so 1.3 gives 13, and
// 0.5 would give 5 but stays at 10.
TEST (PluginLookAndFeel, LabelFontByComponentNameAndScale)
{
    namespace res = brimlow::resources;
    const auto regular = res::regularTypeface(), bold = res::boldTypeface();

    const struct
    {
        const char* name;
        float scale;
        juce::Typeface::Ptr face;
        float height;
    } cases[] = {
        { "presetMenu", 1.0f, regular, 14.0f },
        { "presetMenu", 2.0f, regular, 28.0f },
        { "presetMenu", 0.5f, regular, 10.0f }, // 7, held at the minimum
        { "pluginVersion", 1.0f, regular, 10.0f }, // 9, held at the minimum
        { "pluginVersion", 1.5f, regular, 13.5f },
        { "pluginVersion", 0.5f, regular, 10.0f }, // 4.5, held at the legible minimum
        { "circuitMenu", 1.0f, bold, 10.0f },
        { "circuitMenu", 1.3f, bold, 13.0f },
        { "circuitMenu", 0.5f, bold, 10.0f },
        { "logoMenu", 2.0f, bold, 11.0f },  // any other name: bold 11, never scaled
        { "", 0.5f, bold, 11.0f },
        { "PresetMenu", 1.0f, bold, 11.0f }, // names compare case-sensitively
    };

    PluginLookAndFeel lf;
    for (const auto& c : cases)
    {
        // One look-and-feel serves all the cases, so the height has to follow the scale as it
        // stands when the font is asked for.
        lf.scale = c.scale;
        juce::Label label (c.name, "text");
        label.setFont (juce::Font (30.0f)); // the label's own font plays no part
        const auto font = lf.getLabelFont (label);
        EXPECT_TRUE (isEmbedded (font, c.face)) << c.name << " at " << c.scale;
        EXPECT_FLOAT_EQ (font.getHeight(), c.height) << c.name << " at " << c.scale;
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
    }
}

// A long preset name is shortened to fit the preset menu and keeps its "*" in view.
TEST (PluginLookAndFeel, PresetTextKeepsItsModifiedMarkWhenShortened)
{
    const auto font = brimlow::resources::regularFont (14.0f);
    const auto ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);
    const juce::String longName = "03 - A Very Long Classic Crunch Preset Name For A Small Window";

    struct Case { juce::String text; float width; juce::String expectedEnd; };
    const Case cases[] = {
        { "Crunch*", 200.0f, "Crunch*" },           // fits: unchanged
        { "Crunch", 200.0f, "Crunch" },
        { longName + "*", 150.0f, ellipsis + "*" }, // shortened, the mark kept
        { longName, 150.0f, ellipsis },
        { longName + "*", 8.0f, ellipsis + "*" },   // nothing of the name fits: the mark still shows
    };
    for (const auto& c : cases)
    {
        const auto fitted = brimlow::PluginLookAndFeel::fitPresetText (c.text, font, c.width);
        EXPECT_TRUE (fitted.endsWith (c.expectedEnd)) << fitted;
        // The width is checked only in the roomy cases. At 8 pixels the ellipsis and the mark are
        // kept even if they are wider than the space.
        if (c.width > 100.0f)
            EXPECT_LE (font.getStringWidthFloat (fitted), c.width) << fitted;
        // In a shortened text, what stands before the ellipsis must be the beginning of the
        // original, so letters are dropped from the end and not from the front or the middle.
        if (fitted != c.text)
            EXPECT_TRUE (c.text.startsWith (fitted.upToFirstOccurrenceOf (ellipsis, false, false))) << fitted;
    }
}

// Two fonts are involved. The box's own ignores the scale of 1.5: 16 for the preset menu, 14 for
// the others. The label's is looked up by the label's name and does scale: 14 x 1.5 = 21 and 10 x
// 1.5 = 15, with the fixed 11 for "logoMenu". That lookup works only because the label carries the
// box's name.
TEST (PluginLookAndFeel, ComboBoxTextLabelIsNamedAfterTheBoxAndFillsIt)
{
    PluginLookAndFeel lf;
    lf.scale = 1.5f;

    const struct
    {
        const char* name;
        bool embeddedRegular;
        float comboFontHeight;
        float labelFontHeight;
    } cases[] = {
        { "presetMenu", true, 16.0f, 21.0f },
        { "circuitMenu", false, 14.0f, 15.0f },
        { "logoMenu", false, 14.0f, 11.0f },
    };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setName (c.name);
        box.setBounds (0, 0, 120, 24);
        // A combo box builds its text label anew when its look-and-feel changes, so the name the
        // label is to carry is set beforehand.
        box.setLookAndFeel (&lf);
        box.addItem ("Hot", 2);
        box.setSelectedId (2, juce::dontSendNotification);

        const auto font = lf.getComboBoxFont (box);
        EXPECT_EQ (isEmbedded (font, brimlow::resources::regularTypeface()), c.embeddedRegular) << c.name;
        EXPECT_FLOAT_EQ (font.getHeight(), c.comboFontHeight) << c.name;

        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getName(), c.name);
        // In a box of 120 by 24 the label starts one pixel in and runs to the right edge, 1 + 119
        // = 120, so no room is kept back for an arrow button.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 0, 119, 23)) << c.name;
        EXPECT_EQ (label->getText(), "Hot");
        EXPECT_FLOAT_EQ (lf.getLabelFont (*label).getHeight(), c.labelFontHeight) << c.name;
        box.setLookAndFeel (nullptr);
    }
}

TEST (PluginLookAndFeel, ComboBoxIsFlatWithoutArrow)
{
    PluginLookAndFeel lf;
    juce::ComboBox box ("circuitMenu");
    box.setLookAndFeel (&lf);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff202020));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xfff0e9de));
    box.setColour (juce::ComboBox::buttonColourId, juce::Colours::red);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);
    box.setBounds (0, 0, 80, 20);

    const auto image = drawn (80, 20, [&] (juce::Graphics& g) { lf.drawComboBox (g, 80, 20, false, 60, 0, 20, 20, box); });
    // Opposite corners have the exact outline colour, so the outline is square; a rounded one
    // would leave them clear or blended.
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xfff0e9deu);
    EXPECT_EQ (image.getPixelAt (79, 19).getARGB(), 0xfff0e9deu);
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), 0xff202020u); // 1 pixel without focus
    for (int x = 60; x < 79; ++x)                                // where an arrow button would be
        for (int y = 1; y < 19; ++y)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xff202020u) << x << ", " << y;
    box.setLookAndFeel (nullptr);
}

TEST (PluginLookAndFeelWindowed, FocusedComboBoxHasATwoPixelOutline)
{
    REQUIRE_WINDOW_MANAGER();
    PluginLookAndFeel lf;
    juce::Component window;
    window.setBounds (0, 0, 200, 100);
    juce::ComboBox box ("circuitMenu");
    box.setLookAndFeel (&lf);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff202020));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xfff0e9de));
    box.setBounds (10, 10, 80, 20);
    window.addAndMakeVisible (box);
    window.addToDesktop (0);
    window.setVisible (true);

    // A new window may not be able to take the focus at once, so the request is repeated together
    // with the check until the box reports it.
    ASSERT_TRUE (pumpUntil ([&] {
        box.grabKeyboardFocus();
        return box.hasKeyboardFocus (false);
    }));

    EXPECT_EQ (pixel (box, 1, 1).getARGB(), 0xfff0e9deu);
    EXPECT_EQ (pixel (box, 2, 2).getARGB(), 0xff202020u);

    // Disabling the box brings the outline back to one pixel, so (1, 1) turns from outline into
    // background.
    box.setEnabled (false);
    EXPECT_EQ (pixel (box, 1, 1).getARGB(), 0xff202020u);

    window.removeFromDesktop();
    box.setLookAndFeel (nullptr);
}

TEST (PluginLookAndFeel, PopupMenuItems)
{
    PluginLookAndFeel lf;
    const juce::Rectangle<int> area (0, 0, 120, 24);
    const juce::Colour cream (0xffe8e0cb);

    // Ticked: a 5-pixel dot centred in the icon area (4, 4, 21, 16), not a tick mark.
    auto ticked = drawn (120, 24, [&] (juce::Graphics& g) {
        // The five flags after the area are separator, active, highlighted, ticked and sub-menu,
        // in that order.
        lf.drawPopupMenuItem (g, area, false, true, false, true, false, "Hot", {}, nullptr, nullptr);
    });
    // The icon area's centre is 4 + 21 / 2 = 14.5 across and 4 + 16 / 2 = 12 down, so the dot
    // covers about 12 to 17 across and 9.5 to 14.5 down. The four pixels checked next lie just
    // outside it, above, below, left and right.
    EXPECT_EQ (ticked.getPixelAt (14, 12).getARGB(), cream.getARGB());
    EXPECT_EQ (ticked.getPixelAt (14, 8).getAlpha(), 0);
    EXPECT_EQ (ticked.getPixelAt (14, 16).getAlpha(), 0);
    EXPECT_EQ (ticked.getPixelAt (10, 12).getAlpha(), 0);
    EXPECT_EQ (ticked.getPixelAt (19, 12).getAlpha(), 0);

    // Disabled and ticked: the dot at 30 % opacity.
    auto disabled = drawn (120, 24, [&] (juce::Graphics& g) {
        lf.drawPopupMenuItem (g, area, false, false, false, true, false, "Hot", {}, nullptr, nullptr);
    });
    EXPECT_NEAR (disabled.getPixelAt (14, 12).getAlpha(), 0.3 * 255, 2);

    // Highlighted: the cream background inside a 1-pixel margin.
    auto highlighted = drawn (120, 24, [&] (juce::Graphics& g) {
        lf.drawPopupMenuItem (g, area, false, true, true, false, false, "Hot", {}, nullptr, nullptr);
    });
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (highlighted.getPixelAt (1, 1).getARGB(), cream.getARGB());
    EXPECT_EQ (highlighted.getPixelAt (118, 22).getARGB(), cream.getARGB());

    // A sub-menu arrow at the right.
    auto subMenu = drawn (120, 24, [&] (juce::Graphics& g) {
        lf.drawPopupMenuItem (g, area, false, true, false, false, true, "Size", {}, nullptr, nullptr);
    });
    EXPECT_EQ (subMenu.getPixelAt (112, 12).getARGB(), cream.getARGB());

    // Separator: a dark row over a light one, 5 pixels in from each side.
    auto separator = drawn (120, 10, [&] (juce::Graphics& g) {
        lf.drawPopupMenuItem (g, { 0, 0, 120, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    // The two rows meet at the middle of the 10-pixel item: row 4 is black at 20 % (0x33) and row
    // 5 white at 40 % (0x66).
    EXPECT_EQ (separator.getPixelAt (60, 4).getARGB(), 0x33000000u);
    EXPECT_EQ (separator.getPixelAt (60, 5).getARGB(), 0x66ffffffu);
    EXPECT_EQ (separator.getPixelAt (60, 3).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (60, 6).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (4, 4).getAlpha(), 0);
    // Five pixels in from 120 leaves columns 5 to 114, so 114 is the last one painted and 115 is
    // clear again.
    EXPECT_EQ (separator.getPixelAt (114, 4).getARGB(), 0x33000000u);
    EXPECT_EQ (separator.getPixelAt (115, 4).getAlpha(), 0);
}

TEST (PluginLookAndFeel, PopupMenuBackgroundIsRoundedAndTranslucent)
{
    PluginLookAndFeel lf;
    auto image = drawn (100, 60, [&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, 100, 60); });
    const juce::Colour background (0xe62b302c);
    // ARGB images keep colours premultiplied by alpha, so a translucent colour can read back
    // slightly off; hence the comparison with a tolerance.
    EXPECT_TRUE (near (image.getPixelAt (50, 30), background));
    EXPECT_TRUE (near (image.getPixelAt (50, 1), background));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (99, 59).getAlpha(), 0);
}

TEST (PluginLookAndFeelWindowed, PopupMenusOpenInsideTheMenuParent)
{
    REQUIRE_WINDOW_MANAGER();
    juce::Component editor;
    editor.setBounds (0, 0, 700, 600);
    editor.addToDesktop (0);
    editor.setVisible (true);

    PluginLookAndFeel lf (&editor);
    juce::Component elsewhere;
    // The menu parent given at construction wins over the parent named in the options.
    EXPECT_EQ (lf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withParentComponent (&elsewhere)), &editor);

    // A combo box of the editor opens its menu as a child of the editor.
    juce::ComboBox box ("circuitMenu");
    box.setLookAndFeel (&lf);
    box.addItem ("Default", 1);
    box.addItem ("Hot", 2);
    box.setBounds (100, 100, 120, 24);
    editor.addAndMakeVisible (box);
    const int childrenBefore = editor.getNumChildComponents();

    box.showPopup();
    ASSERT_TRUE (pumpUntil ([&] { return editor.getNumChildComponents() == childrenBefore + 1; }));
    auto* menu = editor.getChildComponent (editor.getNumChildComponents() - 1);
    EXPECT_TRUE (editor.getLocalBounds().contains (menu->getBounds()));
    EXPECT_FALSE (menu->isOnDesktop());

    // The menu is a child of the editor and draws with lf, which is destroyed before the editor.
    // Dismissal finishes on the message loop, so the loop is pumped before the look-and-feel is
    // detached.
    juce::PopupMenu::dismissAllActiveMenus();
    pump (50);
    box.setLookAndFeel (nullptr);
    editor.removeFromDesktop();

    // Without a menu parent the options decide.
    PluginLookAndFeel loose;
    EXPECT_EQ (loose.getParentComponentForMenuOptions (juce::PopupMenu::Options().withParentComponent (&elsewhere)), &elsewhere);
}

TEST (PluginLookAndFeel, CornerResizerStrokesAndNoFrame)
{
    PluginLookAndFeel lf;
    auto corner = drawn (20, 20, [&] (juce::Graphics& g) { lf.drawCornerResizer (g, 20, 20, true, false); });

    int light = 0, dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const auto c = corner.getPixelAt (x, y);
            // The alpha limit leaves out the soft edges of the strokes. The alpha is then set to
            // full, because the colours compared with are opaque.
            light += c.getAlpha() > 0x80 && near (c.withAlpha (1.0f), lf.lightColour, 12) ? 1 : 0;
            dark += c.getAlpha() > 0x80 && near (c.withAlpha (1.0f), lf.darkColour, 12) ? 1 : 0;
            // x + y is constant along a diagonal from bottom left to top right, so this covers the
            // triangle at the top left: (8, 8) sums to 16 and must be clear, while (9, 8) sums to
            // 17 and may hold ink.
            if (x + y < 17)
                ASSERT_EQ (c.getAlpha(), 0) << x << ", " << y; // above the first stroke
        }
    EXPECT_GT (light, 10);
    EXPECT_GT (dark, 10);

    auto frame = drawn (50, 50, [&] (juce::Graphics& g) { lf.drawResizableFrame (g, 50, 50, juce::BorderSize<int> (4)); });
    for (int i = 0; i < 50; ++i)
    {
        ASSERT_EQ (frame.getPixelAt (i, 0).getAlpha(), 0);
        ASSERT_EQ (frame.getPixelAt (0, i).getAlpha(), 0);
        // Row 4 is the first one inside the 4-pixel border, so a line along the border's inner
        // edge would show up here.
        ASSERT_EQ (frame.getPixelAt (i, 4).getAlpha(), 0);
    }
}

} // namespace brimlow::test
