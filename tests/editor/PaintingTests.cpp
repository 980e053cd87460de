// What the window draws, probed at known points of a snapshot.

#include "EditorTestSupport.h"

namespace brimlow::test
{

namespace
{
// Brightest pixel of an area of the snapshot.
float brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    float result = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            result = std::max (result, image.getPixelAt (x, y).getPerceivedBrightness());
    return result;
}

int countCream (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getRed() > 200 && c.getGreen() > 190 && c.getBlue() > 170)
                ++count;
    return count;
}

juce::Image snapshotOf (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }
} // namespace

TEST_F (EditorTest, PaintsADarkCaseTheLogoAndThePedal)
{
    for (const auto& [w, h] : { std::pair { 700, 600 }, std::pair { 466, 400 }, std::pair { 1050, 900 } })
    {
        auto& e = openEditor();
        e.setSize (w, h);
        const auto image = snapshotOf (e);
        const auto layout = brimlow::computeEditorLayout (w, h);
        SCOPED_TRACE (std::to_string (w));

        // The case around the pedal is dark.
        for (const auto& p : { juce::Point<int> (3, h - 3), juce::Point<int> (w / 10, h / 2), juce::Point<int> (w - w / 10, h / 3) })
            EXPECT_LT (image.getPixelAt (p.x, p.y).getPerceivedBrightness(), 0.3f) << p.toString();

        // The cream logo sits at the top left, under the invisible logo menu.
        EXPECT_GT (countCream (image, layout.logoMenu), 50);

        // The pedal's green body shows between the LED and the footswitch.
        const auto body = image.getPixelAt (layout.pedalArtwork.getCentreX() - layout.pedalArtwork.getWidth() / 4,
                                            layout.pedalArtwork.getCentreY());
        EXPECT_GT (body.getGreen(), body.getRed() + 20) << body.toDisplayString (true);
    }
}

TEST_F (EditorTest, TheLedLightsOnlyAtFullPower)
{
    auto& e = openEditor();
    const auto centre = boundsInEditor (e, *e.pedal.powerLed).getCentre();

    for (const auto power : { 0.0f, 0.3f, 0.999f, 1.0f })
    {
        processor->powerParam->setValueNotifyingHost (power);
        pump();
        const auto led = pixelAt (e, centre.x, centre.y);
        if (power == 1.0f)
            EXPECT_GT (led.getRed(), 200) << led.toDisplayString (true);
        else
            EXPECT_LT (led.getRed(), 150) << power << " " << led.toDisplayString (true);
    }
}

TEST_F (EditorTest, HqTextIsHalfTransparentWhenOffAndColourKnobsFillWithTheValue)
{
    auto& e = openEditor();

    processor->hqParam->setValueNotifyingHost (0.0f);
    pump();
    const auto off = brightest (snapshotOf (e), boundsInEditor (e, *e.presetBar.hqButton));
    processor->hqParam->setValueNotifyingHost (1.0f);
    pump();
    const auto on = brightest (snapshotOf (e), boundsInEditor (e, *e.presetBar.hqButton));
    EXPECT_GT (on, 0.85f);
    EXPECT_LT (off, on - 0.15f);

    // The colour knob's centre: the dark disc at 0, cream at 1.
    const auto centre = boundsInEditor (e, *e.bottomStrip.mixKnob).getCentre();
    processor->mixParam->setValueNotifyingHost (0.0f);
    pump();
    const auto empty = pixelAt (e, centre.x, centre.y);
    processor->mixParam->setValueNotifyingHost (1.0f);
    pump();
    const auto full = pixelAt (e, centre.x, centre.y);
    EXPECT_LT (empty.getPerceivedBrightness(), 0.75f) << empty.toDisplayString (true);
    EXPECT_GT (full.getPerceivedBrightness(), 0.85f) << full.toDisplayString (true);
}

// The pedal's knobs are opaque (automation repaints a knob alone): each draws what lies behind it
// itself, so around the knob's disc the window looks as it does without the knob, at any size.
TEST_F (EditorTest, OpaqueKnobsShowTheCaseAndPedalBehindThem)
{
    for (const auto& [w, h] : { std::pair { 700, 600 }, std::pair { 467, 400 }, std::pair { 1000, 600 } })
    {
        auto& e = openEditor();
        e.setSize (w, h);
        SCOPED_TRACE (std::to_string (w));
        for (auto* knob : { e.pedal.gainSlider.get(), e.pedal.toneSlider.get(), e.pedal.volumeSlider.get() })
        {
            EXPECT_TRUE (knob->isOpaque());
            const auto withKnob = snapshotOf (e);
            knob->setVisible (false);
            const auto without = snapshotOf (e);
            knob->setVisible (true);

            const auto b = boundsInEditor (e, *knob);
            for (const auto& p : { b.getTopLeft(), b.getTopRight().translated (-1, 0), b.getBottomLeft().translated (0, -1) })
                EXPECT_EQ (withKnob.getPixelAt (p.x, p.y), without.getPixelAt (p.x, p.y)) << p.toString();
            EXPECT_NE (withKnob.getPixelAt (b.getCentreX(), b.getCentreY()), without.getPixelAt (b.getCentreX(), b.getCentreY()));
        }
    }
}
} // namespace brimlow::test
