// The LED lens (off and lit) and the chrome stomp switch (up and pressed).
#include "Artwork.h"
#include "Drawing.h"

#include <cmath>

namespace assetgen
{
namespace
{
// The ellipse call wants a corner and a full diameter, hence c minus r and twice r. A disc at
// (56.5, 52) with r 44 spans x 12.5 … 100.5 and y 8 … 96.
juce::Path disc (juce::Point<float> c, float r)
{
    juce::Path p;
    p.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    return p;
}

// Paints back to front around c. Each branch leaves its body gradient as the current fill, and the
// shared lens fill below picks it up, so the glow has to be set and filled before the body
// gradient is set.
void drawLed (juce::Graphics& g, juce::Point<float> c, bool lit)
{
    constexpr float lens = 11.0f;

    if (lit)
    {
        // Glow over the bezel, fading out before the frame's edges.
        juce::ColourGradient glow (juce::Colour (0xffff3a1e).withAlpha (0.62f), c.x, c.y,
                                   juce::Colour (0xffff3a1e).withAlpha (0.0f), c.x + 20.5f, c.y, true);
        // The gradient is radial with a radius of 20.5, so this stop lies at 0.55 × 20.5 ≈ 11.3
        // pixels, just outside the lens edge at 11. The glow is already down to half strength
        // where it first shows beside the lens.
        glow.addColour (0.55, juce::Colour (0xffff3a1e).withAlpha (0.32f));
        g.setGradientFill (glow);
        // A reach of 20.5 stays inside the 21 pixels between the LED's centre and the top of its
        // frame. A larger glow would spill into the unlit frame above it in the strip.
        g.fillEllipse (c.x - 20.5f, c.y - 20.5f, 41.0f, 41.0f);

        // The bright spot sits up and left of the centre. The end point sets only the radius,
        // about 15.5 pixels here, which is more than the 14.6 to the farthest lens edge, so the
        // lens never quite reaches the darkest red.
        juce::ColourGradient body (juce::Colour (0xfffff4e4), c.x - 2.0f, c.y - 3.0f,
                                   juce::Colour (0xffb3120a), c.x + lens, c.y + lens * 0.5f, true);
        body.addColour (0.28, juce::Colour (0xffffa070));
        body.addColour (0.60, juce::Colour (0xffff3a1e));
        g.setGradientFill (body);
    }
    else
    {
        juce::ColourGradient body (juce::Colour (0xff6e1a12), c.x - 3.0f, c.y - 4.0f,
                                   juce::Colour (0xff1c0403), c.x + lens, c.y + lens * 0.6f, true);
        body.addColour (0.5, juce::Colour (0xff3f0b08));
        g.setGradientFill (body);
    }

    // Uses the gradient left by whichever branch ran; setting another fill in between would lose
    // it.
    g.fillPath (disc (c, lens));
    g.setColour (juce::Colours::black.withAlpha (lit ? 0.35f : 0.7f));
    g.strokePath (disc (c, lens), juce::PathStrokeType (1.0f));

    // Reflection of the room light on the dome.
    juce::ColourGradient specular (juce::Colours::white.withAlpha (lit ? 0.85f : 0.6f), c.x - 4.0f, c.y - 5.0f,
                               juce::Colours::white.withAlpha (0.0f), c.x - 4.0f + 5.0f, c.y - 5.0f, true);
    g.setGradientFill (specular);
    // The ellipse is centred on the gradient's centre, 5 pixels wide each way and 4 high. The
    // highlight fades out fully at the sides but is cut at a fifth of its strength above and
    // below, which gives it a slight edge.
    g.fillEllipse (c.x - 9.0f, c.y - 9.0f, 10.0f, 8.0f);
}

juce::Path hexagon (juce::Point<float> c, float radius)
{
    juce::Path p;
    for (int i = 0; i < 6; ++i)
    {
        const float a = juce::MathConstants<float>::pi / 3.0f * static_cast<float> (i) + juce::MathConstants<float>::halfPi;
        const juce::Point<float> v { c.x + radius * std::sin (a), c.y - radius * std::cos (a) };
        if (i == 0)
            p.startNewSubPath (v);
        else
            p.lineTo (v);
    }
    p.closeSubPath();
    return p;
}
} // namespace

// Two 45 × 42 frames stacked, unlit above lit, with centres at y 21 and 63. A reader of the strip
// picks the state by a vertical offset of 0 or 42, so the order and the frame height are part of
// its format.
juce::Image drawLedStrip()
{
    auto strip = newImage (45, 84);
    juce::Graphics g (strip);
    drawLed (g, { 22.5f, 21.0f }, false);
    drawLed (g, { 22.5f, 42.0f + 21.0f }, true);
    return strip;
}

// Both states share the image size and the base point, so washer and nut stay put when one picture
// replaces the other. Only the plunger's height, its shadow and the overall brightness change.
juce::Image drawFootswitch (bool pressed)
{
    auto image = newImage (113, 104);
    juce::Graphics g (image);

    const float light = pressed ? 0.80f : 1.0f;
    const juce::Point<float> base { 56.5f, 52.0f };
    const float lift = pressed ? 2.5f : 8.5f;
    const float capR = 21.5f;
    // The cap is the plunger's top circle moved up by lift: its centre is at y 43.5 when up and
    // 49.5 when pressed, against 52 for the base.
    const juce::Point<float> cap { base.x, base.y - lift };

    // Washer and hex nut.
    const auto washer = disc (base, 44.0f);
    // The washer ends at y 96; the shadow's offset of 3 and radius of 5 bring that to 104, the
    // image height. Growing any of them needs a taller image.
    drawShadow (g, washer, juce::Colours::black.withAlpha (0.75f), 5, { 1, 3 });
    g.setGradientFill (chromeGradient (washer.getBounds(), 0.72f * light));
    g.fillPath (washer);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (washer, juce::PathStrokeType (1.0f));

    const auto nut = hexagon (base, 40.0f);
    drawShadow (g, nut, juce::Colours::black.withAlpha (0.6f), 3, { 1, 2 });
    g.setGradientFill (chromeGradient (nut.getBounds(), 0.92f * light));
    g.fillPath (nut);

    // Facet edges of the nut.
    for (int i = 0; i < 6; ++i)
    {
        // Same angles as in hexagon, so each line starts exactly on a corner of the nut. It runs
        // inwards to radius 33, where the bearing face begins.
        const float a = juce::MathConstants<float>::pi / 3.0f * static_cast<float> (i) + juce::MathConstants<float>::halfPi;
        juce::Path edge;
        edge.startNewSubPath (base.x + 40.0f * std::sin (a), base.y - 40.0f * std::cos (a));
        edge.lineTo (base.x + 33.0f * std::sin (a), base.y - 33.0f * std::cos (a));
        // Maps the angle to the light at −0.75 radians to 0 … 1. The corner at 330° faces it
        // almost fully, about 0.99, and is drawn nearly white; the one at 90° gets about 0.16 and
        // turns mostly black.
        const float facing = 0.5f + 0.5f * std::cos (a + 0.75f);
        g.setColour (juce::Colours::white.withAlpha (0.15f + 0.35f * facing).interpolatedWith (juce::Colours::black.withAlpha (0.4f), 1.0f - facing));
        g.strokePath (edge, juce::PathStrokeType (1.0f));
    }

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (nut, juce::PathStrokeType (1.0f));

    // Bearing face of the nut.
    const auto face = disc (base, 33.0f);
    juce::ColourGradient faceShade (juce::Colour (0xffe2e3e5).withMultipliedBrightness (light), base.x - 25.0f, base.y - 25.0f,
                                    juce::Colour (0xff5d6064).withMultipliedBrightness (light), base.x + 25.0f, base.y + 25.0f, false);
    faceShade.addColour (0.5, juce::Colour (0xffa6a8ab).withMultipliedBrightness (light));
    g.setGradientFill (faceShade);
    g.fillPath (face);
    // Runs dark to light, against the shading of the face itself, so that the rim stands out from
    // the surface on both sides.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.4f), base.x - 25.0f, base.y - 25.0f,
                                             juce::Colours::white.withAlpha (0.5f), base.x + 25.0f, base.y + 25.0f, false));
    g.strokePath (face, juce::PathStrokeType (1.2f));

    // Plunger: a chrome cylinder rising from the nut.
    juce::Path side;
    // The rectangle joins the cap's widest line to the base's widest line, and the ellipse rounds
    // off the foot. Its square upper edge is hidden later by the cap, which must therefore be
    // painted after it.
    side.addRectangle (base.x - capR, cap.y, 2.0f * capR, lift);
    side.addEllipse (base.x - capR, base.y - capR, 2.0f * capR, 2.0f * capR);
    // A raised plunger casts a darker, wider shadow that falls further away. It is drawn before
    // the cylinder so that only the part beyond the metal remains visible.
    drawShadow (g, disc (base, capR), juce::Colours::black.withAlpha (pressed ? 0.5f : 0.8f), pressed ? 3 : 6, { 2, pressed ? 2 : 5 });
    juce::ColourGradient cylinder (juce::Colour (0xff3c3e42).withMultipliedBrightness (light), base.x - capR, 0.0f,
                                   juce::Colour (0xff2a2c2f).withMultipliedBrightness (light), base.x + capR, 0.0f, false);
    cylinder.addColour (0.28, juce::Colour (0xffeeeeef).withMultipliedBrightness (light));
    cylinder.addColour (0.55, juce::Colour (0xff8d9094).withMultipliedBrightness (light));
    cylinder.addColour (0.80, juce::Colour (0xffb8babd).withMultipliedBrightness (light));
    g.setGradientFill (cylinder);
    g.fillPath (side);

    // Cap: domed and turned, with fine machining rings.
    const auto top = disc (cap, capR);
    juce::ColourGradient dome (juce::Colour (0xfffdfdfd).withMultipliedBrightness (light), cap.x - 7.0f, cap.y - 8.0f,
                               juce::Colour (0xff55585d).withMultipliedBrightness (light), cap.x + capR, cap.y + capR * 0.6f, true);
    dome.addColour (0.45, juce::Colour (0xffb9bcc0).withMultipliedBrightness (light));
    g.setGradientFill (dome);
    g.fillPath (top);

    for (int i = 0; i < 7; ++i)
    {
        // Radii run from 4 to 19 in steps of 2.5, which keeps the outermost ring inside the cap's
        // 21.5.
        const float r = 4.0f + 2.5f * static_cast<float> (i);
        g.setColour ((i % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha (0.045f));
        g.drawEllipse (cap.x - r, cap.y - r, 2.0f * r, 2.0f * r, 1.0f);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.7f), cap.x - capR, cap.y - capR,
                                             juce::Colours::black.withAlpha (0.55f), cap.x + capR, cap.y + capR, false));
    // Pulled in by 0.6 so that the 1.3 wide stroke covers radius 20.25 … 21.55 and lies almost
    // wholly on the cap.
    g.strokePath (disc (cap, capR - 0.6f), juce::PathStrokeType (1.3f));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (top, juce::PathStrokeType (0.8f));

    juce::ColourGradient specular (juce::Colours::white.withAlpha (0.9f * light), cap.x - 7.0f, cap.y - 9.0f,
                               juce::Colours::white.withAlpha (0.0f), cap.x - 7.0f + 8.0f, cap.y - 9.0f, true);
    g.setGradientFill (specular);
    g.fillEllipse (cap.x - 16.0f, cap.y - 16.0f, 18.0f, 14.0f);

    if (pressed)
    {
        // Pressed into the casting: the whole switch sits a little in shadow.
        g.setColour (juce::Colours::black.withAlpha (0.12f));
        // Has to come last: the washer is the largest disc, so one translucent fill darkens nut,
        // plunger and highlight together.
        g.fillPath (washer);
    }

    return image;
}
} // namespace assetgen
