// The presets tree as users' disks hold it: names that are not UTF-8, links out of the tree,
// a presets folder of "/".

#include "StorageTestSupport.h"
#include "storage/PresetFiles.h"
#include "editor/PresetFlows.h"
#include "editor/PresetMenu.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brimlow::test
{
namespace
{
struct SilentDialogs : Dialogs
{
    void chooseFileToSave (const juce::String&, const juce::File&, const juce::String&,
                           std::function<void (const juce::File&)> onChosen) override { onChosen (saveAnswer); }
    void confirmOkCancel (const juce::String&, const juce::String&, std::function<void (bool)> onAnswer) override { onAnswer (true); }
    void showMessage (const juce::String&, const juce::String& message, bool) override { errors.add (message); }

    juce::File saveAnswer;
    juce::StringArray errors;
};

// A processor with the editor's preset parts.
struct Instance
{
    Instance()
    {
        auto d = std::make_unique<SilentDialogs>();
        dialogs = d.get();
        flows = std::make_unique<PresetFlows> (processor, menu, std::move (d));
        flows->showInitialPreset();
        pumpMessages();
    }

    BrimlowProcessor processor;
    PresetMenu menu;
    SilentDialogs* dialogs = nullptr;
    std::unique_ptr<PresetFlows> flows;
};

// Files and folders whose names are raw bytes, made and removed with POSIX calls (JUCE's own
// listing, which the temporary folder's clean-up uses, is what such names break).
struct RawNames
{
    ~RawNames()
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (::unlink (it->c_str()) != 0)
                ::rmdir (it->c_str());
    }

    void file (const juce::File& folder, const std::string& name, const juce::File& copyOf)
    {
        const auto path = folder.getFullPathName().toStdString() + "/" + name;
        std::ifstream in (copyOf.getFullPathName().toStdString(), std::ios::binary);
        std::ofstream out (path, std::ios::binary);
        out << in.rdbuf();
        made.push_back (path);
    }

    void folder (const juce::File& parent, const std::string& name)
    {
        const auto path = parent.getFullPathName().toStdString() + "/" + name;
        ::mkdir (path.c_str(), 0755);
        made.push_back (path);
    }

    std::vector<std::string> made;
};
} // namespace

// Latin-1, a stray continuation byte and an overlong "/" in names at two depths, as files and as
// a folder: they are skipped wherever the tree is listed (start-up search, menu, previous/next,
// the rescan after a save), and the rest of the tree works as before.
TEST (PresetTree, NamesThatAreNotUtf8AreSkippedEverywhere)
{
    TempDataHome home;
    const auto user = home.presetsFolder().getChildFile ("User");
    const auto sub = user.getChildFile ("Sub");
    writePresetWithGain (user.getChildFile ("00 - INIT.aup"), 0.25);
    writePresetWithGain (user.getChildFile ("B.aup"), 0.5);
    writePresetWithGain (sub.getChildFile ("C.aup"), 0.75);

    RawNames raw;
    for (const auto& folder : { user, sub })
    {
        for (const std::string name : { "Caf\xe9 Crunch.aup", "\xe0 00 - INIT.aup", "x\x80y.aup", "\xc0\xaf.aup" })
            raw.file (folder, name, user.getChildFile ("B.aup"));
        raw.folder (folder, "Dossier \xe0 moi");
        raw.file (folder, "Dossier \xe0 moi/D.aup", user.getChildFile ("B.aup"));
    }

    Instance instance;
    EXPECT_FLOAT_EQ (instance.processor.gainParam->getValue(), 0.25f);
    EXPECT_EQ (instance.processor.presets.initPresetFile, user.getChildFile ("00 - INIT.aup"));
    EXPECT_EQ (instance.menu.presetNames, juce::StringArray ({ "00 - INIT", "B", "C" }));
    instance.menu.createPopupMenu();
    EXPECT_EQ (instance.menu.presetNames, juce::StringArray ({ "00 - INIT", "B", "C" }));

    for (const auto expected : { 0.5f, 0.75f, 0.25f })
    {
        instance.flows->selectNextPreset();
        pumpMessages();
        EXPECT_FLOAT_EQ (instance.processor.gainParam->getValue(), expected);
    }

    instance.dialogs->saveAnswer = user.getChildFile ("New.aup");
    instance.flows->saveUserPreset();
    pumpMessages();
    EXPECT_EQ (instance.menu.presetNames, juce::StringArray ({ "00 - INIT", "B", "New", "C" }));
    EXPECT_TRUE (instance.dialogs->errors.isEmpty());
}
} // namespace brimlow::test

namespace brimlow::test
{
namespace
{
double secondsToRun (const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

// Links that leave the tree (to "/", to a folder elsewhere) are listed but not entered; links
// inside the tree are followed; folders deeper than the bound are listed empty.
TEST (PresetTree, TheScanStaysInsideTheTreeAndWithinItsDepth)
{
    TempDataHome home;
    const auto user = home.presetsFolder().getChildFile ("User");
    writePresetWithGain (user.getChildFile ("A.aup"), 0.1);
    writePresetWithGain (user.getChildFile ("Sub/B.aup"), 0.2);
    writePresetWithGain (home.root.getChildFile ("Elsewhere/00 - INIT.aup"), 0.3);
    ASSERT_TRUE (juce::File ("/").createSymbolicLink (user.getChildFile ("Root"), false));
    ASSERT_TRUE (home.root.getChildFile ("Elsewhere").createSymbolicLink (user.getChildFile ("Outside"), false));
    ASSERT_TRUE (user.getChildFile ("Sub").createSymbolicLink (user.getChildFile ("Twin"), false));

    auto deep = user.getChildFile ("Deep");
    for (int depth = 2; depth <= 10; ++depth)
    {
        deep = deep.getChildFile ("L" + juce::String (depth));
        writePresetWithGain (deep.getChildFile ("D" + juce::String (depth) + ".aup"), 0.4);
    }

    PresetMenu menu;
    EXPECT_LT (secondsToRun ([&] { menu.setPresetsFolder (home.presetsFolder().getFullPathName()); }), 5.0);
    // User is at depth 1, Deep at 2, L7 at 8: D8, D9 and D10 lie below the bound.
    EXPECT_EQ (menu.presetNames, juce::StringArray ({ "A", "D2", "D3", "D4", "D5", "D6", "D7", "B", "B" }));
    EXPECT_TRUE (menu.presetPaths[8].endsWith ("/Twin/B.aup"));

    EXPECT_EQ (findStartupPreset (user.getFullPathName()), juce::File());
}

// presetsPath "/" from the settings file: the processor starts, the editor's scan and the menu
// open at once, with whatever the bounded walk found.
TEST (PresetTree, APresetsFolderOfTheRootIsScannedWithinBounds)
{
    TempDataHome home;
    ASSERT_TRUE (home.settingsFolder().createDirectory());
    ASSERT_TRUE (home.settingsFile().replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VLMPLG_2604917385_Plugin_Settings pluginName=\"The Brimlow\" "
        "settingsVersion=\"3\" presetsPath=\"/\"/>\r\n"));

    std::unique_ptr<Instance> instance;
    EXPECT_LT (secondsToRun ([&] { instance = std::make_unique<Instance>(); }), 5.0);
    ASSERT_EQ (instance->processor.presets.pluginSettings.presetsPath, "/");
    EXPECT_LT (secondsToRun ([&] { instance->menu.createPopupMenu(); }), 5.0);
}
} // namespace brimlow::test
