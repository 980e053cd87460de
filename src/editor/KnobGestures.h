// The knobs of the window and their parameters. Every change the user makes is one gesture for
// the host: it opens at the first change and ends with the slider's drag end, so a drag, a wheel
// notch, a double-click and an Alt-click reset are one gesture each, and a click that changes
// nothing tells the host nothing.
#pragma once

#include "plugin/PedalParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace brimlow
{
// A single write from the window (a button, a menu) as the host must hear it to record it in any
// automation mode: one gesture around the value.
void writeInOneGesture (juce::AudioProcessorParameter&, float value);

class KnobGestures : private juce::Slider::Listener
{
public:
    // touched: a knob was pressed or changed by the user (after its parameter was written);
    // changed: its parameter took a new value from the user.
    KnobGestures (std::function<void (juce::Slider&)> touched, std::function<void()> changed);
    ~KnobGestures() override;

    // Binds a knob on 0 … 1 to its parameter: a double-click or Alt-click resets it to the default.
    void bind (juce::Slider&, PedalParameter&);

    // The knobs show their parameters' values (automation, presets), telling nobody.
    void showParameterValues();

    PedalParameter* parameterOf (const juce::Slider&) const;

private:
    struct Binding
    {
        juce::Slider* slider;
        PedalParameter* parameter;
        bool dragging = false;    // between the slider's drag start and end
        bool gestureOpen = false; // the host was told of a gesture that has not ended
    };

    Binding* find (juce::Slider*);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    std::function<void (juce::Slider&)> touched;
    std::function<void()> changed;
    std::vector<Binding> bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobGestures)
};
} // namespace brimlow
