// The About overlay: structure, texts, layout at several editor sizes, pixels and show/hide.
#include "WindowsTestSupport.h"

#include "windows/AboutOverlay.h"

#include "BuildInfo.h"

#include <regex>

namespace brimlow::test
{


namespace
{
// A white backdrop of the given size with the overlay on top, as the editor holds it.
struct Backdrop : juce::Component
{
    // The button goes in first so that the overlay lies in front of it. addChildComponent leaves
    // the overlay hidden, as the show and hide test expects at its start. The backdrop itself has
    // to be visible, because getComponentAt finds nothing inside a hidden component.
    Backdrop (int w, int h)
    {
        addAndMakeVisible (behind);
        addChildComponent (overlay);
        setSize (w, h);
        setVisible (true);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    void resized() override
    {
        // Covers the top left corner, where the show and hide test probes (20, 20).
        behind.setBounds (0, 0, 40, 40);
        overlay.setBounds (getLocalBounds());
    }

    juce::TextButton behind { "behind" };
    AboutOverlay overlay;
};

// Loads the image from the source tree, so the pixel test compares the panel with the file itself
// and not with a copy taken from the overlay.
juce::Image makerLogoFile()
{
    return juce::ImageFileFormat::loadFrom (juce::File (BRIMLOW_SOURCE_DIR "/src/resources/images/maker_logo.png"));
}
} // namespace

TEST (AboutOverlay, TextsFontsAndStyles)
{
    AboutPanel panel;

    EXPECT_EQ (panel.title.getText(), "The Brimlow");
    // The version and the build of this very build: "b" + commit count + "." + commit.
    EXPECT_EQ (panel.version.getText(), juce::String ("v1.0.1\r\n(") + buildInfo::build + ")");
    // regex_match has to match the whole string: "b1234.0a1b2c3" passes, while three digits after
    // the "b" or a trailing character fail.
    EXPECT_TRUE (std::regex_match (std::string (buildInfo::build), std::regex ("b[0-9]{4,}\\.([0-9a-f]{7,}|unknown)")))
        << buildInfo::build;
    EXPECT_EQ (panel.version.getName(), "versionLabel");
    EXPECT_EQ (panel.content.getName(), "contentBox");
    EXPECT_EQ (panel.footer.getName(), "footerLabel");
    EXPECT_EQ (panel.close.getButtonText(), "x");

    struct LabelCase { juce::Label* label; float height; bool bold; };
    for (const auto& c : { LabelCase { &panel.title, 12.0f, true },
                           LabelCase { &panel.version, 10.0f, false },
                           LabelCase { &panel.footer, 10.0f, false } })
    {
        SCOPED_TRACE (c.label->getText().toStdString());
        EXPECT_FLOAT_EQ (c.label->getFont().getHeight(), c.height);
        EXPECT_EQ (c.label->getFont().isBold(), c.bold);
        EXPECT_EQ (c.label->getJustificationType(), juce::Justification::centred);
        EXPECT_FALSE (c.label->isEditableOnSingleClick() || c.label->isEditableOnDoubleClick());
        EXPECT_EQ (c.label->findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_TRUE (c.label->getText().isNotEmpty());
    }

    // The box keeps the text with its line ends made plain.
    const auto text = AboutPanel::productText();
    EXPECT_EQ (panel.content.getText(), text.replace ("\r\n", "\n"));
    // fromTokens splits at single characters, not at a sequence, so each blank line is first
    // turned into one marker character. Splitting at the line ends directly would also break up a
    // paragraph that holds a single line end.
    const auto paragraphs = juce::StringArray::fromTokens (text.replace ("\r\n\r\n", "\x01"), "\x01", "");
    ASSERT_EQ (paragraphs.size(), 3) << text;
    EXPECT_EQ (paragraphs[0], "Analog modeled british distortion pedal.");
    EXPECT_TRUE (paragraphs[2].startsWith ("Visit ") && paragraphs[2].endsWith (" to review this product EULA and to get support."))
        << paragraphs[2];
    EXPECT_TRUE (panel.content.isMultiLine() && panel.content.isReadOnly());
    EXPECT_EQ (panel.content.findColour (juce::TextEditor::textColourId), juce::Colours::white);
    // The text box and the cross have fully transparent backgrounds, so the panel's grey shows
    // behind their white text.
    EXPECT_EQ (panel.content.findColour (juce::TextEditor::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (panel.close.findColour (juce::TextButton::buttonColourId).getAlpha(), 0);
    EXPECT_EQ (panel.close.findColour (juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ (panel.close.findColour (juce::TextButton::textColourOnId), juce::Colours::white);
}

TEST (AboutOverlay, PanelStaysCentredAtItsOwnSizeWhateverTheEditorSize)
{
    struct Case { int w, h; };
    // The last size is odd both ways, to pin down the rounding.
    for (const auto& c : { Case { 700, 600 }, Case { 466, 400 }, Case { 1400, 1200 }, Case { 1023, 877 } })
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        Backdrop backdrop (c.w, c.h);
        const auto& panel = backdrop.overlay.panel;

        EXPECT_EQ (backdrop.overlay.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
        // Whole-number division: 1023 x 877 gives x = 511 - 142 = 369 and y = 438 - 170 = 268. The
        // 142 is half of 285 rounded down.
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (c.w / 2 - 142, c.h / 2 - 170, 285, 340));

        // Child bounds are relative to the panel, so the same numbers hold for each editor size.
        EXPECT_EQ (panel.title.getBounds(), juce::Rectangle<int> (0, 50, 285, 15));
        EXPECT_EQ (panel.version.getBounds(), juce::Rectangle<int> (0, 68, 285, 25));
        EXPECT_EQ (panel.content.getBounds(), juce::Rectangle<int> (3, 118, 282, 160));
        EXPECT_EQ (panel.footer.getBounds(), juce::Rectangle<int> (0, 320, 285, 15));
        EXPECT_EQ (panel.close.getBounds(), juce::Rectangle<int> (260, 0, 24, 24));
    }
}

TEST (AboutOverlay, PixelsOfTheDimmedEditorThePanelAndTheLogo)
{
    Backdrop backdrop (700, 600);
    // The overlay starts hidden, and a snapshot leaves hidden children out.
    backdrop.overlay.setVisible (true);
    const auto image = backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 1.0f);
    // The panel's corner in a 700 x 600 editor: 350 - 142 and 300 - 170. The last backdrop point
    // below is (207, 129), one pixel outside that corner, so the dimming has to reach right up to
    // the panel.
    const juce::Point<int> panel { 208, 130 };

    // The editor shows through the 20 % black layer: white becomes 80 % grey.
    for (const auto& p : { juce::Point<int> (100, 50), juce::Point<int> (690, 590), panel - juce::Point<int> (1, 1) })
        EXPECT_TRUE (near (image.getPixelAt (p.x, p.y), juce::Colour (0xffcccccc))) << p.toString() << " "
                                                                                     << image.getPixelAt (p.x, p.y).toString();

    // The panel's own grey where no child draws.
    for (const auto& p : { juce::Point<int> (5, 5), juce::Point<int> (5, 45), juce::Point<int> (280, 300), juce::Point<int> (284, 339) })
        EXPECT_EQ (image.getPixelAt (panel.x + p.x, panel.y + p.y), juce::Colour (AboutPanel::backgroundColour)) << p.toString();

    // The logo at its own size, centred, 10 pixels from the top: every opaque pixel of the file.
    const auto logo = makerLogoFile();
    ASSERT_TRUE (logo.isValid());
    ASSERT_EQ (logo.getBounds(), juce::Rectangle<int> (165, 32));
    // Counted so that the loop cannot pass by comparing nothing, as it would with a file that has
    // no opaque pixel.
    int opaque = 0;
    for (int y = 0; y < logo.getHeight(); ++y)
        for (int x = 0; x < logo.getWidth(); ++x)
            if (logo.getPixelAt (x, y).getAlpha() == 255)
            {
                ++opaque;
                // The 60 centres the logo: (285 - 165) / 2. An ASSERT ends the test at the first
                // wrong pixel and spares thousands of repeated failures.
                ASSERT_TRUE (near (image.getPixelAt (panel.x + 60 + x, panel.y + 10 + y), logo.getPixelAt (x, y)))
                    << x << "," << y;
            }
    EXPECT_GT (opaque, 100);

    // White text: the title, both lines of the version, the product text, the footer and "x".
    const auto white = juce::Colours::white;
    // Moves a rectangle from panel to snapshot coordinates: (0, 50, 285, 15) becomes (208, 180,
    // 285, 15).
    const auto at = [panel] (int x, int y, int w, int h) { return juce::Rectangle<int> (panel.x + x, panel.y + y, w, h); };
    EXPECT_GT (countPixelsNear (image, at (0, 50, 285, 15), white), 10);
    // The version label is 25 pixels high and holds two lines. Its upper and lower halves are
    // counted apart, so a lost second line is noticed.
    EXPECT_GT (countPixelsNear (image, at (0, 68, 285, 12), white), 10);
    EXPECT_GT (countPixelsNear (image, at (0, 81, 285, 12), white), 10);
    EXPECT_GT (countPixelsNear (image, at (3, 118, 282, 160), white), 100);
    EXPECT_GT (countPixelsNear (image, at (0, 320, 285, 15), white), 10);
    // A single small glyph has few fully white pixels, hence the low limit.
    EXPECT_GT (countPixelsNear (image, at (260, 0, 24, 24), white), 3);
}

TEST (AboutOverlay, ShownTwiceStaysVisibleAndOneClickOnTheCrossHidesIt)
{
    Backdrop backdrop (700, 600);
    auto& overlay = backdrop.overlay;
    EXPECT_FALSE (overlay.isVisible());
    // The point lies on the button and well outside the panel, whose corner is at (208, 130).
    // Whatever is found there is thus the button or the overlay itself, not one of the panel's
    // children.
    EXPECT_EQ (backdrop.getComponentAt (20, 20), &backdrop.behind);

    overlay.setVisible (true);
    // A second show must not act as a toggle.
    overlay.setVisible (true);
    EXPECT_TRUE (overlay.isVisible());

    // While visible it covers the editor and takes its clicks.
    EXPECT_EQ (backdrop.getComponentAt (20, 20), &overlay);

    click (overlay.panel.close);
    EXPECT_FALSE (overlay.isVisible());
    // Once hidden, the overlay no longer stands between the mouse and the button.
    EXPECT_EQ (backdrop.getComponentAt (20, 20), &backdrop.behind);

    // And again after hiding.
    overlay.setVisible (true);
    EXPECT_TRUE (overlay.isVisible());
    // A second round catches a cross that works just once.
    click (overlay.panel.close);
    EXPECT_FALSE (overlay.isVisible());
}

} // namespace brimlow::test
