// A picture drawn from the component's origin at one uniform scale (the pedal artwork).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class ScaledImage : public juce::Component
{
public:
    ScaledImage();

    void paint (juce::Graphics&) override;

    juce::Image image;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledImage)
};
} // namespace brimlow
