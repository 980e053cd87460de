// The editor's geometry: every child's bounds and the scaled fonts at the menu sizes and an odd
// size, and the limits a stored size is brought into.

#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

namespace brimlow::test
{

using R = juce::Rectangle<int>;

namespace
{
std::string show (R r) { return r.toString().toStdString(); }

struct ChildRow
{
    const char* name;
    R EditorLayout::*member;
    R at700x600, at466x400, at1050x900, at583x500;
};

// The odd column was worked out separately in single precision with truncation.
const ChildRow childRows[] = {
    { "logoMenu", &EditorLayout::logoMenu, { 10, 10, 103, 29 }, { 6, 6, 68, 19 }, { 15, 15, 154, 43 }, { 8, 8, 85, 24 } },
    { "presetMenu", &EditorLayout::presetMenu, { 237, 6, 225, 27 }, { 158, 4, 149, 18 }, { 356, 9, 337, 40 }, { 197, 5, 187, 22 } },
    { "prevButton", &EditorLayout::prevButton, { 210, 6, 27, 27 }, { 140, 4, 18, 18 }, { 316, 9, 40, 40 }, { 175, 5, 22, 22 } },
    { "nextButton", &EditorLayout::nextButton, { 462, 6, 27, 27 }, { 307, 4, 18, 18 }, { 693, 9, 40, 40 }, { 384, 5, 22, 22 } },
    { "saveButton", &EditorLayout::saveButton, { 489, 6, 27, 27 }, { 325, 4, 18, 18 }, { 733, 9, 40, 40 }, { 406, 5, 22, 22 } },
    { "delButton", &EditorLayout::delButton, { 516, 6, 27, 27 }, { 343, 4, 18, 18 }, { 773, 9, 40, 40 }, { 428, 5, 22, 22 } },
    { "resetButton", &EditorLayout::resetButton, { 183, 6, 27, 27 }, { 122, 4, 18, 18 }, { 276, 9, 40, 40 }, { 153, 5, 22, 22 } },
    { "randButton", &EditorLayout::randButton, { 156, 6, 27, 27 }, { 104, 4, 18, 18 }, { 236, 9, 40, 40 }, { 131, 5, 22, 22 } },
    { "hqButton", &EditorLayout::hqButton, { 129, 5, 27, 27 }, { 86, 3, 18, 18 }, { 196, 7, 40, 40 }, { 109, 4, 22, 22 } },
    { "newsFeed", &EditorLayout::newsFeed, { 533, 0, 40, 40 }, { 354, 0, 26, 26 }, { 798, 0, 60, 60 }, { 441, 0, 33, 33 } },
    { "pluginVersion", &EditorLayout::pluginVersion, { 226, 25, 248, 27 }, { 151, 16, 165, 18 }, { 339, 37, 372, 40 }, { 188, 20, 206, 22 } },
    { "pedalArtwork", &EditorLayout::pedalArtwork, { 159, 47, 382, 507 }, { 106, 31, 254, 338 }, { 239, 70, 573, 761 }, { 132, 39, 318, 422 } },
    { "gainSlider", &EditorLayout::gainSlider, { 216, 95, 60, 59 }, { 143, 63, 40, 39 }, { 324, 142, 90, 88 }, { 179, 79, 50, 49 } },
    { "toneSlider", &EditorLayout::toneSlider, { 322, 95, 60, 59 }, { 214, 63, 40, 39 }, { 483, 142, 90, 88 }, { 268, 79, 50, 49 } },
    { "volumeSlider", &EditorLayout::volumeSlider, { 433, 95, 60, 59 }, { 288, 63, 40, 39 }, { 649, 142, 90, 88 }, { 360, 79, 50, 49 } },
    { "powerLed", &EditorLayout::powerLed, { 339, 284, 22, 21 }, { 225, 189, 14, 14 }, { 508, 426, 33, 31 }, { 282, 236, 18, 17 } },
    { "footswitch", &EditorLayout::footswitch, { 319, 349, 56, 52 }, { 212, 232, 37, 34 }, { 478, 523, 84, 78 }, { 265, 290, 47, 43 } },
    { "typeLabel", &EditorLayout::typeLabel, { 212, 558, 55, 12 }, { 142, 370, 36, 10 }, { 319, 837, 82, 18 }, { 178, 465, 45, 10 } },
    { "circuitMenu", &EditorLayout::circuitMenu, { 208, 573, 60, 17 }, { 139, 382, 39, 11 }, { 314, 859, 90, 25 }, { 174, 477, 49, 14 } },
    { "gateLabel", &EditorLayout::gateLabel, { 267, 558, 55, 12 }, { 178, 370, 36, 10 }, { 401, 837, 82, 18 }, { 223, 465, 45, 10 } },
    { "gateKnob", &EditorLayout::gateKnob, { 285, 573, 17, 17 }, { 189, 382, 11, 11 }, { 428, 859, 25, 25 }, { 237, 477, 14, 14 } },
    { "inLabel", &EditorLayout::inLabel, { 322, 558, 55, 12 }, { 214, 370, 36, 10 }, { 483, 837, 82, 18 }, { 268, 465, 45, 10 } },
    { "inputGainKnob", &EditorLayout::inputGainKnob, { 340, 573, 17, 17 }, { 225, 382, 11, 11 }, { 510, 859, 25, 25 }, { 282, 477, 14, 14 } },
    { "outLabel", &EditorLayout::outLabel, { 377, 558, 55, 12 }, { 250, 370, 36, 10 }, { 565, 837, 82, 18 }, { 313, 465, 45, 10 } },
    { "outputGainKnob", &EditorLayout::outputGainKnob, { 395, 573, 17, 17 }, { 261, 382, 11, 11 }, { 592, 859, 25, 25 }, { 327, 477, 14, 14 } },
    { "mixLabel", &EditorLayout::mixLabel, { 432, 558, 55, 12 }, { 286, 370, 36, 10 }, { 647, 837, 82, 18 }, { 358, 465, 45, 10 } },
    { "mixKnob", &EditorLayout::mixKnob, { 450, 573, 17, 17 }, { 297, 382, 11, 11 }, { 674, 859, 25, 25 }, { 372, 477, 14, 14 } },
    { "resizeCorner", &EditorLayout::resizeCorner, { 688, 588, 12, 12 }, { 458, 392, 7, 8 }, { 1032, 882, 18, 18 }, { 573, 490, 9, 10 } },
};

struct SizeColumn
{
    int width, height;
    R ChildRow::*expected;
    float arrowIcon, fileIcon, smallIcon, text; // text: the captions and HQ, never below 10 px
};

const SizeColumn sizeColumns[] = {
    { 700, 600, &ChildRow::at700x600, 18.0f, 14.0f, 12.0f, 12.0f },
    { 466, 400, &ChildRow::at466x400, 12.0f, 9.333334f, 8.0f, 10.0f }, // captions' boxes grow upwards
    { 1050, 900, &ChildRow::at1050x900, 27.0f, 21.0f, 18.0f, 18.0f },
    { 583, 500, &ChildRow::at583x500, 15.0f, 11.666666f, 10.0f, 10.0f },
};
} // namespace

TEST (EditorLayout, EveryChildAndFontFollowsTheSize)
{
    for (const auto& size : sizeColumns)
    {
        SCOPED_TRACE (std::to_string (size.width) + " x " + std::to_string (size.height));
        const auto layout = brimlow::computeEditorLayout (size.width, size.height);

        EXPECT_EQ (show (layout.aboutOverlay), show ({ 0, 0, size.width, size.height }));
        for (const auto& row : childRows)
            EXPECT_EQ (show (layout.*(row.member)), show (row.*(size.expected))) << row.name;

        EXPECT_FLOAT_EQ (layout.scaleX, (float) size.width / 700.0f);
        EXPECT_FLOAT_EQ (layout.scaleY, (float) size.height / 600.0f);
        EXPECT_FLOAT_EQ (layout.artworkScaleX, layout.scaleX * 0.5f);
        EXPECT_FLOAT_EQ (layout.arrowIconHeight, size.arrowIcon);
        EXPECT_FLOAT_EQ (layout.fileIconHeight, size.fileIcon);
        EXPECT_FLOAT_EQ (layout.smallIconHeight, size.smallIcon);
        EXPECT_FLOAT_EQ (layout.hqFontHeight, size.text);
        EXPECT_FLOAT_EQ (layout.captionFontHeight, size.text);
    }
}

// A window off the design ratio (a host that ignores the constraint, a stored project, a maximised
// standalone window): the design is scaled by one factor and centred, so every control stays on
// its artwork and the whole pedal, bottom strip included, stays in view.
TEST (EditorLayout, SizesOffTheRatioKeepEveryControlOnItsArtwork)
{
    const auto design = brimlow::computeEditorLayout (700, 600);

    for (const auto& [w, h] : { std::pair { 800, 600 }, std::pair { 1000, 600 }, std::pair { 466, 700 }, std::pair { 1920, 1017 } })
    {
        SCOPED_TRACE (std::to_string (w) + " x " + std::to_string (h));
        const auto l = brimlow::computeEditorLayout (w, h);
        const auto s = std::min ((float) w / 700.0f, (float) h / 600.0f);
        EXPECT_FLOAT_EQ (l.scaleX, s);
        EXPECT_FLOAT_EQ (l.scaleY, s);
        EXPECT_FLOAT_EQ (l.artworkScaleX, s * 0.5f);
        EXPECT_NEAR (l.designBox.getCentreX(), w * 0.5f, 0.01f);
        EXPECT_NEAR (l.designBox.getCentreY(), h * 0.5f, 0.01f);

        // Each control where it sits on the artwork at the design size, to the few pixels the
        // truncation of each step leaves (the old layout put the LED 34 px off at 800 x 600).
        for (auto member : { &EditorLayout::gainSlider, &EditorLayout::toneSlider, &EditorLayout::volumeSlider,
                             &EditorLayout::powerLed, &EditorLayout::footswitch, &EditorLayout::typeLabel,
                             &EditorLayout::circuitMenu, &EditorLayout::mixKnob, &EditorLayout::presetMenu,
                             &EditorLayout::logoMenu })
        {
            const auto atDesign = (design.*member).getPosition() - design.pedalArtwork.getPosition();
            const auto here = (l.*member).getPosition() - l.pedalArtwork.getPosition();
            EXPECT_NEAR (here.x, atDesign.x * s, 4.0f) << show (l.*member);
            EXPECT_NEAR (here.y, atDesign.y * s, 4.0f) << show (l.*member);
        }

        // Everything inside the window; the resize corner in the window's own corner.
        for (const auto& row : childRows)
            EXPECT_TRUE (R (0, 0, w, h).contains (l.*(row.member))) << row.name << " " << show (l.*(row.member));
        EXPECT_NEAR (l.resizeCorner.getRight(), w, 1);
        EXPECT_NEAR (l.resizeCorner.getBottom(), h, 1);
        EXPECT_EQ (l.aboutOverlay, R (0, 0, w, h));
    }
}

TEST (EditorLayout, StoredSizesAreBroughtIntoTheLimits)
{
    const R fullHd { 0, 0, 1920, 1040 };  // a display's user area below a task bar
    const R tiny { 0, 0, 300, 200 };       // a display smaller than the smallest size

    struct Case { int w, h; R userArea; int expectedW, expectedH; };
    const Case cases[] = {
        { 700, 600, fullHd, 700, 600 },         // a new instance
        { 467, 400, fullHd, 467, 400 },         // the menu sizes stay exact
        { 1050, 900, fullHd, 1050, 900 },
        { 583, 500, fullHd, 583, 500 },         // any size within the limits is kept
        { 466, 400, fullHd, 467, 400 },         // below the smallest size (the corner's minimum)
        { 1, 1, fullHd, 467, 400 },             // a broken project: the smallest size
        { 0, 0, fullHd, 467, 400 },
        { -5, 700, fullHd, 467, 400 },
        { 100000, 100000, fullHd, 1213, 1040 }, // the display's height bounds it, ratio kept
        { 100000, 600, fullHd, 700, 600 },      // one side out of range
        { 3000, 1000, fullHd, 1167, 1000 },     // too wide for the display
        { 1050, 900, tiny, 467, 400 },          // the smallest size wins over a small display
        { 2000, 2000, {}, 1050, 900 },          // no display known: up to the "Big" size
    };

    for (const auto& c : cases)
    {
        const auto s = brimlow::editorSize::clampStoredSize (c.w, c.h, c.userArea);
        EXPECT_EQ (s, juce::Point<int> (c.expectedW, c.expectedH)) << c.w << " x " << c.h << " in " << show (c.userArea);
    }
}

} // namespace brimlow::test
