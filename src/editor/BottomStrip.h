// The strip under the pedal: the TYPE menu and the GATE, IN, OUT and MIX knobs, each under its
// caption. While a knob is turned (and as long as a button holds it) its caption shows its value.
#pragma once

#include "editor/EditorLayout.h"
#include "editor/KnobGestures.h"
#include "plugin/BrimlowProcessor.h"
#include "widgets/CaptionLabel.h"
#include "widgets/ColourKnob.h"
#include "widgets/MenuBox.h"

#include <functional>
#include <memory>

namespace brimlow
{
class BottomStrip : public juce::Component,
                    private juce::ComboBox::Listener
{
public:
    // bubbleParent hosts the knobs' value bubbles (drawn by look); soundChanged: the user changed
    // the sound.
    BottomStrip (BrimlowProcessor&, juce::LookAndFeel& look, juce::Component& bubbleParent,
                 std::function<void()> soundChanged);

    void setLayout (const EditorLayout&);

    // The knobs, the TYPE menu and the captions show the processor's values.
    void showProcessorValues();

    CaptionLabel typeLabel, gateLabel, inLabel, outLabel, mixLabel;
    std::unique_ptr<ColourKnob> gateKnob, inputGainKnob, outputGainKnob, mixKnob;
    MenuBox circuitMenu;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    BrimlowProcessor& processor;
    std::function<void()> soundChanged;
    KnobGestures gestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomStrip)
};
} // namespace brimlow
