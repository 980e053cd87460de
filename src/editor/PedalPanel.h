// The pedal: its artwork with the Gain, Tone and Volume knobs, the power LED and the footswitch.
#pragma once

#include "editor/EditorLayout.h"
#include "editor/KnobGestures.h"
#include "plugin/BrimlowProcessor.h"
#include "widgets/FilmStripKnob.h"
#include "widgets/Footswitch.h"
#include "widgets/PowerLed.h"
#include "widgets/ScaledImage.h"

#include <functional>
#include <memory>

namespace brimlow
{
class PedalPanel : public juce::Component,
                   private juce::Button::Listener
{
public:
    // bubbleParent hosts the knobs' value bubbles; soundChanged: the user changed the sound.
    PedalPanel (BrimlowProcessor&, juce::LookAndFeel&, juce::Component& bubbleParent, std::function<void()> soundChanged);

    // Takes the artwork's bounds (the controls lie on it) and places everything on it.
    void setLayout (const EditorLayout&);

    // The controls show the processor's values.
    void showProcessorValues();

    // Paints what lies behind the pedal (the window's own drawing), in the pedal's coordinates.
    // The knobs are opaque and draw it with the artwork under each frame, so that automation
    // repaints a knob alone.
    std::function<void (juce::Graphics&)> paintBehind;

    ScaledImage artwork;
    std::unique_ptr<FilmStripKnob> gainSlider, toneSlider, volumeSlider;
    std::unique_ptr<PowerLed> powerLed;
    Footswitch footswitch;

private:
    void buttonClicked (juce::Button*) override;
    juce::Image pictureBehind (const juce::Component& knob);

    BrimlowProcessor& processor;
    std::function<void()> soundChanged;
    KnobGestures gestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PedalPanel)
};
} // namespace brimlow
