// The preset bar's buttons and menu, with the dialogs answered through their seam.

#include "EditorTestSupport.h"

namespace brimlow::test
{

namespace
{
class PresetBar : public EditorTest
{
protected:
    void SetUp() override
    {
        writePresetWithGain (folder().getChildFile ("1 - Clean.aup"), 0.1);
        writePresetWithGain (folder().getChildFile ("2 - Crunch.aup"), 0.2);
        writePresetWithGain (folder().getChildFile ("3 - Lead.aup"), 0.3);
        EditorTest::SetUp();
    }

    juce::File folder() const { return home.presetsFolder(); }

    void click (juce::Button& button)
    {
        button.triggerClick();
        pump (30);
    }

    float gain() const { return processor->gainParam->getValue(); }
};
} // namespace

TEST_F (PresetBar, PreviousAndNextWrapAndLoad)
{
    auto& e = openEditor();
    ASSERT_EQ (e.presetBar.presetMenu.getText(), "2 - Crunch"); // no "00 - INIT": position 1, not loaded

    struct Step { juce::Button* button; const char* shown; float gain; };
    const Step steps[] = {
        { e.presetBar.nextButton.get(), "3 - Lead", 0.3f },
        { e.presetBar.nextButton.get(), "1 - Clean", 0.1f },   // wraps from the last to the first
        { e.presetBar.prevButton.get(), "3 - Lead", 0.3f },    // and back
        { e.presetBar.prevButton.get(), "2 - Crunch", 0.2f },
    };
    for (const auto& step : steps)
    {
        click (*step.button);
        EXPECT_EQ (e.presetBar.presetMenu.getText(), step.shown);
        EXPECT_EQ (e.getShownPresetName(), step.shown);
        EXPECT_FLOAT_EQ (gain(), step.gain) << step.shown;
    }
    EXPECT_TRUE (dialogs->asked.isEmpty());
}

// A preset file renamed by the user shows its new name, not the name stored inside it, also in
// the next window.
TEST_F (PresetBar, ARenamedFileShowsItsFileName)
{
    writePreset (folder().getChildFile ("4 - Renamed.aup"), { { "presetName", "Old Name" }, { "Gain", "0.4" } });
    auto& e = openEditor();
    click (*e.presetBar.prevButton); // from position 1 to the first
    click (*e.presetBar.prevButton); // wraps to the last: "4 - Renamed"
    EXPECT_EQ (e.presetBar.presetMenu.getText(), "4 - Renamed");
    EXPECT_EQ (e.getShownPresetName(), "4 - Renamed");
    EXPECT_FLOAT_EQ (gain(), 0.4f);
    EXPECT_EQ (processor->presets.presetName, "4 - Renamed");

    auto& reopened = openEditor();
    pump (30);
    EXPECT_EQ (reopened.presetBar.presetMenu.getText(), "4 - Renamed");
}

TEST_F (PresetBar, SaveAsksForAFileThenWritesAndShowsIt)
{
    auto& e = openEditor();
    Mouse::drag (*e.pedal.gainSlider, -30.0f);
    pump (20);
    const auto turnedGain = gain();
    ASSERT_TRUE (e.presetBar.presetMenu.getText().endsWith ("*"));

    click (*e.presetBar.saveButton);
    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_TRUE (dialogs->asked[0].startsWith ("save:Save Preset|")) << dialogs->asked[0];
    EXPECT_TRUE (dialogs->asked[0].endsWith ("|*.aup"));

    // Cancel changes nothing.
    dialogs->chosen (juce::File());
    pump (30);
    EXPECT_TRUE (e.presetBar.presetMenu.getText().endsWith ("*"));

    click (*e.presetBar.saveButton);
    const auto target = folder().getChildFile ("4 - Mine.aup");
    dialogs->chosen (target);
    pump (30);

    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (e.presetBar.presetMenu.getText(), "4 - Mine");
    EXPECT_FALSE (processor->presets.presetModified);
    EXPECT_FLOAT_EQ (gain(), turnedGain);

    auto saved = juce::XmlDocument::parse (target);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "4 - Mine");
}

TEST_F (PresetBar, DeleteAndRevertAskFirstAndCancelKeepsEverything)
{
    auto& e = openEditor();
    click (*e.presetBar.nextButton); // "3 - Lead", loaded
    ASSERT_EQ (e.presetBar.presetMenu.getText(), "3 - Lead");

    // Revert: Cancel keeps the turned knob; OK reloads the file and clears the mark.
    Mouse::drag (*e.pedal.gainSlider, -30.0f);
    pump (20);
    ASSERT_NE (gain(), 0.3f);
    click (*e.presetBar.resetButton);
    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_TRUE (dialogs->asked[0].startsWith ("box:")) << dialogs->asked[0];
    dialogs->answered (false);
    pump (30);
    EXPECT_NE (gain(), 0.3f);
    EXPECT_EQ (e.presetBar.presetMenu.getText(), "3 - Lead*");

    click (*e.presetBar.resetButton);
    dialogs->answered (true);
    pump (30);
    EXPECT_FLOAT_EQ (gain(), 0.3f);
    EXPECT_EQ (e.presetBar.presetMenu.getText(), "3 - Lead");
    EXPECT_FALSE (processor->presets.presetModified);

    // Delete: the box names the preset; Cancel keeps the file; OK deletes it and shows the
    // previous preset.
    click (*e.presetBar.delButton);
    EXPECT_EQ (dialogs->asked[dialogs->asked.size() - 1], "box:Delete preset|Do you want to permanently delete 3 - Lead?");
    dialogs->answered (false);
    pump (30);
    EXPECT_TRUE (folder().getChildFile ("3 - Lead.aup").existsAsFile());

    click (*e.presetBar.delButton);
    dialogs->answered (true);
    pump (30);
    EXPECT_FALSE (folder().getChildFile ("3 - Lead.aup").exists());
    EXPECT_EQ (e.presetBar.presetMenu.getText(), "2 - Crunch");
    EXPECT_FLOAT_EQ (gain(), 0.2f);
}

// The factory bank is read-only in the bar: Delete is refused with a message; Save opens in the
// User folder, and saving over a factory preset offers a copy in User instead.
TEST_F (EditorTest, FactoryPresetsAreNeitherOverwrittenNorDeleted)
{
    const auto factory = home.presetsFolder().getChildFile ("Factory");
    const auto user = home.presetsFolder().getChildFile ("User");
    ASSERT_TRUE (user.createDirectory());
    const auto factoryPreset = factory.getChildFile ("01 - Classic.aup");
    ASSERT_TRUE (factory.createDirectory());
    writePresetWithGain (factoryPreset, 0.3);
    writePresetWithGain (factory.getChildFile ("02 - Hot.aup"), 0.6);
    const auto factoryText = factoryPreset.loadFileAsString();
    processor = std::make_unique<BrimlowProcessor>();

    auto& e = openEditor();
    e.presetBar.prevButton->triggerClick(); // "01 - Classic", loaded
    pump (30);
    ASSERT_EQ (e.presetBar.presetMenu.getText(), "01 - Classic");

    e.presetBar.delButton->triggerClick();
    pump (30);
    EXPECT_TRUE (dialogs->asked.isEmpty());
    ASSERT_EQ (dialogs->errors.size(), 1);
    EXPECT_EQ (dialogs->errors[0], "Delete preset|\"01 - Classic\" is a factory preset and cannot be deleted.");
    EXPECT_TRUE (factoryPreset.existsAsFile());

    Mouse::drag (*e.pedal.gainSlider, -30.0f);
    e.presetBar.saveButton->triggerClick();
    pump (30);
    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_EQ (dialogs->asked[0], "save:Save Preset|" + user.getChildFile ("01 - Classic.aup").getFullPathName() + "|*.aup");

    // The user picks the factory file all the same: refused, a copy in User offered and made.
    dialogs->chosen (factoryPreset);
    pump (30);
    ASSERT_EQ (dialogs->asked.size(), 2);
    EXPECT_TRUE (dialogs->asked[1].startsWith ("box:Save Preset|\"01 - Classic\" is a factory preset")) << dialogs->asked[1];
    EXPECT_EQ (factoryPreset.loadFileAsString(), factoryText);
    dialogs->answered (true);
    pump (30);
    EXPECT_EQ (factoryPreset.loadFileAsString(), factoryText);
    EXPECT_TRUE (user.getChildFile ("01 - Classic.aup").existsAsFile());
    EXPECT_FALSE (processor->presets.presetModified);
}

namespace
{
// The pop-up menu windows open in the editor, the root first.
std::vector<juce::Component*> openMenus (juce::Component& editor)
{
    std::vector<juce::Component*> menus;
    for (auto* child : editor.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            menus.push_back (child);
    return menus;
}
} // namespace

// A folder's sub-menu opens at its first rows, also when the current preset is its last row, and
// at every size it opens beside its parent, not over it.
TEST_F (EditorTest, PresetSubMenuOpensAtItsFirstRowsBesideItsParent)
{
    const char* names[] = { "00 - INIT", "01 - Clean Boost", "02 - Edge of Breakup", "03 - Classic Crunch",
                            "04 - Blues Drive", "05 - Tight Rhythm", "06 - Singing Lead", "07 - Hot High Gain",
                            "08 - Treble Push", "09 - Fat Low Gain", "10 - Fat Stack", "11 - Doom Fuzz",
                            "12 - Parallel Blend", "13 - Bass Blend", "14 - Jazz Warmth", "15 - Long Sustained Lead",
                            "16 - Mid Push", "17 - Crunch Rhythm", "18 - Edge Lead", "19 - Last Row" };
    const auto factory = home.presetsFolder().getChildFile ("Factory");
    ASSERT_TRUE (factory.createDirectory());
    for (const auto* name : names)
        writePresetWithGain (factory.getChildFile (juce::String (name) + ".aup"), 0.5);
    ASSERT_TRUE (home.presetsFolder().getChildFile ("User").createDirectory());
    processor = std::make_unique<BrimlowProcessor>();
    auto& e = openEditor();

    for (const auto size : { juce::Point<int> (467, 400), juce::Point<int> (700, 600), juce::Point<int> (1050, 900) })
    {
        SCOPED_TRACE (size.toString());
        e.setSize (size.x, size.y);
        e.presetBar.presetMenu.currentIndex = (int) std::size (names) - 1; // the folder's last row
        e.presetBar.presetMenu.showPopup();
        ASSERT_EQ (openMenus (e).size(), 1u);
        auto& root = *openMenus (e)[0];
        // The sub-menu is placed as it opens; looked at at once, before the menus' timers (which
        // close them in a process without a focused window) run.
        root.keyPressed (juce::KeyPress (juce::KeyPress::downKey)); // "Factory"
        root.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        ASSERT_EQ (openMenus (e).size(), 2u);
        auto& sub = *openMenus (e)[1];

        // The first row is in the window, at its top.
        ASSERT_GT (sub.getNumChildComponents(), 0);
        const auto firstRow = sub.getChildComponent (0)->getBounds();
        EXPECT_GE (firstRow.getY(), 0) << firstRow.toString();
        EXPECT_LT (firstRow.getBottom(), sub.getHeight() / 2) << firstRow.toString();

        // Beside its parent: at most the parent's border (where the row that opened it ends) shared.
        EXPECT_TRUE (sub.getX() >= root.getRight() - 4 || sub.getRight() <= root.getX() + 4)
            << "sub-menu " << sub.getBounds().toString() << " over " << root.getBounds().toString();
        EXPECT_TRUE (e.getLocalBounds().contains (sub.getBounds())) << sub.getBounds().toString();

        juce::PopupMenu::dismissAllActiveMenus();
        pump (30);
    }
}
} // namespace brimlow::test
