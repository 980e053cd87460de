// A picture drawn from the component's origin at one uniform scale (the pedal artwork). The
// picture is brought to that scale once, with a filter fit for shrinking, and then only copied.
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
    juce::Image scaled;                            // image at scale
    juce::ImagePixelData* scaledFrom = nullptr;    // the pixels scaled was made from
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledImage)
};
} // namespace brimlow
