// A size constrainer with a fixed aspect ratio that fits rather than fills. A drag on an edge or
// a corner keeps JUCE's rule (the dragged edge leads). A size given from outside without a drag
// (a maximised standalone window, a wrapper handing over its whole content area) is a box to fit
// into: the largest size of the ratio inside it. JUCE's own rule would match the box's longer
// side and run past the other one, cutting off the bottom of the window.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class FittingConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds,
                      const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop,
                      bool isStretchingLeft,
                      bool isStretchingBottom,
                      bool isStretchingRight) override;
};
} // namespace brimlow
