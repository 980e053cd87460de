// The Settings window saves another presets folder while the editor is open: the preset menu
// rescans it, and the tick, Revert and Delete follow the preset in use into the new tree, or
// point nowhere when the new tree does not hold it.

#include "EditorTestSupport.h"

namespace brimlow::test
{
namespace
{
struct QuietSettingsDialogs : Dialogs
{
    void chooseFolder (const juce::String&, const juce::File&, std::function<void (const juce::String&)>) override {}
    void showMessage (const juce::String&, const juce::String&, bool) override {}
};

class PresetsFolder : public EditorTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (home.settingsFolder().createDirectory());
        for (const auto* name : { "A", "B", "C" })
            writePresetWithGain (home.presetsFolder().getChildFile (juce::String (name) + ".aup"), 0.1);
        writePresetWithGain (home.presetsFolder().getChildFile ("B.aup"), 0.2);
        EditorTest::SetUp();
    }

    // Opens the editor, loads B from the menu and changes the sound.
    BrimlowEditor& editorWithBLoaded()
    {
        auto& e = openEditor();
        e.presetBar.presetMenu.handlePopupResult (2);
        pump (30);
        processor->gainParam->setValue (0.7f);
        e.presetBar.presetFlows.markModified();
        return e;
    }

    // What a user does in the Settings window (its content, without the desktop window): a new
    // presets folder, Save.
    static void savePresetsFolder (BrimlowEditor& e, const juce::File& folder)
    {
        e.settingsWindow.setDialogs (std::make_unique<QuietSettingsDialogs>());
        auto& panel = e.settingsWindow.getPanel();
        panel.presetsRow.setPath (folder.getFullPathName() + "/");
        panel.save.triggerClick();
        pump (50);
        ASSERT_EQ (e.processor.presets.pluginSettings.presetsPath, folder.getFullPathName() + "/");
    }

    static int tickedItem (PresetMenu& menu)
    {
        const auto popup = menu.createPopupMenu();
        for (juce::PopupMenu::MenuItemIterator it (popup, true); it.next();)
            if (it.getItem().isTicked)
                return it.getItem().itemID;
        return 0;
    }
};
} // namespace

TEST_F (PresetsFolder, ATreeWithoutThePresetInUseLeavesRevertAndDeleteNothingToActOn)
{
    auto& e = editorWithBLoaded();
    const auto other = home.root.getChildFile ("Other");
    writePresetWithGain (other.getChildFile ("X.aup"), 0.5);
    writePresetWithGain (other.getChildFile ("Y.aup"), 0.6);

    savePresetsFolder (e, other);
    EXPECT_EQ (e.presetBar.presetMenu.presetNames, juce::StringArray ({ "X", "Y" }));
    EXPECT_EQ (e.presetBar.presetMenu.getText(), "B*");
    EXPECT_EQ (tickedItem (e.presetBar.presetMenu), 0);

    e.presetBar.presetFlows.deleteCurrentPreset();
    e.presetBar.presetFlows.revertCurrentPreset();
    pump (30);
    EXPECT_TRUE (dialogs->asked.isEmpty()) << dialogs->asked.joinIntoString ("; ");
    EXPECT_TRUE (other.getChildFile ("Y.aup").existsAsFile());
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.7f);

    // The next choice works in the new tree.
    e.presetBar.nextButton->triggerClick();
    pump (30);
    EXPECT_EQ (e.presetBar.presetMenu.getText(), "X");
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.5f);
}

TEST_F (PresetsFolder, ATreeHoldingThePresetInUseTicksItAtItsNewPosition)
{
    auto& e = editorWithBLoaded();
    const auto parent = home.presetsFolder().getParentDirectory();
    writePresetWithGain (parent.getChildFile ("0 - First.aup"), 0.5);

    savePresetsFolder (e, parent);
    EXPECT_EQ (e.presetBar.presetMenu.presetNames, juce::StringArray ({ "0 - First", "A", "B", "C" }));
    EXPECT_EQ (e.presetBar.presetMenu.currentIndex, 2);
    EXPECT_EQ (processor->presets.storedPresetIndex, 2);
    EXPECT_EQ (tickedItem (e.presetBar.presetMenu), 3);

    e.presetBar.presetFlows.revertCurrentPreset();
    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_TRUE (dialogs->asked[0].endsWith ("reload the preset B?")) << dialogs->asked[0];
    dialogs->answered (true);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.2f);
    EXPECT_EQ (e.presetBar.presetMenu.getText(), "B");
}
} // namespace brimlow::test
