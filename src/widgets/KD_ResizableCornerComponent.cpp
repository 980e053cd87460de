/*
 * A resize handle that turns opaque under the pointer and fully transparent when the pointer
 * leaves.
 */
#include "widgets/KD_ResizableCornerComponent.h"

namespace velmora
{
KD_ResizableCornerComponent::KD_ResizableCornerComponent (juce::Component* componentToResize,
                                                          juce::ComponentBoundsConstrainer* constrainer)
    : juce::ResizableCornerComponent (componentToResize, constrainer)
{
}

void KD_ResizableCornerComponent::mouseEnter (const juce::MouseEvent&)
{
    if (getAlpha() != 1.0f)
        setAlpha (1.0f);
}

void KD_ResizableCornerComponent::mouseExit (const juce::MouseEvent&)
{
    if (getAlpha() != 0.0f)
        setAlpha (0.0f);
}

void KD_ResizableCornerComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    // The parent is resized, whatever component the constructor was given, and its top-left corner
    // stays in place.
    if (auto* parent = getParentComponent())
        parent->setBounds (parent->getX(), parent->getY(), defaultSize.width, defaultSize.height);
}
} // namespace velmora
