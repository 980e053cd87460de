// The Settings window's content, headless: rows, toggles, layout, pixels, the folder chooser
// through the dialog seam, Save and Cancel against a real settings file in a temporary folder.
#include "WindowsTestSupport.h"

#include "windows/SettingsPanel.h"

namespace brimlow::test
{


namespace
{
// googletest builds a new fixture for each test, so edits to the record or the panel do not leak
// into the next one. The member order matters: the record needs the folders above it, the panel
// needs the record and the dialogs, and the window, declared last, is destroyed before the panel
// it shows.
struct SettingsContent : ::testing::Test
{
    SettingsContent()
    {
        // The panel is a member of the fixture, so the window must not delete it. The true makes
        // the window take its size from the panel and not the other way round.
        window.setContentNonOwned (&gui, true);
        window.setVisible (true);
    }

    // Runs as the initialiser of the settings member, so it may use just the members declared
    // above that one: home, folders and presetsFolder.
    PluginSettings makeRecord()
    {
        // Saving does not create this folder. Without it a save ends in the failure message, which
        // the failed-save test brings about on purpose.
        home.settingsFolder().createDirectory();
        PluginSettings s;
        // Paths carry a trailing slash, the same form in which a row stores a chosen folder.
        s.presetsPath = presetsFolder.getFullPathName() + "/";
        s.samplesPath = "/samples/here/";
        s.irFilesPath = "/irs/here/";
        s.newsfeedDisabled = true;
        // No control is checked against this entry; it is there to show that a save carries it
        // into the file.
        s.customSettings = { { "a", 1.5 } };
        return s;
    }

    juce::File settingsFile() const { return home.settingsFolder().getChildFile ("The Brimlow.aus"); }

    std::unique_ptr<juce::XmlElement> readSettingsFile() const
    {
        // The result is null when the file is absent or is not well-formed XML, so the tests check
        // for null before they use it.
        return juce::XmlDocument::parse (settingsFile());
    }

    ScopedDataHome home;                   // before the record: its defaults lie below it
    TempFolder folders;
    juce::File presetsFolder = folders.folder ("Presets");
    PluginSettings settings = makeRecord();
    ScriptedDialogs dialogs;
    SettingsPanel gui { settings, dialogs };
    // Not on the desktop: only so that Save and Cancel have a window to hide.
    juce::DocumentWindow window { "Settings", juce::Colours::grey, juce::DocumentWindow::closeButton, false };
};
} // namespace

TEST_F (SettingsContent, ShowsTheRecordAndOnlyThePresetsRowAndTheNewsToggle)
{
    // A second panel on the same record, so its state comes straight from construction and the
    // flags changed further down do not touch the fixture's own panel.
    SettingsPanel fresh (settings, dialogs);

    EXPECT_EQ (fresh.title.getText(), "PATHS");
    EXPECT_EQ (fresh.note.getName(), "noteLabel");
    EXPECT_EQ (fresh.note.getText(), "(Please restart the plugin after saving)");
    EXPECT_TRUE (fresh.note.getFont().isItalic());
    EXPECT_EQ (fresh.save.getName(), "saveButton");
    EXPECT_EQ (fresh.cancel.getName(), "cancelButton");

    // The first two paths depend on the temporary folders, so they are read from the record; the
    // other two are the literals set in makeRecord.
    struct RowCase { FolderRow* row; const char* caption; juce::String path; bool visible; };
    for (const auto& c : { RowCase { &fresh.settingsRow, "Settings:", settings.settingsPath, false },
                           RowCase { &fresh.presetsRow, "Presets:", settings.presetsPath, true },
                           RowCase { &fresh.samplesRow, "Samples:", "/samples/here/", false },
                           RowCase { &fresh.irRow, "IR:", "/irs/here/", false } })
    {
        SCOPED_TRACE (c.caption);
        EXPECT_EQ (c.row->label.getText(), c.caption);
        // The row keeps its path apart from the text in its box, and the two must agree.
        EXPECT_EQ (c.row->path, c.path);
        EXPECT_EQ (c.row->box.getText(), c.path);
        EXPECT_TRUE (c.row->box.isReadOnly());
        EXPECT_FALSE (c.row->box.isMultiLine());
        EXPECT_EQ (c.row->browse.getButtonText(), "...");
        EXPECT_EQ (c.row->isVisible(), c.visible);
    }

    EXPECT_EQ (fresh.newsToggle.getButtonText(), "Disable Newsfeed");
    EXPECT_TRUE (fresh.newsToggle.getToggleState());
    EXPECT_TRUE (fresh.newsToggle.isVisible());
    EXPECT_EQ (fresh.legacyToggle.getButtonText(), "Use Legacy Parameters");
    EXPECT_FALSE (fresh.legacyToggle.getToggleState());
    EXPECT_FALSE (fresh.legacyToggle.isVisible());

    // The flags decide; a product that shows everything gets everything.
    fresh.showSettingsPath = fresh.showSamplesPath = fresh.showIRPath = fresh.showLegacyParameters = true;
    fresh.applyShowFlags();
    for (auto* c : std::initializer_list<juce::Component*> { &fresh.settingsRow, &fresh.presetsRow, &fresh.samplesRow,
                                                            &fresh.irRow, &fresh.legacyToggle, &fresh.newsToggle })
        EXPECT_TRUE (c->isVisible());
}

TEST_F (SettingsContent, Layout)
{
    using R = juce::Rectangle<int>;
    // The window decides where the panel sits inside it, so just the size is compared.
    EXPECT_EQ (gui.getBounds().withZeroOrigin(), R (400, 300));

    // The last three entries are in the coordinates of the presets row, which starts at y = 80:
    // its label at (8, 8) is at (8, 88) in the panel, where the pixel test looks for the caption.
    const std::pair<juce::Component*, R> expected[] = {
        { &gui.title, R (0, 10, 400, 15) },       { &gui.note, R (0, 25, 400, 15) },
        { &gui.settingsRow, R (0, 50, 400, 30) }, { &gui.presetsRow, R (0, 80, 400, 30) },
        { &gui.samplesRow, R (0, 140, 400, 30) }, { &gui.irRow, R (0, 170, 400, 30) },
        { &gui.legacyToggle, R (10, 190, 200, 20) }, { &gui.newsToggle, R (10, 220, 200, 20) },
        { &gui.save, R (110, 260, 80, 24) },      { &gui.cancel, R (200, 260, 80, 24) },
        { &gui.presetsRow.label, R (8, 8, 64, 24) }, { &gui.presetsRow.box, R (80, 8, 240, 24) },
        { &gui.presetsRow.browse, R (336, 8, 31, 24) },
    };
    // Hidden rows are checked too, because they get their bounds whether or not they are shown.
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
}

TEST_F (SettingsContent, PixelsAtKnownPoints)
{
    const auto image = gui.createComponentSnapshot (gui.getLocalBounds(), true, 1.0f);
    // The points below avoid anything that draws: (390, 105) is in the presets row but right of
    // the browse button, which ends at x = 367, and (300, 230) is right of the news toggle, which
    // ends at 210. (2, 145) lies in the hidden samples row.
    const juce::Colour background (SettingsPanel::backgroundColour);

    // Background of the content and of the presets row; the hidden rows leave the content's grey.
    for (const auto& p : { juce::Point<int> (2, 2), juce::Point<int> (399, 299), juce::Point<int> (2, 82),
                           juce::Point<int> (390, 105), juce::Point<int> (2, 145), juce::Point<int> (300, 230) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), background) << p.toString();

    // White text in the title, the note and the presets caption; the path box is not the panel's grey.
    EXPECT_GT (countPixelsNear (image, { 0, 10, 400, 15 }, juce::Colours::white), 10);
    EXPECT_GT (countPixelsNear (image, { 0, 25, 400, 15 }, juce::Colours::white), 10);
    EXPECT_GT (countPixelsNear (image, { 8, 88, 64, 24 }, juce::Colours::white), 10);
    // This point is inside the path box, which spans x = 80 to 320. Its exact colour is left open.
    EXPECT_NE (image.getPixelAt (200, 100), background);
}

TEST_F (SettingsContent, ChosenFoldersAreCheckedAndStoredWithOneTrailingSlash)
{
    const auto good = folders.folder ("Good");
    // The non-ASCII bytes are written as escapes, and CharPointer_UTF8 tells JUCE how to read
    // them, so the name does not depend on the encoding of the source file.
    const auto odd = folders.folder (juce::CharPointer_UTF8 ("My Presets \xc3\x84\xc3\xb6 \xe9\x9f\xb3"));
    const auto aFile = folders.root.getChildFile ("preset.aup");
    ASSERT_TRUE (aFile.replaceWithText ("x"));
    // The parent of the root is the root itself, so forty steps up end at "/" from any folder up
    // to forty levels deep.
    const auto rootFromTemp = folders.root.getFullPathName() + juce::String::repeatedString ("/..", 40);
    const auto linkToRoot = folders.root.getChildFile ("disk");
    // The link's own path looks like an ordinary folder. It has to be resolved before it can be
    // recognised as the root.
    ASSERT_TRUE (juce::File ("/").createSymbolicLink (linkToRoot, false));

    // The path each case starts from, and the one a rejected choice must leave in place.
    const auto keep = settings.presetsPath;
    struct Case { const char* name; juce::String chosen; juce::String stored; };
    // Accepted folders end in exactly one slash, so ".../Good" and ".../Good//" are both stored as
    // ".../Good/". The other choices store nothing new.
    const Case cases[] = {
        { "good folder", good.getFullPathName(), good.getFullPathName() + "/" },
        { "trailing slashes", good.getFullPathName() + "//", good.getFullPathName() + "/" },
        { "spaces and non-ASCII", odd.getFullPathName(), odd.getFullPathName() + "/" },
        { "root", "/", keep },
        { "root spelt with dots", rootFromTemp, keep },
        { "link to the root", linkToRoot.getFullPathName(), keep },
        { "relative", "Presets", keep },
        { "empty", "", keep },
        { "missing", folders.root.getFullPathName() + "/missing", keep },
        { "file instead of folder", aFile.getFullPathName(), keep },
    };

    struct Changes : juce::TextEditor::Listener
    {
        void textEditorTextChanged (juce::TextEditor&) override { ++count; }
        int count = 0;
    } changes;
    gui.presetsRow.box.addListener (&changes);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Undoes the previous case, so that a rejected choice cannot inherit a path accepted
        // before it.
        gui.presetsRow.setPath (keep);
        changes.count = 0;

        click (gui.presetsRow.browse);
        // A count of one in each round also shows that answering removes a request from the list.
        ASSERT_EQ (dialogs.requests.size(), 1u);
        EXPECT_EQ (dialogs.requests.back().title, "Select new path...");
        // The row's folder when it exists, else the home folder.
        const auto shown = juce::File (keep.trimCharactersAtEnd ("/"));
        EXPECT_EQ (dialogs.requests.back().startFolder,
                   shown.isDirectory() ? shown : juce::File::getSpecialLocation (juce::File::userHomeDirectory));
        dialogs.answer (c.chosen);
        // TextEditor posts its change notification as a message, so the count is not final until
        // the queue has run.
        pumpMessages();

        EXPECT_EQ (gui.presetsRow.path, c.stored);
        EXPECT_EQ (gui.presetsRow.box.getText(), c.stored);
        // An accepted folder is announced once; a rejected one must not even rewrite the same text
        // with a notification.
        EXPECT_EQ (changes.count, c.stored == keep ? 0 : 1);
    }
    // The listener is local to this test while the box lives as long as the fixture, so it has to
    // be taken off before it goes out of scope.
    gui.presetsRow.box.removeListener (&changes);

    linkToRoot.deleteFile(); // the folder's clean-up does not follow links either

    // Choosing writes nothing and leaves the record alone.
    EXPECT_EQ (settings.presetsPath, keep);
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (SettingsContent, AnAnswerAfterTheWindowIsGoneIsIgnored)
{
    // Held on the heap so that it can be destroyed while its folder request is still open.
    auto content = std::make_unique<SettingsPanel> (settings, dialogs);
    click (content->presetsRow.browse);
    content.reset();
    dialogs.answer (presetsFolder.getFullPathName()); // must not touch the deleted row
    // The request is used up even though nobody is left to receive the folder.
    EXPECT_TRUE (dialogs.requests.empty());
}

TEST_F (SettingsContent, SaveWritesTheFileAndSaysWhatNeedsARestart)
{
    const auto otherPresets = folders.folder ("Other Presets");

    struct Case
    {
        const char* name;
        std::function<void (SettingsPanel&)> edit;
        const char* message;
        bool presetsFolderChanged;
    };
    // The cases build on each other, because neither the panel nor the record is reset between
    // them. Each edit is therefore the one difference from the last save: in the news toggle case
    // the other presets folder is still set, but it is already saved, so no folder change is
    // reported. Reordering the cases changes what is tested.
    const Case cases[] = {
        { "no change", [] (SettingsPanel&) {}, SettingsPanel::savedMessage, false },
        { "presets folder only",
          [&] (SettingsPanel& g) { g.presetsRow.setPath (otherPresets.getFullPathName() + "/"); },
          SettingsPanel::savedMessage, true },
        { "news toggle", [] (SettingsPanel& g) { g.newsToggle.setToggleState (false, juce::dontSendNotification); },
          SettingsPanel::restartMessage, false },
        { "hidden rows and toggle",
          [] (SettingsPanel& g)
          {
              // These controls are hidden in this product, yet their values are saved and still
              // call for the restart message.
              g.samplesRow.setPath ("/new/samples/");
              g.legacyToggle.setToggleState (true, juce::dontSendNotification);
          },
          SettingsPanel::restartMessage, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // With the old file gone, what is read back below must come from this click.
        settingsFile().deleteFile();
        dialogs.messages.clear();
        // The save in the previous case hid the window.
        window.setVisible (true);
        juce::StringArray applied;
        // The callback refers to this round's list, so it is replaced in each round before the
        // click that may call it.
        gui.onPresetsFolderChanged = [&applied] (const juce::String& p) { applied.add (p); };

        c.edit (gui);
        click (gui.save);

        // The record holds the window's values, and the file holds the record.
        EXPECT_EQ (settings.presetsPath, gui.presetsRow.path);
        EXPECT_EQ (settings.samplesPath, gui.samplesRow.path);
        EXPECT_EQ (settings.irFilesPath, gui.irRow.path);
        EXPECT_EQ (settings.settingsPath, gui.settingsRow.path);
        EXPECT_EQ (settings.newsfeedDisabled, gui.newsToggle.getToggleState());
        EXPECT_EQ (settings.usingLegacyParameters, gui.legacyToggle.getToggleState());

        const auto xml = readSettingsFile();
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("pluginName"), "The Brimlow");
        EXPECT_EQ (xml->getStringAttribute ("settingsVersion"), "3");
        EXPECT_EQ (xml->getStringAttribute ("presetsPath"), settings.presetsPath);
        EXPECT_EQ (xml->getStringAttribute ("samplesPath"), settings.samplesPath);
        EXPECT_EQ (xml->getStringAttribute ("settingsPath"), settings.settingsPath);
        EXPECT_EQ (xml->getStringAttribute ("irFilesPath"), settings.irFilesPath);
        // Flags are written as "1" or "0", and the custom value 1.5 as the text "1.5".
        EXPECT_EQ (xml->getStringAttribute ("newsfeedDisabled"), settings.newsfeedDisabled ? "1" : "0");
        EXPECT_EQ (xml->getStringAttribute ("usingLegacyParameters"), settings.usingLegacyParameters ? "1" : "0");
        ASSERT_NE (xml->getChildByName ("CUSTOM_SETTINGS"), nullptr);
        EXPECT_EQ (xml->getChildByName ("CUSTOM_SETTINGS")->getStringAttribute ("a"), "1.5");

        EXPECT_FALSE (window.isVisible());
        ASSERT_EQ (dialogs.messages.size(), 1u);
        EXPECT_EQ (dialogs.messages[0].title, "The Brimlow");
        EXPECT_EQ (dialogs.messages[0].text, juce::String (c.message));
        EXPECT_FALSE (dialogs.messages[0].isWarning);
        // Comparing whole lists checks the number of calls as well: one call with the saved path,
        // or none.
        EXPECT_EQ (applied, c.presetsFolderChanged ? juce::StringArray (settings.presetsPath) : juce::StringArray());
    }
}

TEST_F (SettingsContent, AFailedSaveSaysSoAndKeepsTheWindowAndTheRecord)
{
    // Saving needs this folder, so its absence makes the click below fail.
    home.settingsFolder().deleteRecursively();
    // A copy, not a reference, so it keeps the old values whatever the save does to the record.
    const auto before = settings;
    const auto chosen = folders.folder ("Chosen").getFullPathName() + "/";
    bool applied = false;
    gui.onPresetsFolderChanged = [&applied] (const juce::String&) { applied = true; };

    // Two edits of different kinds, so that a record updated in part would be noticed.
    gui.presetsRow.setPath (chosen);
    gui.newsToggle.setToggleState (false, juce::dontSendNotification);
    click (gui.save);

    ASSERT_EQ (dialogs.messages.size(), 1u);
    EXPECT_EQ (dialogs.messages[0].text, juce::String (SettingsPanel::failedMessage));
    EXPECT_TRUE (dialogs.messages[0].isWarning);
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_FALSE (home.settingsFolder().exists()); // no folder is ever created
    EXPECT_TRUE (window.isVisible());
    EXPECT_FALSE (applied);

    // The record must still hold the old values while the controls keep the new ones; otherwise
    // the user would have to enter them again to retry.
    EXPECT_EQ (settings.presetsPath, before.presetsPath);
    EXPECT_EQ (settings.newsfeedDisabled, before.newsfeedDisabled);
    EXPECT_EQ (gui.presetsRow.path, chosen);
    EXPECT_FALSE (gui.newsToggle.getToggleState());

    // Once the folder is back, the same window saves what the user chose.
    home.settingsFolder().createDirectory();
    // The failed attempt must not count as saved: this click still sees the folder as changed, and
    // so it calls onPresetsFolderChanged.
    click (gui.save);
    EXPECT_EQ (settings.presetsPath, chosen);
    EXPECT_FALSE (settings.newsfeedDisabled);
    ASSERT_NE (readSettingsFile(), nullptr);
    EXPECT_EQ (readSettingsFile()->getStringAttribute ("presetsPath"), chosen);
    EXPECT_TRUE (applied);
    EXPECT_FALSE (window.isVisible());
}

// Cancel drops what was not saved: the window shows the saved folder and tick again, and the
// next folder chooser starts at the chosen folder once it is saved.
TEST_F (SettingsContent, CancelHidesWithoutWritingAndShowsTheSavedValuesAgain)
{
    const auto chosen = folders.folder ("Chosen");
    click (gui.presetsRow.browse);
    dialogs.answer (chosen.getFullPathName());
    // Set to the opposite of the record, so cancelling has something to undo whatever the saved
    // value is.
    gui.newsToggle.setToggleState (! settings.newsfeedDisabled, juce::dontSendNotification);
    // Still the saved path, since choosing a folder changes the row and not the record.
    const auto before = settings.presetsPath;

    click (gui.cancel);
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (settings.presetsPath, before);
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_TRUE (dialogs.messages.empty());
    // Both the shown text and the stored path have to go back. If just the text did, the next save
    // would write the folder that was cancelled.
    EXPECT_EQ (gui.presetsRow.box.getText(), before);
    EXPECT_EQ (gui.presetsRow.path, before);
    EXPECT_EQ (gui.newsToggle.getToggleState(), settings.newsfeedDisabled);

    // The same panel is used again, to show that a cancel does not block a later choice from being
    // saved.
    window.setVisible (true);
    click (gui.presetsRow.browse);
    dialogs.answer (chosen.getFullPathName());
    click (gui.save);
    EXPECT_EQ (settings.presetsPath, chosen.getFullPathName() + "/");
    ASSERT_NE (readSettingsFile(), nullptr);
    EXPECT_EQ (readSettingsFile()->getStringAttribute ("presetsPath"), chosen.getFullPathName() + "/");

    window.setVisible (true);
    click (gui.presetsRow.browse);
    // This last request stays unanswered, as just its start folder matters. Comparing juce::File
    // objects hides the trailing slash that the saved path has and the chosen folder lacks.
    EXPECT_EQ (dialogs.requests.back().startFolder, chosen);
}

} // namespace brimlow::test
