// Shared drawing helpers, palette and geometry of the generated artwork.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace assetgen
{
// Every random-looking detail comes from this hash, so that each run draws the same pixels.
std::uint32_t hash (std::uint32_t x, std::uint32_t y, std::uint32_t seed);
float hashUnit (std::uint32_t x, std::uint32_t y, std::uint32_t seed); // 0 … 1

// Smooth value noise on a grid of the given cell size, roughly in −1 … 1.
float valueNoise (float x, float y, float cellSize, std::uint32_t seed);
float fractalNoise (float x, float y, float cellSize, int octaves, std::uint32_t seed);

namespace palette
{
const juce::Colour cream { 0xfff0e9de };       // lettering, pointer lines
const juce::Colour brass { 0xffc9a45c };       // accent lettering
const juce::Colour enamel { 0xff245238 };      // enclosure finish, mid tone
const juce::Colour enamelLight { 0xff356f4c };
const juce::Colour enamelDark { 0xff102a1b };
const juce::Colour window { 0xff171819 };      // editor background behind the artwork
} // namespace palette

// Where the separately drawn parts sit on the pedal artwork (artwork pixels): the editor places
// them at fixed design coordinates, the artwork at (159, 47) drawn at half size.
namespace layout
{
constexpr float artworkX = 159.0f, artworkY = 47.0f, artworkScale = 0.5f;

constexpr float toArtworkX (float designX) { return (designX - artworkX) / artworkScale; }
constexpr float toArtworkY (float designY) { return (designY - artworkY) / artworkScale; }

// Knob frames 121 × 118 at design x 216, 322, 433 and y 95.
constexpr float knobTop = toArtworkY (95.0f);
constexpr float knobLeft[3] = { toArtworkX (216.0f), toArtworkX (322.0f), toArtworkX (433.0f) };
juce::Point<float> knobCentre (int index);

// LED frame 45 × 42 at design (339, 284); footswitch 113 × 104 at design (319, 349).
juce::Point<float> ledCentre();
juce::Point<float> footswitchCentre();
} // namespace layout

// Text as a path: horizontally centred on centreX, baseline at baselineY.
juce::Path textPath (const juce::Font& font, const juce::String& text, float centreX, float baselineY);

juce::Font regularFont (float height, float extraKerning = 0.0f);
juce::Font boldFont (float height, float extraKerning = 0.0f);
juce::Font iconFont (float height);

// A path as SVG path data (coordinates to three decimals).
juce::String svgPathData (const juce::Path& path);

// A new ARGB image cleared to transparent.
juce::Image newImage (int width, int height);

// Writes a PNG; false when the file cannot be written.
bool writePng (const juce::Image& image, const juce::File& file);

// Soft shadow of a path: blurred copy of its silhouette.
void drawShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset);

// Polished-metal fill for a shape, lit from the top left.
juce::ColourGradient chromeGradient (juce::Rectangle<float> area, float brightness = 1.0f);
} // namespace assetgen
