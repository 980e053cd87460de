// The logo and circuit-type menus: a combo box operated with the mouse only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class MenuBox : public juce::ComboBox
{
public:
    explicit MenuBox (const juce::String& componentName = {});

    // Keys are never consumed: they go on to the box's parents.
    bool keyPressed (const juce::KeyPress&) override;

    // The text label carries the box's name (the look-and-feel picks its font by it), so a new
    // name makes a new label.
    void setName (const juce::String& newName) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBox)
};
} // namespace brimlow
