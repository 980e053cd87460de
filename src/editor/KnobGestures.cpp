/*
 * Turns slider callbacks into host gestures and copies parameter values back to the sliders. A
 * drag start only marks the binding; the first value change opens the gesture, later ones write
 * inside it, and the drag end closes it. Sliders must be passed to bind first, since callbacks
 * from an unknown slider are ignored.
 */
#include "editor/KnobGestures.h"

namespace brimlow
{
void writeInOneGesture (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (value);
    parameter.endChangeGesture();
}

KnobGestures::KnobGestures (std::function<void (juce::Slider&)> touchedCallback, std::function<void()> changedCallback)
    : touched (std::move (touchedCallback)), changed (std::move (changedCallback))
{
}

KnobGestures::~KnobGestures()
{
    // The bindings hold raw pointers, so bound sliders must still exist here.
    for (auto& binding : bindings)
        binding.slider->removeListener (this);
}

void KnobGestures::bind (juce::Slider& slider, PedalParameter& parameter)
{
    slider.setRange (0.0, 1.0, 0.0);
    slider.setDoubleClickReturnValue (true, parameter.getDefaultValue(), juce::ModifierKeys::altModifier);
    slider.addListener (this);
    bindings.push_back ({ &slider, &parameter });
}

void KnobGestures::showParameterValues()
{
    // Without dontSendNotification this would reach sliderValueChanged and write the value back to
    // the host as a user's gesture.
    for (const auto& binding : bindings)
        binding.slider->setValue (binding.parameter->getValue(), juce::dontSendNotification);
}

PedalParameter* KnobGestures::parameterOf (const juce::Slider& slider) const
{
    for (const auto& binding : bindings)
        if (binding.slider == &slider)
            return binding.parameter;
    return nullptr;
}

KnobGestures::Binding* KnobGestures::find (juce::Slider* slider)
{
    for (auto& binding : bindings)
        if (binding.slider == slider)
            return &binding;
    return nullptr;
}

void KnobGestures::sliderValueChanged (juce::Slider* slider)
{
    auto* binding = find (slider);
    if (binding == nullptr)
        return;

    // Every change of a knob (drag, wheel, reset) comes between the slider's drag start and end;
    // one outside them is a gesture of its own.
    auto& parameter = *binding->parameter;
    if (! binding->gestureOpen)
        parameter.beginChangeGesture();
    parameter.setValueNotifyingHost ((float) slider->getValue());
    // Three changes in one drag give begin, set, set, set, and the end from sliderDragEnded; one
    // change outside a drag gives begin, set, end right here.
    binding->gestureOpen = binding->dragging;
    if (! binding->dragging)
        parameter.endChangeGesture();

    changed();
    touched (*slider);
}

void KnobGestures::sliderDragStarted (juce::Slider* slider)
{
    if (auto* binding = find (slider))
    {
        binding->dragging = true;
        touched (*slider);
    }
}

void KnobGestures::sliderDragEnded (juce::Slider* slider)
{
    if (auto* binding = find (slider))
    {
        // A press that changed nothing opened no gesture, so none may be ended.
        if (binding->gestureOpen)
            binding->parameter->endChangeGesture();
        binding->dragging = binding->gestureOpen = false;
    }
}
} // namespace brimlow
