// The images of the editor, each drawn at its final pixel size.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace assetgen
{
juce::Image drawBackgroundTexture();  // 1400 × 1080, opaque
juce::Image drawPedal();              // 764 × 1015
juce::Image drawKnobStrip();          // 121 × 15104: 128 frames of 121 × 118, minimum at the top
juce::Image drawLedStrip();           // 45 × 84: off above on
juce::Image drawFootswitch (bool pressed); // 113 × 104
juce::Image drawMakerLogo();          // 165 × 32

// The maker's mark (emblem and wordmark) in the logo document's 722.30582 × 134.12806 box.
struct LogoShapes
{
    juce::Path emblem;    // even-odd
    juce::Path wordmark;  // non-zero
};
LogoShapes makeLogoShapes();
juce::String makeLogoSvg();

// The app's icon: a PNG of size × size pixels, and the same shapes as a scalable SVG (256 × 256).
juce::Image drawIcon (int size);
juce::String makeIconSvg();

// One knob frame centred on centre, pointer at angle (radians, clockwise from the top).
void drawKnob (juce::Graphics& g, juce::Point<float> centre, float angle);
float knobAngle (int frame); // −150° … +150°

juce::Image drawContactSheet (const juce::Image& background, const juce::Image& pedal, const juce::Image& knobs,
                              const juce::Image& led, const juce::Image& footUp, const juce::Image& footDown,
                              const juce::Image& makerLogo, const juce::String& logoSvg);
} // namespace assetgen
