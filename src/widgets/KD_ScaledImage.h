// A picture drawn from the component's origin at one uniform scale (the pedal artwork).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
class KD_ScaledImage : public juce::Component
{
public:
    KD_ScaledImage();

    void paint (juce::Graphics&) override;

    juce::Image image;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KD_ScaledImage)
};
} // namespace velmora
