#include "widgets/Footswitch.h"

namespace brimlow
{
Footswitch::Footswitch()
    : juce::ImageButton (juce::String())
{
    setWantsKeyboardFocus (false); // keys belong to the host: Return must not re-fire the switch
}

void Footswitch::mouseExit (const juce::MouseEvent&)
{
    setState (buttonNormal);
}

void Footswitch::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    // Consumed: the wheel neither changes the switch nor scrolls what holds it.
}
} // namespace brimlow
