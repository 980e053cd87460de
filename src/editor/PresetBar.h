// The bar above the pedal: the preset menu between its buttons (HQ, randomise, revert and
// previous on the left; next, save and delete on the right) and the version under it. It runs the
// preset flows and the randomiser.
#pragma once

#include "editor/EditorLayout.h"
#include "editor/PresetFlows.h"
#include "editor/PresetMenu.h"
#include "plugin/BrimlowProcessor.h"
#include "widgets/FlatButton.h"

#include <memory>

namespace brimlow
{
class PresetBar : public juce::Component,
                  private juce::Button::Listener
{
public:
    PresetBar (BrimlowProcessor&, juce::LookAndFeel&, std::shared_ptr<Dialogs>);

    void setLayout (const EditorLayout&);

    // HQ shows the processor's value.
    void showProcessorValues();

    // A new sound: every knob anywhere on its range and one of the circuit types. Power and HQ
    // stay as they are: a random Power is a half-bypassed pedal with its LED off, and HQ is the
    // user's choice of quality, not part of the sound.
    void randomiseParameters();

    PresetMenu presetMenu;
    std::unique_ptr<FlatButton> prevButton, nextButton, saveButton, delButton, randButton, resetButton, hqButton;
    juce::Label pluginVersion;
    PresetFlows presetFlows;
    juce::Random randomiser; // seeded randomly

private:
    void buttonClicked (juce::Button*) override;

    BrimlowProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
} // namespace brimlow
