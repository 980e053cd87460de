// Embedded artwork and fonts of the editor.
//
// Images come from juce::ImageCache (decoded once, shared while held; an image that fails to
// decode is an invalid juce::Image). Typefaces are created once per process and live until the
// plug-in is unloaded.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace brimlow::resources
{
// Pixel sizes and frame layout of the images.
constexpr int backgroundWidth = 1400, backgroundHeight = 1080;
constexpr int pedalWidth = 764, pedalHeight = 1015;
constexpr int knobFrames = 128, knobFrameWidth = 121, knobFrameHeight = 118;  // stacked, min at top
constexpr int ledFrames = 2, ledFrameWidth = 45, ledFrameHeight = 42;         // off above on
constexpr int footswitchWidth = 113, footswitchHeight = 104;
constexpr int makerLogoWidth = 165, makerLogoHeight = 32;

// Icon font code points (FontAwesome 4.7).
namespace icons
{
constexpr juce::juce_wchar caretLeft = 0xf0d9;   // previous preset
constexpr juce::juce_wchar caretRight = 0xf0da;  // next preset
constexpr juce::juce_wchar floppy = 0xf0c7;      // save
constexpr juce::juce_wchar cross = 0xf00d;       // delete
constexpr juce::juce_wchar shuffle = 0xf074;     // randomise
constexpr juce::juce_wchar rotate = 0xf01e;      // revert
constexpr juce::juce_wchar bell = 0xf0a2;        // news
} // namespace icons

juce::Image backgroundTexture();
juce::Image pedalArtwork();
juce::Image knobStrip();
juce::Image ledStrip();
juce::Image footswitchUp();
juce::Image footswitchDown();
juce::Image makerLogo();

// The SVG logo: black (#000000) lettering as paths; recolour with Drawable::replaceColour.
const char* logoSvgData();
int logoSvgSize();
std::unique_ptr<juce::Drawable> createLogoDrawable();

juce::Typeface::Ptr iconTypeface();
juce::Typeface::Ptr regularTypeface();
juce::Typeface::Ptr boldTypeface();

// Fonts on the embedded typefaces at the given height.
juce::Font iconFont (float height);
juce::Font regularFont (float height);
juce::Font boldFont (float height);
} // namespace brimlow::resources
