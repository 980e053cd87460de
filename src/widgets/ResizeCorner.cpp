/*
 * Switches between a resting and a full opacity as the pointer comes and goes, and resizes its
 * parent on a double-click.
 */
#include "widgets/ResizeCorner.h"

namespace brimlow
{
ResizeCorner::ResizeCorner (juce::Component* componentToResize,
                                                          juce::ComponentBoundsConstrainer* constrainer)
    : juce::ResizableCornerComponent (componentToResize, constrainer)
{
    setAlpha (restingAlpha);
}

void ResizeCorner::mouseEnter (const juce::MouseEvent&)
{
    if (getAlpha() != 1.0f)
        setAlpha (1.0f);
}

void ResizeCorner::mouseExit (const juce::MouseEvent&)
{
    // The alpha reads back as 153 / 255, which equals 0.6f, so this exact comparison holds.
    if (getAlpha() != restingAlpha)
        setAlpha (restingAlpha);
}

void ResizeCorner::mouseDoubleClick (const juce::MouseEvent&)
{
    if (auto* parent = getParentComponent())
        parent->setBounds (parent->getX(), parent->getY(), defaultSize.width, defaultSize.height);
}
} // namespace brimlow
