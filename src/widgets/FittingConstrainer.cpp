/*
 * Shrinks a size that comes without a drag to the largest one of the fixed ratio inside it, then
 * hands over to JUCE's constrainer. Drags go straight to JUCE.
 */
#include "FittingConstrainer.h"

namespace brimlow
{
void FittingConstrainer::checkBounds (juce::Rectangle<int>& bounds,
                                      const juce::Rectangle<int>& previousBounds,
                                      const juce::Rectangle<int>& limits,
                                      bool isStretchingTop,
                                      bool isStretchingLeft,
                                      bool isStretchingBottom,
                                      bool isStretchingRight)
{
    const auto ratio = getFixedAspectRatio();
    const bool dragged = isStretchingTop || isStretchingLeft || isStretchingBottom || isStretchingRight;

    // A ratio of 0 means none is set, and an empty box has nothing to fit.
    if (! dragged && ratio > 0.0 && ! bounds.isEmpty())
    {
        auto width = bounds.getWidth();
        auto height = bounds.getHeight();

        // At ratio 2, a box of 1000 x 400 is too wide and becomes 800 x 400, while 600 x 400
        // becomes 600 x 300.
        if (width > height * ratio)
            width = juce::roundToInt (height * ratio);
        else
            height = juce::roundToInt (width / ratio);

        bounds.setSize (width, height);
    }

    // The limits (minimum, maximum, screen) and the exact ratio as JUCE keeps them.
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                   isStretchingLeft, isStretchingBottom, isStretchingRight);
}
} // namespace brimlow
