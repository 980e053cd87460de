/*
 * Draws the About layer and the fixed-size panel in its middle. The panel fills its labels and
 * text box once, in its constructor, from build constants and plug-in macros; afterwards only
 * layout, painting and the close button are at work. The overlay's visibility switches the whole
 * thing on and off, while the panel inside stays marked visible.
 */
#include "windows/AboutOverlay.h"

#include "resources/Resources.h"

#include "BuildInfo.h"

namespace brimlow
{
namespace
{
constexpr const char* productName = JucePlugin_Name;
const juce::Colour white { 0xffffffffu };

void styleLabel (juce::Label& label, const juce::String& text, const juce::Font& font)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, white);
}
} // namespace

AboutPanel::AboutPanel()
{
    styleLabel (title, productName, juce::Font (12.0f, juce::Font::bold));
    addAndMakeVisible (title);

    version.setName ("versionLabel");
    styleLabel (version, versionText(), juce::Font (10.0f));
    addAndMakeVisible (version);

    content.setName ("contentBox");
    content.setMultiLine (true, true);
    content.setReadOnly (true);
    content.setColour (juce::TextEditor::textColourId, white);
    content.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    // The false suppresses the change notification, as dontSendNotification does for the labels.
    content.setText (productText(), false);
    addAndMakeVisible (content);

    footer.setName ("footerLabel");
    styleLabel (footer, footerText(), juce::Font (10.0f));
    addAndMakeVisible (footer);

    close.setButtonText ("x");
    close.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    close.setColour (juce::TextButton::textColourOffId, white);
    close.setColour (juce::TextButton::textColourOnId, white);
    close.addListener (this);
    addAndMakeVisible (close);

    logo = resources::makerLogo();
    // Comes last because it triggers resized(), which lays out the children set up above.
    setSize (panelWidth, panelHeight);
}

AboutPanel::~AboutPanel()
{
    close.removeListener (this);
}

juce::String AboutPanel::versionText()
{
    // The line break puts the build under the version; the label's 25 px height has room for two
    // lines of the 10 px font.
    return juce::String ("v") + buildInfo::version + "\r\n(" + buildInfo::build + ")";
}

juce::String AboutPanel::productText()
{
    return juce::String ("Analog modeled british distortion pedal.")
           + "\r\n\r\n"
           + "Designed and developed by " + JucePlugin_Manufacturer + ". Built with the JUCE framework."
           + "\r\n\r\n"
           + "Visit " + JucePlugin_ManufacturerWebsite + " to review this product EULA and to get support.";
}

juce::String AboutPanel::footerText()
{
    // The sign is not ASCII, so its bytes need CharPointer_UTF8; a plain char literal passed to
    // juce::String is expected to be ASCII.
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + JucePlugin_Manufacturer + ". All rights reserved.";
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    // An invalid image leaves the space empty. A logo 200 px wide in the 285 px panel starts at x
    // = (285 - 200) / 2 = 42.
    if (logo.isValid())
        g.drawImageAt (logo, (getWidth() - logo.getWidth()) / 2, logoTop);
}

void AboutPanel::resized()
{
    const auto w = getWidth();
    title.setBounds (0, 50, w, 15);
    // Version and text box hang from the title: with the title at y = 50 the version spans 68 to
    // 93 and the box 118 to 278, clear of the footer at 320.
    version.setBounds (0, title.getY() + 18, w, 25);
    content.setBounds (3, version.getBottom() + 25, w - 3, 160);
    footer.setBounds (0, 320, w, 15);
    close.setBounds (w - 25, 0, 24, 24);
}

void AboutPanel::buttonClicked (juce::Button* button)
{
    // Hides the parent layer, not the panel. Were the panel itself hidden, showing the overlay
    // again would bring up the dimming alone.
    if (button == &close)
        if (auto* layer = getParentComponent())
            layer->setVisible (false);
}

AboutOverlay::AboutOverlay()
{
    addAndMakeVisible (panel);
    setVisible (false);
}

void AboutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dimColour));
}

void AboutOverlay::resized()
{
    // Runs whenever the overlay changes size, so the panel stays centred and keeps its own size.
    panel.centreWithSize (AboutPanel::panelWidth, AboutPanel::panelHeight);
}
} // namespace brimlow
