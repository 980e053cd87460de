#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The About overlay: a dimming layer over the whole editor with a small panel in its centre
// showing the maker's logo, the product name, version and build, a product text and a footer.
namespace brimlow
{
// The panel: logo, title, version, product text, footer and a close button "x".
class AboutPanel : public juce::Component,
                    private juce::Button::Listener
{
public:
    static constexpr int panelWidth = 285, panelHeight = 340;
    static constexpr juce::uint32 backgroundColour = 0xff393a3c;
    static constexpr int logoTop = 10;

    AboutPanel();
    ~AboutPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // "v1.0.1\r\n(b0123.abcdef0)": version and build of this plug-in (see BuildInfo.h).
    static juce::String versionText();
    // Three paragraphs: what the product is, credits, where to get support.
    static juce::String productText();
    static juce::String footerText();

    juce::Label title;
    juce::Label version;
    juce::TextEditor content;
    juce::Label footer;
    juce::TextButton close;

private:
    void buttonClicked (juce::Button*) override;

    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};

// The dimming layer; the editor gives it its whole area and shows it from the logo menu's "About".
// Hidden on construction. While visible it covers the editor and takes its mouse clicks.
class AboutOverlay : public juce::Component
{
public:
    static constexpr juce::uint32 dimColour = 0x33000000; // black at 20 %

    AboutOverlay();

    void paint (juce::Graphics&) override;
    void resized() override;

    AboutPanel panel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
} // namespace brimlow
