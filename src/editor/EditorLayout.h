// The editor's geometry: one design of 700 x 600 scaled as a whole, plus its size limits.
//
// Pure computation (no components), so the whole table of child bounds can be checked at any
// size. Every value is computed in single precision and truncated toward zero when it becomes
// a pixel coordinate; a child placed relative to another uses that child's integer bounds.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brimlow
{
namespace editorSize
{
constexpr int baseWidth = 700, baseHeight = 600;    // design size, the "Default" size
constexpr int smallWidth = 467, smallHeight = 400;  // smallest size, the "Small" size (the
                                                    // size the ratio gives at the height 400)
constexpr int bigWidth = 1050, bigHeight = 900;     // the "Big" size
constexpr double artworkScale = 0.5;                // artwork pixels per design pixel

// The fixed aspect ratio, computed in single precision as the constrainer gets it.
inline double aspectRatio() { return (double) ((float) baseWidth / (float) baseHeight); }

// Largest size: the display's user area, never below the smallest size. An empty area (no
// display known) allows up to the "Big" size.
juce::Point<int> maximumSize (juce::Rectangle<int> userArea);

// The size a new editor opens at for a size stored in the processor (host projects may hold
// anything). A size within the limits is kept as it is, so the menu sizes stay exact; any
// other is brought into the limits at the design ratio.
juce::Point<int> clampStoredSize (int width, int height, juce::Rectangle<int> userArea);
} // namespace editorSize

struct EditorLayout
{
    // Where the 700 x 600 design lies in the window and its scale: the whole window at the design
    // ratio (scaleX = width / 700, scaleY = height / 600), else the largest box of that ratio,
    // centred (one scale both ways). The resize corner and the About overlay keep to the window.
    juce::Rectangle<float> designBox { 0.0f, 0.0f, 700.0f, 600.0f };
    float scaleX = 1.0f, scaleY = 1.0f;
    float artworkScaleX = 0.5f, artworkScaleY = 0.5f;

    juce::Rectangle<int> aboutOverlay, logoMenu, presetMenu;
    juce::Rectangle<int> prevButton, nextButton, saveButton, delButton, resetButton, randButton, hqButton;
    juce::Rectangle<int> newsFeed, pluginVersion, pedalArtwork;
    juce::Rectangle<int> gainSlider, toneSlider, volumeSlider, powerLed, footswitch;
    juce::Rectangle<int> typeLabel, circuitMenu, gateLabel, gateKnob, inLabel, inputGainKnob;
    juce::Rectangle<int> outLabel, outputGainKnob, mixLabel, mixKnob, resizeCorner;

    // Font heights that follow the size (text no smaller than theme::legible allows).
    float arrowIconHeight = 18.0f;   // previous, next
    float fileIconHeight = 14.0f;    // save, delete
    float smallIconHeight = 12.0f;   // randomise, revert
    float hqFontHeight = 12.0f;
    float captionFontHeight = 12.0f;
    int presetMenuRowHeight = 20;   // the preset pop-up's rows (its text is 1/1.3 of them)
};

EditorLayout computeEditorLayout (int width, int height);
} // namespace brimlow
