// The knob: black phenolic with a fluted skirt and a cream pointer line. Light comes from the top
// left in every frame: the flutes and the pointer turn, the shading and highlights do not.
#include "Artwork.h"
#include "Drawing.h"

#include <cmath>

namespace assetgen
{
namespace
{
// The strip is 118 × 128 = 15104 pixels tall. The scale printed on the pedal asks knobAngle for
// frame 127 as the end of travel, so a new frame count has to be carried over there.
constexpr int frames = 128, frameWidth = 121, frameHeight = 118;
// The skirt's 46 plus the shadow's offset of 5 and radius of 8 come to 59, exactly half the frame
// height.
constexpr float skirtRadius = 46.0f, capRadius = 38.5f;
constexpr int flutes = 36;
constexpr float lightAngle = -0.75f; // towards the top left, clockwise from the top

// Angle 0 is straight up and grows clockwise; the cosine is subtracted because y runs downwards.
juce::Point<float> polar (juce::Point<float> c, float radius, float angle)
{
    return { c.x + radius * std::sin (angle), c.y - radius * std::cos (angle) };
}

juce::Path disc (juce::Point<float> c, float r)
{
    juce::Path p;
    p.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    return p;
}
} // namespace

// Spreads the frames evenly over 300°, about 2.36° apart, from −150° at frame 0 to +150° at frame
// 127. As their number is even, none stands exactly upright: frames 63 and 64 lie about 1.2° to
// either side. The frame number is not clamped.
float knobAngle (int frame)
{
    const float degrees = -150.0f + 300.0f * static_cast<float> (frame) / static_cast<float> (frames - 1);
    return juce::degreesToRadians (degrees);
}

// Paints from the skirt up to the gloss. Only the flutes and the pointer use angle; gradients and
// highlights are placed from c alone, which keeps the light still while the knob turns.
void drawKnob (juce::Graphics& g, juce::Point<float> c, float angle)
{
    const auto skirt = disc (c, skirtRadius);
    drawShadow (g, skirt, juce::Colours::black.withAlpha (0.75f), 8, { 2, 5 });

    // Skirt: dark body, each flute lit by how much it faces the light.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2a2c), c.x - 30.0f, c.y - 34.0f,
                                             juce::Colour (0xff060607), c.x + 34.0f, c.y + 38.0f, false));
    g.fillPath (skirt);

    const float pitch = juce::MathConstants<float>::twoPi / static_cast<float> (flutes);

    for (int i = 0; i < flutes; ++i)
    {
        const float a = angle + pitch * static_cast<float> (i);
        // The flute's turned position is compared with the fixed light, so a flute brightens as it
        // rotates towards the top left and dims as it leaves.
        const float facing = 0.5f + 0.5f * std::cos (a - lightAngle);
        juce::Path ridge;
        // The inner corners reach half a pixel under the cap, which is painted later and hides the
        // joint. With a pitch of 10°, a ridge is 4.4° wide at the cap and 6° at the rim.
        ridge.startNewSubPath (polar (c, capRadius - 0.5f, a - pitch * 0.22f));
        ridge.lineTo (polar (c, skirtRadius - 0.6f, a - pitch * 0.30f));
        ridge.lineTo (polar (c, skirtRadius - 0.6f, a + pitch * 0.30f));
        ridge.lineTo (polar (c, capRadius - 0.5f, a + pitch * 0.22f));
        ridge.closeSubPath();
        // Squaring keeps the bright flutes to a narrow sector: the blend is 0.75 facing the light,
        // about 0.19 side-on and 0 on the far side.
        g.setColour (juce::Colour (0xff141416).interpolatedWith (juce::Colour (0xff8a8b8f), facing * facing * 0.75f));
        g.fillPath (ridge);

        juce::Path groove;
        // Half a pitch on from the ridge, in the middle of the gap before the next one.
        groove.startNewSubPath (polar (c, capRadius, a + pitch * 0.5f));
        groove.lineTo (polar (c, skirtRadius - 0.4f, a + pitch * 0.5f));
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.strokePath (groove, juce::PathStrokeType (1.1f));
    }

    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.strokePath (skirt, juce::PathStrokeType (1.2f));

    // Top: a shallow dome.
    const auto cap = disc (c, capRadius);
    drawShadow (g, cap, juce::Colours::black.withAlpha (0.55f), 4, { 1, 2 });
    juce::ColourGradient dome (juce::Colour (0xff3b3c3f), c.x - 13.0f, c.y - 15.0f,
                               juce::Colour (0xff09090a), c.x + 20.0f, c.y + 30.0f, true);
    dome.addColour (0.55, juce::Colour (0xff17171a));
    g.setGradientFill (dome);
    g.fillPath (cap);

    juce::ColourGradient bevel (juce::Colours::white.withAlpha (0.38f), c.x - capRadius * 0.7f, c.y - capRadius * 0.7f,
                                juce::Colours::black.withAlpha (0.6f), c.x + capRadius * 0.7f, c.y + capRadius * 0.7f, false);
    bevel.addColour (0.5, juce::Colours::white.withAlpha (0.03f));
    g.setGradientFill (bevel);
    // The centre line at 37.7 and the width of 1.6 put the stroke's outer edge exactly on the
    // cap's edge at 38.5.
    g.strokePath (disc (c, capRadius - 0.8f), juce::PathStrokeType (1.6f));

    // Pointer: an inlaid cream line from near the centre over the edge of the top.
    juce::Path line;
    line.startNewSubPath (polar (c, 11.0f, angle));
    // Ends at radius 43, past the cap's 38.5 and onto the skirt, so it is drawn after both. The
    // round end adds 2.6 and still stops at 45.6, inside the skirt.
    line.lineTo (polar (c, skirtRadius - 3.0f, angle));
    juce::Path pointer;
    juce::PathStrokeType (5.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded).createStrokedPath (pointer, line);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (pointer, juce::PathStrokeType (1.4f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffbf6ec), c.x - 30.0f, c.y - 30.0f,
                                             juce::Colour (0xffcfc6b4), c.x + 30.0f, c.y + 30.0f, false));
    g.fillPath (pointer);

    // Fixed highlights of the glossy top.
    juce::ColourGradient glare (juce::Colours::white.withAlpha (0.30f), c.x - 13.0f, c.y - 17.0f,
                                juce::Colours::white.withAlpha (0.0f), c.x - 13.0f + 19.0f, c.y - 17.0f, true);
    g.setGradientFill (glare);
    // Painted over the pointer, so the cream line dulls and brightens under the gloss as it turns
    // through it.
    g.fillEllipse (c.x - 34.0f, c.y - 34.0f, 42.0f, 36.0f);

    juce::Path arc;
    // Angles run clockwise from the top as in polar, so this arc covers roughly −100° to −9°, the
    // side towards the light.
    arc.addCentredArc (c.x, c.y, capRadius - 4.0f, capRadius - 4.0f, 0.0f, -1.75f, -0.15f, true);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.strokePath (arc, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Image drawKnobStrip()
{
    auto strip = newImage (frameWidth, frameHeight * frames);
    juce::Graphics g (strip);

    for (int i = 0; i < frames; ++i)
    {
        g.saveState();
        // Keeps a frame's soft edges out of its neighbours. Clip regions can only shrink, so
        // without the save and restore around it the second frame would have nothing left to draw
        // into.
        g.reduceClipRegion (0, i * frameHeight, frameWidth, frameHeight);
        drawKnob (g, { frameWidth * 0.5f, static_cast<float> (i * frameHeight) + frameHeight * 0.5f }, knobAngle (i));
        g.restoreState();
    }

    return strip;
}
} // namespace assetgen
