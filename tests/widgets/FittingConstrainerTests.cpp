// The window's size constrainer: a box handed over without a drag (a maximised standalone
// window) is fitted at the fixed ratio, so the bottom is never cut off; drags keep JUCE's rule.
#include "widgets/FittingConstrainer.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
namespace
{
struct Parts
{
    juce::Component parent, window;
    FittingConstrainer fitting;
    juce::ComponentBoundsConstrainer plain;

    Parts()
    {
        for (auto* c : { static_cast<juce::ComponentBoundsConstrainer*> (&fitting), &plain })
        {
            c->setSizeLimits (467, 400, 2000, 2000);
            c->setFixedAspectRatio (7.0 / 6.0);
        }
        parent.setBounds (0, 0, 2000, 2000);
        parent.addChildComponent (window);
    }

    juce::Rectangle<int> apply (juce::ComponentBoundsConstrainer& c, juce::Rectangle<int> asked, bool dragBottomRight)
    {
        window.setBounds (0, 0, 700, 600);
        c.setBoundsForComponent (&window, asked, false, false, dragBottomRight, dragBottomRight);
        return window.getBounds();
    }
};
} // namespace

TEST (FittingConstrainer, ABoxWithoutADragIsFittedAtTheRatio)
{
    Parts parts;

    // Content areas of maximised windows (a notification bar above), wide and tall ones.
    for (const auto& box : { juce::Rectangle<int> (0, 0, 1016, 690), { 0, 30, 1920, 1010 }, { 0, 0, 700, 900 } })
    {
        SCOPED_TRACE (box.toString().toStdString());
        const auto got = parts.apply (parts.fitting, box, false);
        EXPECT_TRUE (box.contains (got)) << got.toString();
        EXPECT_EQ (got.getPosition(), box.getPosition());
        EXPECT_NEAR ((double) got.getWidth() / got.getHeight(), 7.0 / 6.0, 0.01);
        // One side of the box is used whole.
        EXPECT_TRUE (got.getWidth() == box.getWidth() || got.getHeight() == box.getHeight()) << got.toString();
    }

    // JUCE's rule fills the wide box's width and runs 181 px below it.
    EXPECT_GT (parts.apply (parts.plain, { 0, 0, 1016, 690 }, false).getHeight(), 690);
}

TEST (FittingConstrainer, DragsAndLimitsAreJucesOwn)
{
    Parts parts;
    for (const auto& asked : { juce::Rectangle<int> (0, 0, 900, 600), { 0, 0, 300, 200 }, { 0, 0, 5000, 5000 } })
    {
        SCOPED_TRACE (asked.toString().toStdString());
        EXPECT_EQ (parts.apply (parts.fitting, asked, true), parts.apply (parts.plain, asked, true));
    }
    // Below the minimum, no box is small enough: the minimum size holds.
    EXPECT_EQ (parts.apply (parts.fitting, { 0, 0, 300, 200 }, false).getWidth(), 467);
}
} // namespace brimlow::test
