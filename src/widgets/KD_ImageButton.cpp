#include "widgets/KD_ImageButton.h"

namespace velmora
{
KD_ImageButton::KD_ImageButton()
    : juce::ImageButton (juce::String())
{
    setWantsKeyboardFocus (true);
}

void KD_ImageButton::mouseExit (const juce::MouseEvent&)
{
    setState (buttonNormal);
}

void KD_ImageButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    // Consumed: the wheel neither changes the switch nor scrolls what holds it.
}
} // namespace velmora
