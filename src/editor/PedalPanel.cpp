/*
 * Shows the pedal artwork with its three knobs, power LED and footswitch, and links them to the
 * processor. Knob turns reach the parameters through gestures, the footswitch writes the power
 * parameter itself, and both then call soundChanged. Values travel the other way when
 * showProcessorValues is called. Because the knobs are opaque, pictureBehind redraws the case and
 * artwork under each one from its current bounds.
 */
#include "editor/PedalPanel.h"

#include "resources/Resources.h"
#include "state/ParameterTable.h"

namespace brimlow
{
namespace res = brimlow::resources;

// KnobGestures calls its touched callback unchecked, so it gets one that does nothing rather than
// an empty function. The knobs keep a pointer to bubbleParent, which must stay alive while they
// can show a bubble.
PedalPanel::PedalPanel (BrimlowProcessor& p, juce::LookAndFeel& look, juce::Component& bubbleParent,
                        std::function<void()> soundChangedCallback)
    : processor (p),
      soundChanged (std::move (soundChangedCallback)),
      gestures ([] (juce::Slider&) {}, [this] { soundChanged(); })
{
    artwork.image = res::pedalArtwork();
    addAndMakeVisible (artwork);
    artwork.setName ("Plugin BG");

    const auto strip = res::knobStrip();
    const struct
    {
        // A reference to the panel's own member, so the loop below fills the member itself.
        std::unique_ptr<FilmStripKnob>& knob;
        PedalParameter* parameter;
        const char* name;
    } knobs[] = {
        { gainSlider, processor.gainParam, "gainSlider" },
        { toneSlider, processor.toneParam, "toneSlider" },
        { volumeSlider, processor.volumeParam, "volumeSlider" },
    };

    for (const auto& entry : knobs)
    {
        auto& knob = entry.knob;
        knob = std::make_unique<FilmStripKnob> (strip, entry.parameter);
        addAndMakeVisible (*knob);
        knob->setName (entry.name);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob->setTextValueSuffix ({});
        knob->valueBubble.enabled = true;
        knob->valueBubble.parent = &bubbleParent;
        knob->setLookAndFeel (&look);
        gestures.bind (*knob, *entry.parameter);
        // Opaque over a picture of the case and the pedal behind it: host automation repaints the
        // knob alone.
        knob->pictureBehind = [this, k = knob.get()] { return pictureBehind (*k); };
        knob->setOpaque (true);
    }

    // Not bound to gestures: it displays the power parameter, which showProcessorValues copies in.
    powerLed = std::make_unique<PowerLed> (res::ledStrip(), res::ledFrames);
    addAndMakeVisible (*powerLed);
    powerLed->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    powerLed->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    powerLed->setTextValueSuffix ({});
    powerLed->setRange (0.0, 1.0, 0.0);

    addAndMakeVisible (footswitch);
    // The empty hover image makes the button fall back to the up picture.
    footswitch.setImages (true, true, true, res::footswitchUp(), 1.0f, juce::Colours::transparentBlack, {}, 1.0f,
                          juce::Colours::transparentBlack, res::footswitchDown(), 1.0f, juce::Colours::transparentBlack, 0.0f);
    footswitch.addListener (this);
    // The on state lives in the power parameter; a toggling button would also show its down
    // picture after release.
    footswitch.setClickingTogglesState (false);
}

void PedalPanel::setLayout (const EditorLayout& l)
{
    // The union keeps controls that reach beyond the artwork from being clipped by the panel.
    // Children are then placed relative to its corner: with the union at (200, 60), a knob at
    // (216, 95) goes to (16, 35).
    const auto area = l.pedalArtwork.getUnion (l.gainSlider)
                          .getUnion (l.toneSlider)
                          .getUnion (l.volumeSlider)
                          .getUnion (l.powerLed)
                          .getUnion (l.footswitch);
    setBounds (area);
    const auto origin = area.getPosition();

    artwork.scale = l.artworkScaleX;
    // Setting the scale does not repaint by itself, and setBounds does not either when the bounds
    // stay the same.
    artwork.repaint();
    artwork.setBounds (l.pedalArtwork - origin);
    gainSlider->setBounds (l.gainSlider - origin);
    toneSlider->setBounds (l.toneSlider - origin);
    volumeSlider->setBounds (l.volumeSlider - origin);
    powerLed->setBounds (l.powerLed - origin);
    footswitch.setBounds (l.footswitch - origin);
}

void PedalPanel::showProcessorValues()
{
    powerLed->setValue (processor.powerParam->getValue(), juce::dontSendNotification);
    gestures.showParameterValues();
}

void PedalPanel::buttonClicked (juce::Button*)
{
    // Flips the parameter's present value, not the LED's, which can lag behind it until the next
    // showProcessorValues.
    writeInOneGesture (*processor.powerParam, isOn (processor.powerParam->getValue()) ? 0.0f : 1.0f);
    soundChanged();
}

juce::Image PedalPanel::pictureBehind (const juce::Component& knob)
{
    const auto area = knob.getBounds();
    // At least one pixel each way, since a knob has no size before the first layout. The pixels
    // start uncleared, so paintBehind has to cover whatever the artwork leaves open.
    juce::Image image (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), false);
    juce::Graphics g (image);
    // Shifts to the panel's coordinates: for a knob at (16, 35), that panel point lands on pixel
    // (0, 0).
    g.setOrigin (-area.getPosition());
    if (paintBehind != nullptr)
    {
        // Undoes any origin or clip change paintBehind makes, since the artwork's origin below
        // adds to the current one.
        juce::Graphics::ScopedSaveState state (g);
        paintBehind (g);
    }
    g.setOrigin (artwork.getPosition());
    // paintEntireComponent does not clip to the component's bounds by itself.
    g.reduceClipRegion (artwork.getLocalBounds());
    artwork.paintEntireComponent (g, true);
    return image;
}
} // namespace brimlow
