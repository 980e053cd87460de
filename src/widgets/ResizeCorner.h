// The editor's resize handle: shown faintly, so that a user finds it without hunting for it, and
// fully while the pointer is over it; a double-click restores the default size without moving
// the top-left corner.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class ResizeCorner : public juce::ResizableCornerComponent
{
public:
    ResizeCorner (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    struct Size
    {
        int width = 400, height = 300;
    };

    Size defaultSize;

    static constexpr float restingAlpha = 0.6f; // while the pointer is elsewhere (153 / 255 exactly)

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeCorner)
};
} // namespace brimlow
