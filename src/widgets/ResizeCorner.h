// The editor's resize handle: invisible until the pointer is over it (it takes clicks all the
// same); a double-click restores the default size without moving the top-left corner.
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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeCorner)
};
} // namespace brimlow
