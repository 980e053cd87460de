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
    ASSERT_EQ (e.presetMenu.getText(), "2 - Crunch"); // no "00 - INIT": position 1, not loaded

    struct Step { juce::Button* button; const char* shown; float gain; };
    const Step steps[] = {
        { e.nextButton.get(), "3 - Lead", 0.3f },
        { e.nextButton.get(), "1 - Clean", 0.1f },   // wraps from the last to the first
        { e.prevButton.get(), "3 - Lead", 0.3f },    // and back
        { e.prevButton.get(), "2 - Crunch", 0.2f },
    };
    for (const auto& step : steps)
    {
        click (*step.button);
        EXPECT_EQ (e.presetMenu.getText(), step.shown);
        EXPECT_EQ (e.getShownPresetName(), step.shown);
        EXPECT_FLOAT_EQ (gain(), step.gain) << step.shown;
    }
    EXPECT_TRUE (dialogs->asked.isEmpty());
}

TEST_F (PresetBar, SaveAsksForAFileThenWritesAndShowsIt)
{
    auto& e = openEditor();
    Mouse::drag (*e.gainSlider, -30.0f);
    pump (20);
    const auto turnedGain = gain();
    ASSERT_TRUE (e.presetMenu.getText().endsWith ("*"));

    click (*e.saveButton);
    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_TRUE (dialogs->asked[0].startsWith ("save:Save Preset|")) << dialogs->asked[0];
    EXPECT_TRUE (dialogs->asked[0].endsWith ("|*.aup"));

    // Cancel changes nothing.
    dialogs->chosen (juce::File());
    pump (30);
    EXPECT_TRUE (e.presetMenu.getText().endsWith ("*"));

    click (*e.saveButton);
    const auto target = folder().getChildFile ("4 - Mine.aup");
    dialogs->chosen (target);
    pump (30);

    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (e.presetMenu.getText(), "4 - Mine");
    EXPECT_FALSE (processor->presetModified);
    EXPECT_FLOAT_EQ (gain(), turnedGain);

    auto saved = juce::XmlDocument::parse (target);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "4 - Mine");
}

TEST_F (PresetBar, DeleteAndRevertAskFirstAndCancelKeepsEverything)
{
    auto& e = openEditor();
    click (*e.nextButton); // "3 - Lead", loaded
    ASSERT_EQ (e.presetMenu.getText(), "3 - Lead");

    // Revert: Cancel keeps the turned knob; OK reloads the file and clears the mark.
    Mouse::drag (*e.gainSlider, -30.0f);
    pump (20);
    ASSERT_NE (gain(), 0.3f);
    click (*e.resetButton);
    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_TRUE (dialogs->asked[0].startsWith ("box:")) << dialogs->asked[0];
    dialogs->answered (false);
    pump (30);
    EXPECT_NE (gain(), 0.3f);
    EXPECT_EQ (e.presetMenu.getText(), "3 - Lead*");

    click (*e.resetButton);
    dialogs->answered (true);
    pump (30);
    EXPECT_FLOAT_EQ (gain(), 0.3f);
    EXPECT_EQ (e.presetMenu.getText(), "3 - Lead");
    EXPECT_FALSE (processor->presetModified);

    // Delete: the box names the preset; Cancel keeps the file; OK deletes it and shows the
    // previous preset.
    click (*e.delButton);
    EXPECT_EQ (dialogs->asked[dialogs->asked.size() - 1], "box:Delete preset|Do you want to permanently delete 3 - Lead?");
    dialogs->answered (false);
    pump (30);
    EXPECT_TRUE (folder().getChildFile ("3 - Lead.aup").existsAsFile());

    click (*e.delButton);
    dialogs->answered (true);
    pump (30);
    EXPECT_FALSE (folder().getChildFile ("3 - Lead.aup").exists());
    EXPECT_EQ (e.presetMenu.getText(), "2 - Crunch");
    EXPECT_FLOAT_EQ (gain(), 0.2f);
}

} // namespace brimlow::test
