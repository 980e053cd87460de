// The window: construction, stacking, sizes and their limits, reopening and teardown.

#include "EditorTestSupport.h"

#include "editor/LogoMenu.h"

namespace brimlow::test
{

namespace
{
using Layout = brimlow::EditorLayout;

// Every laid-out child of the editor next to the layout entry that places it.
std::vector<std::pair<juce::Component*, juce::Rectangle<int> Layout::*>> placedChildren (BrimlowEditor& e)
{
    // Each pair holds a pointer to a Layout member rather than a rectangle, so one table serves
    // layouts computed for different sizes: layout.*entry reads the bounds that belong to the
    // child. The component pointers are borrowed from the editor and are valid only while it
    // lives, so build the table anew for each window.
    return {
        { &e.aboutOverlay, &Layout::aboutOverlay },       { &e.logoMenu, &Layout::logoMenu },
        { &e.presetBar.presetMenu, &Layout::presetMenu },           { e.presetBar.prevButton.get(), &Layout::prevButton },
        { e.presetBar.nextButton.get(), &Layout::nextButton },      { e.presetBar.saveButton.get(), &Layout::saveButton },
        { e.presetBar.delButton.get(), &Layout::delButton },        { e.presetBar.resetButton.get(), &Layout::resetButton },
        { e.presetBar.randButton.get(), &Layout::randButton },      { e.presetBar.hqButton.get(), &Layout::hqButton },
        { e.newsFeed.get(), &Layout::newsFeed },          { &e.presetBar.pluginVersion, &Layout::pluginVersion },
        { &e.pedal.artwork, &Layout::pedalArtwork },       { e.pedal.gainSlider.get(), &Layout::gainSlider },
        { e.pedal.toneSlider.get(), &Layout::toneSlider },      { e.pedal.volumeSlider.get(), &Layout::volumeSlider },
        { e.pedal.powerLed.get(), &Layout::powerLed },          { &e.pedal.footswitch, &Layout::footswitch },
        { &e.bottomStrip.typeLabel, &Layout::typeLabel },             { &e.bottomStrip.circuitMenu, &Layout::circuitMenu },
        { &e.bottomStrip.gateLabel, &Layout::gateLabel },             { e.bottomStrip.gateKnob.get(), &Layout::gateKnob },
        { &e.bottomStrip.inLabel, &Layout::inLabel },                 { e.bottomStrip.inputGainKnob.get(), &Layout::inputGainKnob },
        { &e.bottomStrip.outLabel, &Layout::outLabel },               { e.bottomStrip.outputGainKnob.get(), &Layout::outputGainKnob },
        { &e.bottomStrip.mixLabel, &Layout::mixLabel },               { e.bottomStrip.mixKnob.get(), &Layout::mixKnob },
        { e.resizeCorner.get(), &Layout::resizeCorner },
    };
}

// Stands in for a user's pick from the logo menu. The id must differ from the current selection,
// because a ComboBox sends no change when the same item is set again.
void chooseFromLogoMenu (BrimlowEditor& e, int id)
{
    // The synchronous notification runs the menu's change handler before this call returns, so
    // callers can check the new size without pumping messages.
    e.logoMenu.setSelectedId (id, juce::sendNotificationSync);
}
} // namespace

// Compares whole child lists, not single positions, so a child that is added, dropped or moved to
// another section fails here as surely as one that is drawn in the wrong order.
TEST_F (EditorTest, BuildsThePedalInStackingOrder)
{
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 700);
    EXPECT_EQ (e.getHeight(), 600);

    // Back to front: the window's sections, then each section's parts.
    const auto childrenOf = [] (juce::Component& c)
    {
        // JUCE keeps children in z-order with the backmost first. Copying them into a vector lets
        // one comparison check order and completeness together.
        std::vector<juce::Component*> children;
        for (auto* child : c.getChildren())
            children.push_back (child);
        return children;
    };
    // The overlay comes after all the sections, so it covers them when shown. The resize corner
    // comes last, so nothing in the window can lie over it and take its mouse events.
    EXPECT_EQ (childrenOf (e), (std::vector<juce::Component*> { &e.logoMenu, &e.presetBar, e.newsFeed.get(), &e.pedal,
                                                                &e.bottomStrip, &e.aboutOverlay, e.resizeCorner.get() }));
    EXPECT_EQ (childrenOf (e.presetBar),
               (std::vector<juce::Component*> { &e.presetBar.presetMenu, e.presetBar.prevButton.get(), e.presetBar.nextButton.get(),
                                                e.presetBar.saveButton.get(), e.presetBar.delButton.get(), e.presetBar.randButton.get(),
                                                e.presetBar.resetButton.get(), e.presetBar.hqButton.get(), &e.presetBar.pluginVersion }));
    EXPECT_EQ (childrenOf (e.pedal),
               (std::vector<juce::Component*> { &e.pedal.artwork, e.pedal.gainSlider.get(), e.pedal.toneSlider.get(),
                                                e.pedal.volumeSlider.get(), e.pedal.powerLed.get(), &e.pedal.footswitch }));
    EXPECT_EQ (childrenOf (e.bottomStrip),
               (std::vector<juce::Component*> { &e.bottomStrip.inLabel, e.bottomStrip.inputGainKnob.get(), &e.bottomStrip.outLabel,
                                                e.bottomStrip.outputGainKnob.get(), &e.bottomStrip.mixLabel, e.bottomStrip.mixKnob.get(),
                                                &e.bottomStrip.gateLabel, e.bottomStrip.gateKnob.get(), &e.bottomStrip.typeLabel,
                                                &e.bottomStrip.circuitMenu }));

    // Names the look-and-feel chooses fonts by, and the texts of the window.
    EXPECT_EQ (e.presetBar.presetMenu.getName(), "presetMenu");
    EXPECT_EQ (e.bottomStrip.circuitMenu.getName(), "circuitMenu");
    EXPECT_EQ (e.presetBar.pluginVersion.getName(), "pluginVersion");
    EXPECT_EQ (e.pedal.artwork.getName(), "Plugin BG");
    EXPECT_EQ (e.pedal.gainSlider->getName(), "gainSlider");
    EXPECT_EQ (e.presetBar.pluginVersion.getText(), "v1.0.1");
    EXPECT_EQ (e.presetBar.hqButton->getButtonText(), "HQ");
    EXPECT_EQ (e.presetBar.prevButton->getButtonText(), juce::String::charToString (0xf0d9));
    EXPECT_EQ (e.logoMenu.getText(), "");
    EXPECT_FALSE (e.aboutOverlay.isVisible());
    EXPECT_EQ (e.resizeCorner->getAlpha(), brimlow::ResizeCorner::restingAlpha); // found without hovering

    // The plug-in's look-and-feel stays the editor's own.
    EXPECT_EQ (&e.getLookAndFeel(), e.pluginLaf.get());
    // The default look-and-feel is shared by the whole process, so installing the editor's own
    // there would restyle other JUCE windows and leave a dangling default once the editor is gone.
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), e.pluginLaf.get());
    // The colour is ARGB with alpha in the top byte: 0xd9 is 217 of 255, about 85 % opaque, over
    // the grey 3f3f3f.
    EXPECT_EQ (e.pluginLaf->findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xd93f3f3fu);
    EXPECT_EQ (e.pluginLaf->findColour (juce::BubbleComponent::outlineColourId).getARGB(), 0xd9f0e9deu);
}

// Takes one window through the menu sizes and checks at each that the processor's stored size, the
// children's bounds and the fonts have followed, then that a second window picks up the stored
// size.
TEST_F (EditorTest, TheSizeMenuGivesExactSizesAndEveryChildFollows)
{
    auto& e = openEditor();

    struct Row { int id, width, height; float captionHeight; };
    // The default size stands last because the window opens at 700 x 600, so each row really
    // changes the size. Caption heights are 12 px scaled by height / 600 with a floor of 10: 900
    // gives 18, while 400 would give 8 and is raised to 10.
    const Row rows[] = {
        { brimlow::logoMenu::sizeSmall, 467, 400, 10.0f }, // legible, not 8 px
        { brimlow::logoMenu::sizeBig, 1050, 900, 18.0f },
        { brimlow::logoMenu::sizeDefault, 700, 600, 12.0f },
    };

    for (const auto& row : rows)
    {
        chooseFromLogoMenu (e, row.id);
        // A wrong size ends the test here, since the comparisons below would then fail for every
        // child and hide the cause.
        ASSERT_EQ (e.getBounds().getWidth(), row.width);
        ASSERT_EQ (e.getBounds().getHeight(), row.height);
        EXPECT_EQ (processor->editorWidth, row.width);
        EXPECT_EQ (processor->editorHeight, row.height);

        // The expected bounds come from the layout function itself, so this loop proves that the
        // window applies the layout. The numbers in it are pinned down by the layout tests.
        const auto layout = brimlow::computeEditorLayout (row.width, row.height);
        // Most children sit inside a section and have bounds relative to it, while the layout is
        // in window coordinates, hence the conversion before comparing.
        for (auto [child, entry] : placedChildren (e))
            EXPECT_EQ (boundsInEditor (e, *child), layout.*entry) << child->getName() << " at " << row.width;

        EXPECT_FLOAT_EQ (e.bottomStrip.inLabel.getFont().getHeight(), row.captionHeight);
        // The scale follows the height here. At the small size 400 / 600 is 0.6667 but 467 / 700
        // is 0.6671, a difference this comparison does not tolerate.
        EXPECT_FLOAT_EQ (e.pluginLaf->scale, (float) row.height / 600.0f);

        // The selection goes back to none, so the same item can be chosen again.
        pump (20);
        // The reset is asynchronous, so it can be seen only after the message loop has run.
        EXPECT_EQ (e.logoMenu.getSelectedId(), 0);
        EXPECT_EQ (e.logoMenu.getText(), "");
    }

    // The next window opens at the size last chosen.
    chooseFromLogoMenu (e, brimlow::logoMenu::sizeSmall);
    // The size can only come from the processor, which outlives the window and was given 467 x 400
    // by the choice above.
    auto& reopened = openEditor();
    EXPECT_EQ (reopened.getBounds().getWidth(), 467);
    EXPECT_EQ (reopened.getBounds().getHeight(), 400);
}

TEST_F (EditorTest, DraggingTheCornerKeepsTheRatioWithinTheLimits)
{
    auto& e = openEditor();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // Without a display the pointer is null, and the maximum size below is computed from the
    // display's user area.
    ASSERT_NE (display, nullptr) << "run under a display (xvfb-run)";
    const auto maximum = brimlow::editorSize::maximumSize (display->userArea);

    auto& limits = e.getSizeConstrainer();
    EXPECT_EQ (limits.getMinimumWidth(), 467);
    EXPECT_EQ (limits.getMinimumHeight(), 400);
    EXPECT_EQ (limits.getMaximumWidth(), maximum.x);
    EXPECT_EQ (limits.getMaximumHeight(), maximum.y);
    // This is 7 / 6 rounded to single precision and widened to double. The comparison is exact, so
    // a ratio computed in double, 1.16666666666..., would not match.
    EXPECT_EQ (limits.getFixedAspectRatio(), 1.1666666269302368);
    EXPECT_TRUE (e.isResizable());

    // Drag the corner far up and left: JUCE's constrainer stops at the minimum height and
    // rounds the width from the ratio (466.67 -> 467): the "Small" size exactly.
    juce::Component& corner = *e.resizeCorner; // its mouse handlers are public through Component
    const auto start = corner.getLocalBounds().getCentre().toFloat();
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // The press comes first because the drag is measured from it: 700 - 600 by 600 - 500 asks for
    // a 100 x 100 window, below both minimums.
    corner.mouseDown (Mouse::event (corner, start, start, left));
    corner.mouseDrag (Mouse::event (corner, start.translated (-600, -500), start, left, 1, true));
    corner.mouseUp (Mouse::event (corner, start.translated (-600, -500), start, {}, 1, true));
    EXPECT_EQ (e.getWidth(), 467);
    EXPECT_EQ (e.getHeight(), 400);
    // Dragging must store the size in the processor just as the menu does, or a reopened window
    // would lose it.
    EXPECT_EQ (processor->editorWidth, 467);
    EXPECT_EQ (e.getWidth(), brimlow::editorSize::smallWidth);
    EXPECT_EQ (e.getHeight(), brimlow::editorSize::smallHeight);

    // Far down and right: the display bounds it, at the ratio.
    const auto again = corner.getLocalBounds().getCentre().toFloat();
    // The press point is taken afresh because the corner itself shrank with the window.
    corner.mouseDown (Mouse::event (corner, again, again, left));
    corner.mouseDrag (Mouse::event (corner, again.translated (5000, 5000), again, left, 1, true));
    corner.mouseUp (Mouse::event (corner, again.translated (5000, 5000), again, {}, 1, true));
    // Which side reaches its limit depends on the display's shape, so neither is compared for
    // equality. A user area of 1920 x 1040, for example, is bounded by height and gives 1213 x
    // 1040.
    EXPECT_LE (e.getWidth(), maximum.x);
    EXPECT_LE (e.getHeight(), maximum.y);
    // Whole pixels cannot hold the ratio exactly: 467 / 400 is 1.1675 against 1.1667, well within
    // the tolerance.
    EXPECT_NEAR ((double) e.getWidth() / e.getHeight(), 700.0 / 600.0, 0.01);

    // A double-click on the corner restores the design size.
    corner.mouseDoubleClick (Mouse::event (corner, again, again, left, 2));
    EXPECT_EQ (e.getWidth(), 700);
    EXPECT_EQ (e.getHeight(), 600);
}

TEST_F (EditorTest, StoredSizesOpenClampedToTheLimits)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr) << "run under a display (xvfb-run)";
    const auto maximum = brimlow::editorSize::maximumSize (display->userArea);

    struct Row { int width, height; };
    // In turn: too small, not even positive, far beyond any display, and a size that needs no
    // correction.
    const Row rows[] = { { 1, 1 }, { 0, -3 }, { 100000, 100000 }, { 583, 500 } };

    for (const auto& row : rows)
    {
        // Written straight into the processor, as a loaded project would leave them, and before
        // the window opens, because the stored size is applied on opening.
        processor->editorWidth = row.width;
        processor->editorHeight = row.height;
        auto& e = openEditor();
        SCOPED_TRACE (std::to_string (row.width) + " x " + std::to_string (row.height));

        const auto expected = brimlow::editorSize::clampStoredSize (row.width, row.height, display->userArea);
        EXPECT_EQ (e.getWidth(), expected.x);
        EXPECT_EQ (e.getHeight(), expected.y);
        // The exact width for a height of 400 is 466.67, so this bound accepts it rounded either
        // way.
        EXPECT_GE (e.getWidth(), 466);
        EXPECT_GE (e.getHeight(), 400);
        EXPECT_LE (e.getWidth(), maximum.x);
        EXPECT_LE (e.getHeight(), maximum.y);

        // It paints at that size without trouble.
        EXPECT_TRUE (e.createComponentSnapshot (e.getLocalBounds()).isValid());
    }
    EXPECT_EQ (editor->getWidth(), 583); // a size within the limits is kept as it is
}

TEST_F (EditorTest, ReopeningKeepsSizePresetNameAndModifiedMark)
{
    writePresetWithGain (home.presetsFolder().getChildFile ("1 - Clean.aup"), 0.1);
    writePresetWithGain (home.presetsFolder().getChildFile ("2 - Crunch.aup"), 0.7);
    // Replaced once the files exist, so the test starts with both presets on disk and none loaded.
    processor = std::make_unique<BrimlowProcessor>();

    // Without an "00 - INIT" preset the window starts on position 1 without loading it; next
    // wraps to the first preset and loads it.
    auto& e = openEditor();
    // Positions count from zero, so position 1 is the second of the two files, and also the last,
    // which is why next wraps.
    ASSERT_EQ (e.presetBar.presetMenu.getText(), "2 - Crunch");
    e.presetBar.nextButton->triggerClick();
    // triggerClick only posts the click; the button's handler runs while messages are pumped.
    pump (50);
    ASSERT_EQ (e.presetBar.presetMenu.getText(), "1 - Clean");
    // The menu text alone would not prove a load. The gain must have taken the 0.1 written to the
    // file.
    ASSERT_FLOAT_EQ (processor->gainParam->getValue(), 0.1f);

    // Moves the gain away from the preset's 0.1, which is what puts the "*" after the name.
    Mouse::drag (*e.pedal.gainSlider, -20.0f);
    pump (20);
    e.logoMenu.setSelectedId (brimlow::logoMenu::sizeBig, juce::sendNotificationSync);
    ASSERT_EQ (e.presetBar.presetMenu.getText(), "1 - Clean*");

    auto& reopened = openEditor();
    pump (50);
    EXPECT_EQ (reopened.getWidth(), 1050);
    EXPECT_EQ (reopened.getHeight(), 900);
    EXPECT_EQ (reopened.presetBar.presetMenu.getText(), "1 - Clean*");
    // The shown name stays free of the mark; only the menu's text carries the "*".
    EXPECT_EQ (reopened.getShownPresetName(), "1 - Clean");

    // The project saved and opened again in a new instance (or the app restarted): the sound
    // still differs from the preset, so the "*" is still there.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    // The window goes before its processor, because a JUCE editor refers to its processor until it
    // is destroyed.
    editor.reset();
    processor = std::make_unique<BrimlowProcessor>();
    processor->setStateInformation (state.getData(), (int) state.getSize());
    auto& restored = openEditor();
    pump (50);
    EXPECT_EQ (restored.presetBar.presetMenu.getText(), "1 - Clean*");
}

TEST_F (EditorTest, ClosingWhileADialogIsOpenLeavesTheAnswerHarmless)
{
    const auto preset = home.presetsFolder().getChildFile ("1 - Clean.aup");
    writePresetWithGain (preset, 0.1);
    writePresetWithGain (home.presetsFolder().getChildFile ("2 - Crunch.aup"), 0.7);
    processor = std::make_unique<BrimlowProcessor>();

    // Delete, revert and save each ask first; the host closes the window before the answer.
    for (auto which : { 0, 1, 2 })
    {
        auto& e = openEditor();
        auto* button = which == 0 ? e.presetBar.delButton.get() : which == 1 ? e.presetBar.resetButton.get() : e.presetBar.saveButton.get();
        button->triggerClick();
        pump (20);
        // Exactly one question must be waiting, otherwise the late answer below would exercise
        // nothing.
        ASSERT_EQ (dialogs->asked.size(), 1);

        // From here the callbacks held by the dialogs outlive the window that asked, so they must
        // cope with its being gone.
        editor.reset();
        // A dialog sets only the callback of its own kind, a yes or no or a chosen file, so each
        // is tested before it is called.
        if (dialogs->answered)
            dialogs->answered (true);
        if (dialogs->chosen)
            dialogs->chosen (home.presetsFolder().getChildFile ("3 - New.aup"));
        pump (20);
    }

    EXPECT_TRUE (preset.existsAsFile());
    // The late answer to the save question named this file, and with the window closed nothing may
    // be written.
    EXPECT_FALSE (home.presetsFolder().getChildFile ("3 - New.aup").exists());
}

TEST_F (EditorTest, TearsDownWhileBubblesAndHoldsAreActive)
{
    for (int round = 0; round < 3; ++round)
    {
        auto& e = openEditor();
        Mouse::drag (*e.pedal.gainSlider, -10.0f);   // leaves a value bubble with a pending hide
        Mouse::drag (*e.bottomStrip.mixKnob, 10.0f);       // leaves a caption hold with a running timer
        e.logoMenu.setSelectedId (brimlow::logoMenu::sizeDefault, juce::sendNotificationSync);  // async reset pending
        // No messages are pumped between the actions above and this line, so the window is
        // destroyed with their callbacks outstanding. The pump that follows gives any that
        // survived the chance to run.
        editor.reset();
        pump (20);
    }
    // There is no value to compare: the test passes by getting here, and a callback into a
    // destroyed window would show as a crash or a sanitizer report.
    SUCCEED();
}

} // namespace brimlow::test
