// Preset files, the preset menu and the preset flows.

#include "StorageTestSupport.h"
#include "editor/PresetMenu.h"
#include "editor/PresetFlows.h"

#include <deque>

namespace brimlow::test
{


namespace
{
// Answers the flows' dialogs from a script and records what they were asked.
struct ScriptedDialogs : brimlow::Dialogs
{
    // Answers inside the call instead of later, so a flow has run through its dialog by the time
    // saveUserPreset returns. An empty saveAnswer stands for a cancelled chooser.
    void chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& patterns,
                           std::function<void (const juce::File&)> onChosen) override
    {
        // The entries have the form kind, colon, title, bar and then the rest. Tests compare them
        // whole or by their start, so a change of format here must be followed there.
        asked.add ("save:" + title + "|" + start.getFullPathName() + "|" + patterns);
        onChosen (saveAnswer);
    }

    void confirmOkCancel (const juce::String& title, const juce::String& message,
                          std::function<void (bool)> onAnswer) override
    {
        asked.add ("box:" + title + "|" + message);
        onAnswer (okAnswer);
    }

    void showMessage (const juce::String& title, const juce::String& message, bool) override
    {
        asked.add ("error:" + title + "|" + message);
    }

    // Set these before starting a flow. Left alone, the chooser counts as cancelled and questions
    // are answered with OK.
    juce::File saveAnswer;
    bool okAnswer = true;
    juce::StringArray asked;
};

// One menu line, flattened. Sub-menus become a line of their own followed by their items one level
// deeper, so a whole menu can be compared as a plain list.
struct MenuEntry
{
    int id;         // 0 for a sub-menu or separator
    juce::String text;
    bool ticked;
    int depth;
};

// Appends to out in the order the user sees. The iterator stays on one level, so sub-menus are
// entered by recursion, after their own line has been added.
void listMenu (const juce::PopupMenu& menu, int depth, std::vector<MenuEntry>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        out.push_back ({ item.subMenu != nullptr ? 0 : item.itemID, item.isSeparator ? "---" : item.text,
                         item.isTicked, depth });
        if (item.subMenu != nullptr)
            listMenu (*item.subMenu, depth + 1, out);
    }
}

// Text for failure messages: one indented line per entry with its id, name and tick.
std::string describe (const std::vector<MenuEntry>& entries)
{
    juce::String s;
    for (const auto& e : entries)
        s << juce::String::repeatedString ("  ", e.depth) << e.id << " " << e.text << (e.ticked ? " (ticked)" : "") << "\n";
    return s.toStdString();
}

// A presets tree in a temporary data home, and everything an editor would own.
class Presets : public ::testing::Test
{
protected:
    juce::File presets() const { return home.presetsFolder(); }

    // Files that start-up should find must be written before this call, because the processor
    // searches the presets folder as it is constructed. The load counter is attached after that,
    // so a preset loaded by the constructor is not in its count; nor is a direct setValue on the
    // parameter.
    void makeProcessorAndEditor()
    {
        // A test may call this twice to get a second start-up, so the old objects have to go
        // first, in the order releaseAll keeps.
        releaseAll();
        processor = std::make_unique<BrimlowProcessor>();
        loads = std::make_unique<LoadCounter> (*processor->gainParam);
        menu = std::make_unique<PresetMenu>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The flows take ownership of the dialogs, so the pointer is taken before the move. It is
        // good only as long as this flows object lives.
        dialogs = scripted.get();
        flows = std::make_unique<PresetFlows> (*processor, *menu, std::move (scripted));
    }

    // The editor's start-up, with the change notifications it causes delivered.
    void startEditor()
    {
        flows->showInitialPreset();
        pumpMessages();
    }

    void TearDown() override { releaseAll(); }

    // Users go before what they use: flows refers to the menu and the processor, and the counter
    // to one of the processor's parameters. Calling it again, as TearDown may do, has no effect on
    // pointers that are already empty.
    void releaseAll()
    {
        flows.reset();
        menu.reset();
        loads.reset();
        processor.reset();
    }

    TempDataHome home;
    std::unique_ptr<BrimlowProcessor> processor;
    std::unique_ptr<LoadCounter> loads;
    std::unique_ptr<PresetMenu> menu;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<PresetFlows> flows;
};
} // namespace

TEST_F (Presets, MenuOrderAndIdsOfNumberedPresetsAndAFolder)
{
    // Numbers are compared as numbers: as plain text "10 - Lead" would come before "2 - Crunch".
    writePresetWithGain (presets().getChildFile ("10 - Lead.aup"), 0.1);
    writePresetWithGain (presets().getChildFile ("2 - Crunch.aup"), 0.2);
    writePresetWithGain (presets().getChildFile ("Bass/Round.aup"), 0.3);
    writePresetWithGain (presets().getChildFile ("Bass/Deep.aup"), 0.4);

    PresetMenu m;
    m.setPresetsFolder (presets().getFullPathName() + "/");
    // Counts presets alone; the sub-menu, the separator and the open item are not included.
    // presetNames and presetPaths run in menu order across folders, so "Deep" in Bass has index 2.
    EXPECT_EQ (m.itemCount, 4);
    EXPECT_EQ (m.presetNames, juce::StringArray ({ "2 - Crunch", "10 - Lead", "Deep", "Round" }));
    EXPECT_EQ (m.presetPaths[2], presets().getChildFile ("Bass/Deep.aup").getFullPathName());

    std::vector<MenuEntry> entries;
    listMenu (m.createPopupMenu(), 0, entries);
    // A preset's id is its index plus one, as 0 is what a menu returns when dismissed, and the
    // open item has -1. The tick is on the second preset because a new menu starts at index 1.
    const std::vector<std::tuple<int, const char*, bool, int>> expected = {
        { 1, "2 - Crunch", false, 0 }, { 2, "10 - Lead", true, 0 }, { 0, "Bass", false, 0 },
        { 3, "Deep", false, 1 },       { 4, "Round", false, 1 },    { 0, "---", false, 0 },
        { -1, "Open presets folder", false, 0 },
    };
    // An ASSERT, since the loop below indexes both lists by the expected size.
    ASSERT_EQ (entries.size(), expected.size()) << describe (entries);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (entries[i].id, std::get<0> (expected[i])) << describe (entries);
        EXPECT_EQ (entries[i].text, std::get<1> (expected[i])) << describe (entries);
        EXPECT_EQ (entries[i].ticked, std::get<2> (expected[i])) << describe (entries);
        EXPECT_EQ (entries[i].depth, std::get<3> (expected[i])) << describe (entries);
    }
}

TEST_F (Presets, ExtensionInAnyCaseHiddenFoldersAndNaturalOrderIgnoringCase)
{
    writePresetWithGain (presets().getChildFile ("Loud.AUP"), 0.1);
    writePresetWithGain (presets().getChildFile ("apple.aup"), 0.1);
    writePresetWithGain (presets().getChildFile ("Banana.aup"), 0.1);
    writePresetWithGain (presets().getChildFile (".hidden/Secret.aup"), 0.1);
    // These three must be left out: another extension, ".aup" in the middle of a name, and a file
    // called "aup" with no dot at all.
    ASSERT_TRUE (presets().getChildFile ("notes.txt").replaceWithText ("x"));
    ASSERT_TRUE (presets().getChildFile ("Old.aup.bak").replaceWithText ("x"));
    ASSERT_TRUE (presets().getChildFile ("aup").replaceWithText ("x"));
    ASSERT_TRUE (presets().getChildFile ("Empty").createDirectory());

    PresetMenu m;
    m.setPresetsFolder (presets().getFullPathName());
    // Secret comes first because its folder ".hidden" sorts ahead of the other names. Hidden
    // folders are searched like any other, and "Loud.AUP" counts as a preset.
    EXPECT_EQ (m.presetNames, juce::StringArray ({ "Secret", "apple", "Banana", "Loud" }));

    std::vector<MenuEntry> entries;
    listMenu (m.createPopupMenu(), 0, entries);
    juce::StringArray texts;
    for (const auto& e : entries)
        texts.add (juce::String::repeatedString (">", e.depth) + e.text);
    // Files and folders share one alphabetical order instead of folders first, which puts "Empty"
    // between Banana and Loud. A folder without presets still gets its sub-menu.
    EXPECT_EQ (texts, juce::StringArray ({ ".hidden", ">Secret", "apple", "Banana", "Empty", "Loud", "---",
                                           "Open presets folder" }))
        << describe (entries);
}

TEST_F (Presets, MissingOrEmptyFolderGivesOnlyTheOpenItem)
{
    // A folder with no presets in it, no path at all and a relative path must come out the same:
    // no presets, and no error.
    for (const auto& folder : { presets().getFullPathName(), juce::String(), juce::String ("relative/") })
    {
        PresetMenu m;
        m.setPresetsFolder (folder);
        EXPECT_EQ (m.itemCount, 0);
        std::vector<MenuEntry> entries;
        listMenu (m.createPopupMenu(), 0, entries);
        // JUCE drops a separator at the top of an empty menu.
        ASSERT_EQ (entries.size(), 1u) << describe (entries);
        EXPECT_EQ (entries[0].text, "Open presets folder");
    }
}

TEST_F (Presets, WhyTheFactoryBankIsMissingShowsGreyedOutBelowTheOpenItem)
{
    makeProcessorAndEditor();
    // Set before startEditor, because it is showInitialPreset that hands the notice on to the
    // menu. Clearing it further down needs another start for the same reason.
    processor->presets.factoryBankNotice = "Factory presets not installed: /x/Factory cannot be written (Read-only file system)";
    startEditor();

    std::vector<const juce::PopupMenu::Item*> items;
    // Kept in a variable because the items collected below are pointers into it; they would dangle
    // if the menu were a temporary.
    const auto popup = menu->createPopupMenu();
    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        items.push_back (&it.getItem());
    // Must stop the test here: with fewer than two items, the unsigned size minus 2 would wrap
    // round to a huge index.
    ASSERT_GE (items.size(), 2u);
    EXPECT_EQ (items[items.size() - 2]->text, "Open presets folder");
    EXPECT_EQ (items.back()->text, processor->presets.factoryBankNotice);
    EXPECT_FALSE (items.back()->isEnabled);

    // Without a notice the menu ends with the open item, as before.
    processor->presets.factoryBankNotice = {};
    startEditor();
    std::vector<MenuEntry> entries;
    listMenu (menu->createPopupMenu(), 0, entries);
    EXPECT_EQ (entries.back().text, "Open presets folder") << describe (entries);
}

TEST_F (Presets, FolderLinksThatLoopAreNotFollowedForever)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    // Both links lead back to the folder that holds them. With two of them a search that followed
    // links would double its work at each level, and A would be listed many times instead of once.
    ASSERT_TRUE (presets().createSymbolicLink (presets().getChildFile ("Loop"), false));
    ASSERT_TRUE (presets().createSymbolicLink (presets().getChildFile ("Loop2"), false));
    PresetMenu m;
    m.setPresetsFolder (presets().getFullPathName());
    EXPECT_EQ (m.presetNames, juce::StringArray ({ "A" }));
}

TEST_F (Presets, PreviousAndNextPositions)
{
    // n = 3
    EXPECT_EQ (PresetFlows::previousPosition (0, 3), 2);
    EXPECT_EQ (PresetFlows::previousPosition (1, 3), 0);
    EXPECT_EQ (PresetFlows::previousPosition (2, 3), 1);
    // Positions outside the list are brought back into it: 5 in a list of 3 gives 0 and not 4, and
    // -5 in the other direction gives 2. This matters when the list has shrunk since the position
    // was stored.
    EXPECT_EQ (PresetFlows::previousPosition (5, 3), 0);
    EXPECT_EQ (PresetFlows::nextPosition (2, 3), 0);
    EXPECT_EQ (PresetFlows::nextPosition (0, 3), 1);
    EXPECT_EQ (PresetFlows::nextPosition (-5, 3), 2);
    // empty list: previous gives -1 only from position 0
    EXPECT_EQ (PresetFlows::previousPosition (0, 0), -1);
    EXPECT_EQ (PresetFlows::nextPosition (0, 0), 0);
}

TEST_F (Presets, PreviousAndNextWrapAndLoad)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    writePresetWithGain (presets().getChildFile ("B.aup"), 0.2);
    writePresetWithGain (presets().getChildFile ("C.aup"), 0.3);
    makeProcessorAndEditor();
    startEditor();
    // At start-up position 1 is shown but not loaded, so the counter is still at 0 and the sound
    // is the processor's own.
    EXPECT_EQ (menu->getText(), "B");
    EXPECT_EQ (loads->count, 0);

    flows->selectPreviousPreset();
    pumpMessages();
    EXPECT_EQ (menu->getText(), "A");
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.1f);

    flows->selectPreviousPreset(); // the first wraps to the last
    pumpMessages();
    EXPECT_EQ (menu->getText(), "C");
    // After the change has been delivered, the menu's index, the processor's stored index and
    // file, and the name held by the flows must agree. Later steps start from them, so one left
    // behind would send the next step to the wrong preset.
    EXPECT_EQ (menu->currentIndex, 2);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.3f);
    EXPECT_EQ (processor->presets.storedPresetIndex, 2);
    EXPECT_EQ (processor->presets.currentPresetFile, presets().getChildFile ("C.aup"));
    EXPECT_EQ (flows->shownPresetName, "C");

    flows->selectNextPreset(); // the last wraps to the first
    pumpMessages();
    EXPECT_EQ (menu->getText(), "A");
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.1f);
    // Three steps, three loads: wrapping round must not load a preset twice or visit one on the
    // way.
    EXPECT_EQ (loads->count, 3);
}

TEST_F (Presets, SaveIntoUserSelectsAndLoadsTheNewPresetOnce)
{
    writePresetWithGain (presets().getChildFile ("Factory/Clean.aup"), 0.1);
    writePresetWithGain (presets().getChildFile ("User/Mine.aup"), 0.2);
    makeProcessorAndEditor();
    // Before a preset has been chosen this is the User folder and not a file. It becomes the
    // folder where the save dialog opens, as the recorded question below shows.
    EXPECT_EQ (processor->presets.currentPresetFile, presets().getChildFile ("User"));
    startEditor();
    EXPECT_EQ (menu->getText(), "Mine");

    // Width and HQ are given unusual values along with the gain. The save must leave them out of
    // the file, and loading the new preset back must not reset them.
    processor->gainParam->setValue (0.77f);
    processor->editorWidth = 1000;
    processor->hqParam->setValue (1.0f);
    flows->markModified();
    pumpMessages();
    EXPECT_EQ (menu->getText(), "Mine*");
    EXPECT_TRUE (processor->presets.presetModified);

    const auto target = presets().getChildFile ("User/New Sound.aup");
    dialogs->saveAnswer = target;
    flows->saveUserPreset();

    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_EQ (dialogs->asked[0], "save:Save Preset|" + presets().getChildFile ("User").getFullPathName() + "|*.aup");
    ASSERT_TRUE (target.existsAsFile());
    // Checked before messages are pumped: the file, the name, the cleared mark and the refreshed
    // menu are in place when saveUserPreset returns. Loading the preset back comes with the
    // messages further down.
    EXPECT_EQ (processor->presets.presetName, "New Sound");
    EXPECT_EQ (processor->presets.currentPresetFile, target);
    EXPECT_FALSE (processor->presets.presetModified);
    EXPECT_FALSE (processor->presets.writingUserPreset);
    EXPECT_EQ (menu->getText(), "New Sound");
    EXPECT_EQ (menu->presetNames, juce::StringArray ({ "Clean", "Mine", "New Sound" }));

    auto doc = juce::XmlDocument::parse (target);
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getTagName(), "TheBrimlow_Preset");
    EXPECT_EQ (doc->getStringAttribute ("presetName"), "New Sound");
    EXPECT_FLOAT_EQ ((float) doc->getDoubleAttribute ("Gain"), 0.77f);
    EXPECT_FALSE (doc->hasAttribute ("newCurrentWidth"));
    EXPECT_FALSE (doc->hasAttribute ("newCurrentHeight"));
    EXPECT_FALSE (doc->hasAttribute ("isHQ"));
    // Presets are written with CR LF line ends, on this platform too.
    EXPECT_TRUE (target.loadFileAsString().contains ("\r\n"));
    // Two entries, "Mine.aup" and "New Sound.aup". A third would be a leftover of the writing.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2)
        << "no temporary file is left behind";

    // Pumped twice because handling one message can post another; a second, unwanted load would
    // then be in the count below.
    pumpMessages();
    pumpMessages();
    // Saving selects the new preset, and selecting loads it, which must happen exactly once. The
    // gain of 0.77 checked below has thus gone through the file and back.
    EXPECT_EQ (loads->count, 1);
    EXPECT_EQ (processor->presets.storedPresetIndex, 2);
    EXPECT_EQ (flows->shownPresetName, "New Sound");
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.77f);
    EXPECT_EQ (processor->editorWidth, 1000);
    EXPECT_FLOAT_EQ (processor->hqParam->getValue(), 1.0f);
}

TEST_F (Presets, CancelledSaveChangesNothing)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    makeProcessorAndEditor();
    startEditor();
    flows->markModified();
    dialogs->saveAnswer = juce::File();
    flows->saveUserPreset();
    pumpMessages();
    EXPECT_TRUE (processor->presets.presetModified);
    // The folder still holds A.aup and nothing else, and the mark is still set: cancelling must
    // not look like a successful save.
    EXPECT_EQ (presets().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ (loads->count, 0);
}

TEST_F (Presets, DeletingTheFirstOfThreeShowsAndLoadsTheLast)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    writePresetWithGain (presets().getChildFile ("B.aup"), 0.2);
    writePresetWithGain (presets().getChildFile ("C.aup"), 0.3);
    makeProcessorAndEditor();
    startEditor();
    // Ids are index plus one, so 1 is A at index 0.
    menu->handlePopupResult (1); // choose A from the menu
    pumpMessages();
    ASSERT_EQ (menu->getText(), "A");
    ASSERT_EQ (loads->count, 1);

    // First the refusal: the question is asked, but the file and the selection stay. The second
    // round then brings the number of questions to two.
    dialogs->okAnswer = false;
    flows->deleteCurrentPreset();
    pumpMessages();
    EXPECT_TRUE (presets().getChildFile ("A.aup").existsAsFile());
    EXPECT_EQ (menu->getText(), "A");

    dialogs->okAnswer = true;
    flows->deleteCurrentPreset();
    ASSERT_EQ (dialogs->asked.size(), 2);
    EXPECT_EQ (dialogs->asked[1], "box:Delete preset|Do you want to permanently delete A?");
    EXPECT_FALSE (presets().getChildFile ("A.aup").exists());
    pumpMessages();
    EXPECT_EQ (menu->presetNames, juce::StringArray ({ "B", "C" }));
    // Deleting moves to the previous preset, and from the first position that wraps to the last.
    // With A gone the list is B and C, so C at index 1 is shown, not the neighbour B.
    EXPECT_EQ (menu->getText(), "C");
    EXPECT_EQ (menu->currentIndex, 1);
    // One load from choosing A and one for C. The deletion itself adds none.
    EXPECT_EQ (loads->count, 2);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.3f);
    EXPECT_EQ (processor->presets.storedPresetIndex, 1);
}

// A choice always loads: the preset shown, changed since, is reloaded; a preset of the same name
// in another folder is loaded, not taken for the one shown.
TEST_F (Presets, ChoosingThePresetShownReloadsIt)
{
    // Factory sorts before User, so id 1 is the Factory preset with gain 0.1 and id 2 the User
    // preset with 0.2. The gain tells which of the two was loaded.
    writePresetWithGain (presets().getChildFile ("Factory/A.aup"), 0.1);
    writePresetWithGain (presets().getChildFile ("User/A.aup"), 0.2);
    makeProcessorAndEditor();
    startEditor();
    menu->handlePopupResult (1);
    pumpMessages();
    ASSERT_EQ (loads->count, 1);

    processor->gainParam->setValue (0.6f);
    flows->markModified();
    pumpMessages();
    ASSERT_EQ (menu->getText(), "A*");

    // The index does not change with this choice, so a menu that reported changes of index alone
    // would do nothing and leave the edited gain of 0.6.
    menu->handlePopupResult (1); // A again, carrying the mark
    pumpMessages();
    EXPECT_EQ (loads->count, 2);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.1f);
    EXPECT_EQ (menu->getText(), "A");
    EXPECT_FALSE (processor->presets.presetModified);

    // The shown text "A" is the same before and after, so neither text nor name can serve to
    // detect the change.
    menu->handlePopupResult (2); // the other A
    pumpMessages();
    EXPECT_EQ (loads->count, 3);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.2f);
    EXPECT_EQ (processor->presets.storedPresetIndex, 1);
    EXPECT_EQ (processor->presets.currentPresetFile, presets().getChildFile ("User/A.aup"));
    EXPECT_EQ (menu->getText(), "A");

    // Dismissing the menu or "Open presets folder" (no result id) changes nothing.
    menu->handlePopupResult (0);
    menu->handlePopupResult (-1);
    pumpMessages();
    EXPECT_EQ (menu->currentIndex, 1);
    EXPECT_EQ (loads->count, 3);
}

TEST_F (Presets, WithoutInitTheDefaultsStayAndPositionOneIsShown)
{
    // Gains of 0.9, away from the default of 0.5, so that a preset loaded by mistake would be
    // heard in the value.
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.9);
    writePresetWithGain (presets().getChildFile ("B.aup"), 0.9);
    writePresetWithGain (presets().getChildFile ("C.aup"), 0.9);
    makeProcessorAndEditor();
    EXPECT_EQ (processor->presets.initPresetFile, juce::File());
    EXPECT_EQ (processor->presets.storedPresetIndex, 0);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.5f);

    startEditor();
    EXPECT_EQ (menu->getText(), "B");
    EXPECT_EQ (menu->currentIndex, 1);
    // Showing position 1 also moves the stored index from 0 to 1, though no file has been loaded.
    EXPECT_EQ (processor->presets.storedPresetIndex, 1);
    EXPECT_EQ (loads->count, 0);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.5f);
}

// Only the direct sub-folders of presetsPath are searched, and the first match wins.
TEST_F (Presets, StartupSearchLooksOnlyInSubFolders)
{
    // One file directly in the presets folder and one two levels down. Both have the right name,
    // and neither may be found.
    writePresetWithGain (presets().getChildFile ("00 - INIT.aup"), 0.9);
    writePresetWithGain (presets().getChildFile ("Deep/Nested/00 - INIT.aup"), 0.9);
    makeProcessorAndEditor();
    EXPECT_EQ (processor->presets.initPresetFile, juce::File());
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.5f);

    // One level down is where the search looks. The upper-case extension shows that its case does
    // not matter.
    writePresetWithGain (presets().getChildFile ("Other/00 - INIT.AUP"), 0.35);
    makeProcessorAndEditor();
    EXPECT_EQ (processor->presets.initPresetFile, presets().getChildFile ("Other/00 - INIT.AUP"));
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.35f);
}

TEST_F (Presets, InitPresetIsLoadedAtStartAndShownWithoutReloading)
{
    writePresetWithGain (presets().getChildFile ("Factory/A.aup"), 0.9);
    // The file carries a width and an HQ setting, as presets may. The checks below expect 700 and
    // 0, so loading a preset must ignore both.
    writePreset (presets().getChildFile ("Factory/00 - INIT.aup"),
                 { { "presetName", "00 - INIT" }, { "Gain", "0.25" }, { "newCurrentWidth", "1200" }, { "isHQ", "1" } });
    writePresetWithGain (presets().getChildFile ("User/00 - INIT.txt"), 0.9);
    makeProcessorAndEditor();
    EXPECT_EQ (processor->presets.initPresetFile, presets().getChildFile ("Factory/00 - INIT.aup"));
    EXPECT_EQ (processor->presets.presetName, "00 - INIT");
    EXPECT_EQ (processor->presets.storedPresetIndex, 0);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.25f);
    EXPECT_EQ (processor->editorWidth, 700);
    EXPECT_FLOAT_EQ (processor->hqParam->getValue(), 0.0f);

    // The first prepare re-announces the loaded values instead of the defaults.
    processor->prepareToPlay (48000.0, 256);
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.25f);

    // Taken after prepareToPlay, whose announcement of the values may itself raise the counter.
    // What is tested is that the editor's start adds nothing to it.
    const auto loadsBefore = loads->count;
    startEditor();
    EXPECT_EQ (menu->getText(), "00 - INIT");
    EXPECT_EQ (menu->currentIndex, 0);
    EXPECT_EQ (processor->presets.storedPresetIndex, 0);
    EXPECT_EQ (flows->shownPresetName, "00 - INIT");
    EXPECT_EQ (loads->count, loadsBefore);
}

TEST_F (Presets, ANewEditorShowsThePresetLoadedLastAndItsMark)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    writePresetWithGain (presets().getChildFile ("B.aup"), 0.2);
    writePresetWithGain (presets().getChildFile ("C.aup"), 0.3);
    makeProcessorAndEditor();
    startEditor();
    menu->handlePopupResult (3);
    pumpMessages();
    flows->markModified();
    ASSERT_EQ (loads->count, 1);

    // Close the editor and open a new one.
    flows.reset();
    menu = std::make_unique<PresetMenu>();
    // The fixture's dialogs pointer still refers to the object destroyed with the old flows, so it
    // must not be used from here on.
    flows = std::make_unique<PresetFlows> (*processor, *menu, std::make_unique<ScriptedDialogs>());
    startEditor();
    EXPECT_EQ (menu->getText(), "C*");
    EXPECT_EQ (flows->shownPresetName, "C");
    EXPECT_EQ (loads->count, 1);
}

TEST_F (Presets, RevertReloadsTheShownPresetAfterOk)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    writePresetWithGain (presets().getChildFile ("B.aup"), 0.2);
    makeProcessorAndEditor();
    startEditor();
    menu->handlePopupResult (2);
    pumpMessages();
    processor->gainParam->setValue (0.6f);
    flows->markModified();
    pumpMessages();

    // With the answer Cancel neither the sound nor the mark may change, although the question has
    // been asked.
    dialogs->okAnswer = false;
    flows->revertCurrentPreset();
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.6f);
    EXPECT_TRUE (processor->presets.presetModified);

    dialogs->okAnswer = true;
    flows->revertCurrentPreset();
    EXPECT_TRUE (dialogs->asked[1].startsWith ("box:Revert preset|"));
    // Checked without pumping messages: a revert loads the file before it returns, unlike a choice
    // in the menu.
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.2f);
    EXPECT_FALSE (processor->presets.presetModified);
    EXPECT_EQ (menu->getText(), "B");
    pumpMessages();
    EXPECT_EQ (processor->presets.storedPresetIndex, 1);
}

// Selecting, reverting to or deleting a preset whose file is gone or unreadable changes nothing:
// the sound, the selection, the name and the modified mark all stay.
TEST_F (Presets, MissingOrUnreadableFilesChangeNothing)
{
    enum class Action { select, revert, remove };
    // brokenInsteadOfGone picks how the file is spoilt: overwritten with text that does not parse,
    // or deleted.
    struct Case { const char* name; Action action; bool brokenInsteadOfGone; };
    const Case cases[] = {
        { "select a file that is not a preset", Action::select, true },
        { "select a file that is gone", Action::select, false },
        { "revert to a file that is not a preset", Action::revert, true },
        { "revert to a file that is gone", Action::revert, false },
        { "delete a file that is gone", Action::remove, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The rows share one data home, so the tree is wiped and rebuilt, and a new processor
        // made, before each of them.
        presets().deleteRecursively();
        writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
        writePresetWithGain (presets().getChildFile ("B.aup"), 0.2);
        writePresetWithGain (presets().getChildFile ("C.aup"), 0.3);
        makeProcessorAndEditor();
        startEditor();
        menu->handlePopupResult (1); // A
        pumpMessages();
        processor->gainParam->setValue (0.6f);
        flows->markModified();
        pumpMessages();
        ASSERT_EQ (menu->getText(), "A*");
        const auto loadsBefore = loads->count;

        // Selecting must hit a file other than the one shown, so B is spoilt. Revert and delete
        // act on the preset shown, which is A.
        const auto spoilt = presets().getChildFile (c.action == Action::select ? "B.aup" : "A.aup");
        // The element is never closed, so it is not well-formed. Its gain of 0.9 differs from the
        // values in use, which would give away a reader that took the attribute all the same.
        if (c.brokenInsteadOfGone)
            ASSERT_TRUE (spoilt.replaceWithText ("<TheBrimlow_Preset Gain=\"0.9\""));
        else
            ASSERT_TRUE (spoilt.deleteFile());

        // The menu has not been rescanned since the file was spoilt, so it still lists B at id 2.
        // That is what happens when files change while an editor is open.
        if (c.action == Action::select)
            menu->handlePopupResult (2); // B
        else if (c.action == Action::revert)
            flows->revertCurrentPreset();
        else
            flows->deleteCurrentPreset();
        // Pumped twice so that a delayed second step, such as a selection that corrects itself,
        // has also been delivered before the state is compared.
        pumpMessages();
        pumpMessages();

        EXPECT_EQ (loads->count, loadsBefore);
        EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.6f);
        EXPECT_EQ (processor->presets.presetName, "A");
        EXPECT_EQ (processor->presets.storedPresetIndex, 0);
        EXPECT_EQ (processor->presets.currentPresetFile, presets().getChildFile ("A.aup"));
        EXPECT_TRUE (processor->presets.presetModified);
        // The menu must return to A after a failed choice of B. Otherwise it would show one preset
        // while another one sounds, and the next step would start from the wrong place.
        EXPECT_EQ (menu->currentIndex, 0);
        EXPECT_EQ (menu->getText(), "A*");
    }
}

// A name typed without the extension gets it; the saved file is the one selected and loaded back,
// even when a preset of the same name sits earlier in the menu.
TEST_F (Presets, SaveAddsTheExtensionAndSelectsTheSavedFileByItsPath)
{
    writePresetWithGain (presets().getChildFile ("Factory/Lead.aup"), 0.1);
    // The User folder is created here because saving does not create missing folders.
    ASSERT_TRUE (presets().getChildFile ("User").createDirectory());
    makeProcessorAndEditor();
    startEditor();

    processor->gainParam->setValue (0.77f);
    flows->markModified();
    dialogs->saveAnswer = presets().getChildFile ("User/Lead");
    flows->saveUserPreset();
    pumpMessages();
    pumpMessages();

    const auto saved = presets().getChildFile ("User/Lead.aup");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (presets().getChildFile ("User/Lead").exists());
    // Compared by path, since both entries are called "Lead" and the Factory one comes first. A
    // search by name would select that one and bring back its gain of 0.1 in place of 0.77.
    EXPECT_EQ (menu->getPresetPath (menu->currentIndex), saved.getFullPathName());
    EXPECT_EQ (processor->presets.currentPresetFile, saved);
    EXPECT_EQ (menu->getText(), "Lead");
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.77f);
    EXPECT_FALSE (processor->presets.presetModified);
}

// A save that cannot be written says so and leaves the preset as it was: its name and its mark.
TEST_F (Presets, FailedSaveShowsAnErrorAndKeepsTheNameAndMark)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    makeProcessorAndEditor();
    startEditor();
    menu->handlePopupResult (1);
    pumpMessages();
    processor->gainParam->setValue (0.6f);
    flows->markModified();
    pumpMessages();

    // The folder does not exist, so the file cannot be written even though the data home can be.
    dialogs->saveAnswer = presets().getChildFile ("No Such Folder/New.aup");
    flows->saveUserPreset();
    pumpMessages();

    // The chooser first, then the error. The name, the file and the mark checked below may change
    // only after the file has been written.
    ASSERT_EQ (dialogs->asked.size(), 2);
    EXPECT_TRUE (dialogs->asked[1].startsWith ("error:")) << dialogs->asked[1];
    EXPECT_TRUE (dialogs->asked[1].contains ("New")) << dialogs->asked[1];
    EXPECT_EQ (processor->presets.presetName, "A");
    EXPECT_EQ (processor->presets.currentPresetFile, presets().getChildFile ("A.aup"));
    EXPECT_TRUE (processor->presets.presetModified);
    EXPECT_EQ (menu->getText(), "A*");
}

TEST_F (Presets, MenuIgnoresKeysAndShowsTheModifiedMark)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    PresetMenu m;
    m.setPresetsFolder (presets().getFullPathName());
    m.currentIndex = 0;
    m.setPresetModified (true);
    EXPECT_EQ (m.getText(), "A*");
    // Returning false tells JUCE that the key was not used, so it can go on to the component's
    // parents, and the selection does not move.
    EXPECT_FALSE (m.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_FALSE (m.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (m.getText(), "A*");
    m.setPresetModified (false);
    EXPECT_EQ (m.getText(), "A");
    // Index 7 in a list of one preset: the text must come out empty instead of reading past the
    // end. setPresetModified is called because it rebuilds the text.
    m.currentIndex = 7;
    m.setPresetModified (false);
    EXPECT_EQ (m.getText(), "");

    m.setTooltip ("Presets");
    EXPECT_EQ (m.getTooltip(), "Presets");
}

// Previous and next step past files that fail to load (a truncated preset, another program's
// file with the same extension), say which failed, and keep the sound when nothing else loads.
TEST_F (Presets, PreviousAndNextStepPastFilesThatFailToLoad)
{
    writePresetWithGain (presets().getChildFile ("A.aup"), 0.1);
    // Two ways to fail: B is cut off and does not parse, while C is well-formed XML whose root
    // element belongs to something else.
    ASSERT_TRUE (presets().getChildFile ("B.aup").replaceWithText ("<TheBrimlow_Preset Gain=\"0.9\""));
    ASSERT_TRUE (presets().getChildFile ("C.aup").replaceWithText ("<?xml version=\"1.0\"?>\n<OtherProgram/>\n"));
    writePresetWithGain (presets().getChildFile ("D.aup"), 0.4);
    makeProcessorAndEditor();
    startEditor();
    menu->handlePopupResult (1); // A
    processor->gainParam->setValue (0.6f);
    flows->markModified();
    dialogs->asked.clear();

    // From A the step tries B, then C, and stops at D, index 3. The failures are gathered into a
    // single message that gives both paths, instead of one box per file.
    flows->selectNextPreset();
    pumpMessages();
    EXPECT_EQ (menu->getText(), "D");
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.4f);
    EXPECT_EQ (processor->presets.storedPresetIndex, 3);
    ASSERT_EQ (dialogs->asked.size(), 1);
    EXPECT_TRUE (dialogs->asked[0].startsWith ("error:Load preset|")) << dialogs->asked[0];
    EXPECT_TRUE (dialogs->asked[0].contains (presets().getChildFile ("B.aup").getFullPathName())) << dialogs->asked[0];
    EXPECT_TRUE (dialogs->asked[0].contains (presets().getChildFile ("C.aup").getFullPathName())) << dialogs->asked[0];

    flows->selectPreviousPreset(); // past C and B back to A
    pumpMessages();
    EXPECT_EQ (menu->getText(), "A");
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.1f);

    // With nothing else that loads, the preset in use stays as it is, changes and mark included.
    ASSERT_TRUE (presets().getChildFile ("D.aup").deleteFile());
    // Rescanned so that D is gone from the list. The step now tries B and C and arrives back at A,
    // which must not be reloaded: that would throw away the gain of 0.6 and the mark.
    menu->setPresetsFolder (presets().getFullPathName());
    processor->gainParam->setValue (0.6f);
    flows->markModified();
    dialogs->asked.clear();
    flows->selectNextPreset();
    pumpMessages();
    EXPECT_FLOAT_EQ (processor->gainParam->getValue(), 0.6f);
    EXPECT_TRUE (processor->presets.presetModified);
    EXPECT_EQ (menu->getText(), "A*");
    EXPECT_EQ (menu->currentIndex, 0);
    // The failed files are reported even though nothing was loaded, again in one message.
    EXPECT_EQ (dialogs->asked.size(), 1);
}

// A name typed without ".aup" gets the extension after the chooser's overwrite question, which
// was about the name as typed: replacing the real target is asked here.
TEST_F (Presets, SavingOverAnExistingPresetWithoutTheExtensionAsksFirst)
{
    const auto existing = presets().getChildFile ("User/Lead.aup");
    writePresetWithGain (existing, 0.1);
    makeProcessorAndEditor();
    startEditor();
    processor->gainParam->setValue (0.77f);
    flows->markModified();
    dialogs->asked.clear();
    dialogs->saveAnswer = presets().getChildFile ("User/Lead");

    // Refusing must leave the gain of 0.1 in the file on disk and the mark in the processor. Both
    // are checked, as the name alone would be the same either way.
    dialogs->okAnswer = false;
    flows->saveUserPreset();
    pumpMessages();
    // Two entries: the chooser, then the question about Lead.aup, which gives the real file name
    // and not the name as typed.
    ASSERT_EQ (dialogs->asked.size(), 2);
    EXPECT_EQ (dialogs->asked[1], "box:Save Preset|Lead.aup already exists in "
                                      + existing.getParentDirectory().getFullPathName() + ". Do you want to replace it?");
    EXPECT_FLOAT_EQ ((float) juce::XmlDocument::parse (existing)->getDoubleAttribute ("Gain"), 0.1f);
    EXPECT_TRUE (processor->presets.presetModified);

    dialogs->okAnswer = true;
    flows->saveUserPreset();
    pumpMessages();
    // Read back from the file and not from the processor, since the gain parameter already held
    // 0.77 before the save.
    EXPECT_FLOAT_EQ ((float) juce::XmlDocument::parse (existing)->getDoubleAttribute ("Gain"), 0.77f);
    EXPECT_FALSE (processor->presets.presetModified);
    EXPECT_EQ (menu->getText(), "Lead");
}

} // namespace brimlow::test
