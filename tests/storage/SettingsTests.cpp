// The settings record, the settings file and the base folder.

#include "StorageTestSupport.h"
#include "storage/PluginSettings.h"

#include <functional>

namespace brimlow::test
{


namespace
{
// What one load produces: the test loop fills both fields through loadSettings and hands them to
// the row's check.
struct Loaded
{
    PluginSettings settings;
    // Often a folder rather than a preset: after a load it is the User folder if there is one,
    // otherwise the presets folder, and an empty File when presetsPath is empty.
    juce::File currentPresetFile;
};

// Fixture text with $BASE standing for the temporary data home.
juce::String fixture (const TempDataHome& home, const char* text)
{
    // base() has no trailing slash, so fixtures write the separator themselves: "$BASE/P/" becomes
    // the base path followed by "/P/". Every occurrence is replaced.
    return juce::String (text).replace ("$BASE", home.base());
}

// Joins the names in document order, so one string comparison catches a missing, an extra and a
// misplaced attribute alike.
juce::String attributeNames (const juce::XmlElement& e)
{
    juce::StringArray names;
    for (int i = 0; i < e.getNumAttributes(); ++i)
        names.add (e.getAttributeName (i));
    return names.joinIntoString (",");
}

// The root attributes a written settings file must have, in this order. Adding or reordering an
// attribute in the writer means changing this string, which both the first-run and the version 2
// rows compare against.
const char* const allAttributes =
    "pluginName,settingsVersion,presetsPath,samplesPath,settingsPath,irFilesPath,newsfeedDisabled,usingLegacyParameters";

// One row of the table: the state of the disk before loadSettings runs, and what must hold
// afterwards.
struct SettingsCase
{
    const char* name;
    // An empty string is not the same as nullptr: it creates a settings file of zero length.
    const char* fileText;      // nullptr: no settings file
    // Rows that supply a file text set this to true, as the fixture is written before the load and
    // needs its folder.
    bool settingsFolderExists;
    // Creating User also creates its missing parents, so the presets folder then exists too.
    bool userFolderExists;
    // Runs after the load, while the temporary home still exists. textBefore is the fixture with
    // $BASE filled in, or empty when there was no file. The lambdas return void because ASSERT
    // macros leave the function with a plain return; a failed one ends that row's check and the
    // loop goes on.
    std::function<void (const TempDataHome&, const Loaded&, const juce::String& textBefore)> check;
};

// Spells the paths out instead of comparing with the record's own default fields, so a wrong
// default cannot confirm itself. readSettingsVersion is left to the callers.
void expectDefaults (const TempDataHome& home, const PluginSettings& s)
{
    const auto velmora = home.base() + "/Velmora";
    EXPECT_EQ (s.settingsPath, velmora + "/Settings/");
    EXPECT_EQ (s.presetsPath, velmora + "/Presets/The Brimlow/");
    EXPECT_EQ (s.samplesPath, velmora + "/Samples/The Brimlow/");
    EXPECT_EQ (s.irFilesPath, velmora + "/IRs/The Brimlow/");
    EXPECT_FALSE (s.newsfeedDisabled);
    EXPECT_FALSE (s.usingLegacyParameters);
    EXPECT_TRUE (s.customSettings.empty());
}

// Parses the file on disk afresh at each call, so it shows what was written and not what the
// record holds. The result is null if the file is missing or is not well-formed, hence the
// ASSERT_NE before most uses.
std::unique_ptr<juce::XmlElement> settingsDocument (const TempDataHome& home)
{
    return juce::XmlDocument::parse (home.settingsFile());
}

// Rows do not depend on each other or on their order, since each gets its own temporary home. The
// loop only loads; a row that needs a save calls saveSettings in its check, so any other change to
// the file was made by the load.
const SettingsCase settingsCases[] = {
    { "first run writes the defaults", nullptr, true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          expectDefaults (home, l.settings);
          // With no file to read, the version is the current one, not 0. Zero is kept for a file
          // that lacks the attribute.
          EXPECT_EQ (l.settings.readSettingsVersion, 3);
          const auto text = home.settingsFile().loadFileAsString();
          EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
          // Removing the complete pairs leaves just the bare line feeds: "a\r\nb\n" would become
          // "ab\n" and fail.
          EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "lines end in \\r\\n";
          auto doc = settingsDocument (home);
          ASSERT_NE (doc, nullptr);
          EXPECT_EQ (doc->getTagName(), "VLMPLG_2604917385_Plugin_Settings");
          EXPECT_EQ (attributeNames (*doc), allAttributes);
          EXPECT_EQ (doc->getStringAttribute ("pluginName"), "The Brimlow");
          EXPECT_EQ (doc->getStringAttribute ("settingsVersion"), "3");
          EXPECT_EQ (doc->getStringAttribute ("presetsPath"), l.settings.defaultPresetsFolder);
          EXPECT_EQ (doc->getStringAttribute ("samplesPath"), l.settings.defaultSamplesFolder);
          EXPECT_EQ (doc->getStringAttribute ("settingsPath"), l.settings.defaultSettingsFolder);
          EXPECT_EQ (doc->getStringAttribute ("irFilesPath"), l.settings.defaultIRFolder);
          EXPECT_EQ (doc->getStringAttribute ("newsfeedDisabled"), "0");
          EXPECT_EQ (doc->getStringAttribute ("usingLegacyParameters"), "0");
          // An empty customSettings list writes no CUSTOM_SETTINGS element at all.
          EXPECT_EQ (doc->getNumChildElements(), 0);
          EXPECT_EQ (home.settingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
              << "no temporary file is left behind";
      } },

    { "no settings folder: nothing is written and no folder is created", nullptr, false, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          expectDefaults (home, l.settings);
          // Velmora is the parent of the settings, presets, samples and IR folders, so its absence
          // shows that none of them was made.
          EXPECT_FALSE (home.root.getChildFile ("Velmora").exists());
      } },

    { "version 2 is read and rewritten as 3 with the same values",
      R"(<?xml version="1.0"?><VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="2"
         presetsPath="$BASE/MyPresets/" samplesPath="$BASE/S/" settingsPath="$BASE/Velmora/Settings/"
         irFilesPath="$BASE/I/" newsfeedDisabled="1" usingLegacyParameters="1"/>)", true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          // The record keeps the version found in the file, 2, while the rewritten document below
          // says 3.
          EXPECT_EQ (l.settings.readSettingsVersion, 2);
          EXPECT_EQ (l.settings.presetsPath, home.base() + "/MyPresets/");
          EXPECT_EQ (l.settings.samplesPath, home.base() + "/S/");
          EXPECT_EQ (l.settings.irFilesPath, home.base() + "/I/");
          EXPECT_TRUE (l.settings.newsfeedDisabled);
          EXPECT_TRUE (l.settings.usingLegacyParameters);
          auto doc = settingsDocument (home);
          ASSERT_NE (doc, nullptr);
          EXPECT_EQ (attributeNames (*doc), allAttributes);
          EXPECT_EQ (doc->getStringAttribute ("settingsVersion"), "3");
          EXPECT_EQ (doc->getStringAttribute ("presetsPath"), home.base() + "/MyPresets/");
          EXPECT_EQ (doc->getStringAttribute ("samplesPath"), home.base() + "/S/");
          EXPECT_EQ (doc->getStringAttribute ("irFilesPath"), home.base() + "/I/");
          EXPECT_EQ (doc->getStringAttribute ("newsfeedDisabled"), "1");
          EXPECT_EQ (doc->getStringAttribute ("usingLegacyParameters"), "1");
      } },

    { "no settingsVersion reads as 0 and is rewritten",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" presetsPath="$BASE/P/"/>)", true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          // 0 differs from the current version 3, so this file takes the same rewrite path as an
          // old one.
          EXPECT_EQ (l.settings.readSettingsVersion, 0);
          EXPECT_EQ (l.settings.presetsPath, home.base() + "/P/");
          EXPECT_EQ (l.settings.samplesPath, l.settings.defaultSamplesFolder) << "a missing path gives the default";
          auto doc = settingsDocument (home);
          ASSERT_NE (doc, nullptr);
          EXPECT_EQ (doc->getStringAttribute ("settingsVersion"), "3");
          EXPECT_EQ (doc->getStringAttribute ("presetsPath"), home.base() + "/P/");
      } },

    { "lower-case root tag is accepted (and a current file is not rewritten)",
      R"(<vlmplg_2604917385_plugin_settings pluginName="The Brimlow" settingsVersion="3" presetsPath="$BASE/P/"/>)",
      true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String& before)
      {
          // The path differs from the default, which proves the file was accepted and not replaced
          // by defaults that happen to match.
          EXPECT_EQ (l.settings.presetsPath, home.base() + "/P/");
          // A rewrite would show here: it would bring the upper-case tag and the attributes this
          // fixture leaves out.
          EXPECT_EQ (home.settingsFile().loadFileAsString(), before);
      } },

    { "lower-case pluginName is not accepted: nothing is read, nothing written",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="the brimlow" settingsVersion="1" presetsPath="$BASE/P/"/>)",
      true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String& before)
      {
          expectDefaults (home, l.settings);
          // The file says version 1. Had it been accepted, this would be 1 and the file would have
          // been rewritten as 3.
          EXPECT_EQ (l.settings.readSettingsVersion, 3);
          EXPECT_EQ (home.settingsFile().loadFileAsString(), before);
      } },

    { "legacy root is deleted and replaced by the defaults",
      R"(<2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="2" presetsPath="$BASE/P/"/>)", true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          // Nothing is carried over from the legacy file: its presetsPath of "$BASE/P/" is
          // dropped, whereas a version 2 file under the present tag keeps its values.
          expectDefaults (home, l.settings);
          auto doc = settingsDocument (home);
          ASSERT_NE (doc, nullptr);
          EXPECT_EQ (doc->getTagName(), "VLMPLG_2604917385_Plugin_Settings");
          EXPECT_EQ (doc->getStringAttribute ("presetsPath"), l.settings.defaultPresetsFolder);
          EXPECT_EQ (doc->getStringAttribute ("settingsVersion"), "3");
      } },

    { "legacy root after a declaration and a comment, in any case, even cut off, is replaced",
      "<?xml version=\"1.0\"?>\n<!-- old <b> -->\n<2604917385_PLUGIN_SETTINGS pluginName=\"The Brimlow\" presetsPath=\"$BASE/P/\"",
      true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          // The root element is never closed, so a full parse cannot succeed, yet the file is
          // still replaced; other malformed files are left alone. The "<b>" inside the comment
          // must not be taken for the root tag.
          expectDefaults (home, l.settings);
          auto doc = settingsDocument (home);
          ASSERT_NE (doc, nullptr);
          EXPECT_EQ (doc->getTagName(), "VLMPLG_2604917385_Plugin_Settings");
      } },

    { "CUSTOM_SETTINGS (a 1.5, b x) gives (a, 1.5), (b, 0.0)",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="3">
           <CUSTOM_SETTINGS a="1.5" b="x"/><CUSTOM_SETTINGS c="2"/></VLMPLG_2604917385_Plugin_Settings>)", true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          // The value "x" is not a number, so b stays in the list as 0.0 instead of being dropped.
          // Only the first CUSTOM_SETTINGS element counts: c from the second one is not expected.
          const std::vector<brimlow::CustomSetting> expected { { "a", 1.5 }, { "b", 0.0 } };
          EXPECT_EQ (l.settings.customSettings, expected);

          // A later save writes them back in that order.
          ASSERT_TRUE (brimlow::saveSettings (l.settings));
          auto doc = settingsDocument (home);
          ASSERT_NE (doc, nullptr);
          // The fixture had two such elements; the save writes one, built from the list in memory.
          ASSERT_EQ (doc->getNumChildElements(), 1);
          const auto* custom = doc->getChildElement (0);
          EXPECT_EQ (custom->getTagName(), "CUSTOM_SETTINGS");
          EXPECT_EQ (attributeNames (*custom), "a,b");
          EXPECT_DOUBLE_EQ (custom->getDoubleAttribute ("a"), 1.5);
          // The fallback of -1.0 tells a stored zero from a missing attribute, which would
          // otherwise read as 0.0 as well.
          EXPECT_DOUBLE_EQ (custom->getDoubleAttribute ("b", -1.0), 0.0);
      } },

    { "custom settings tag compared ignoring case",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="3">
           <Other z="9"/><custom_settings q="-2.5e1"/></VLMPLG_2604917385_Plugin_Settings>)", true, false,
      [] (const TempDataHome&, const Loaded& l, const juce::String&)
      {
          // The unrelated Other element before it is skipped, and the exponent is understood:
          // -2.5e1 is -2.5 times 10, or -25.
          const std::vector<brimlow::CustomSetting> expected { { "q", -25.0 } };
          EXPECT_EQ (l.settings.customSettings, expected);
      } },

    { "booleans: yes is true, empty is false",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="3" newsfeedDisabled="yes"
         usingLegacyParameters=""/>)", true, false,
      [] (const TempDataHome&, const Loaded& l, const juce::String&)
      {
          EXPECT_TRUE (l.settings.newsfeedDisabled);
          EXPECT_FALSE (l.settings.usingLegacyParameters);
      } },

    { "booleans: leading white space then T is true, no is false",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="3" newsfeedDisabled="no"
         usingLegacyParameters="  True"/>)", true, false,
      [] (const TempDataHome&, const Loaded& l, const juce::String&)
      {
          EXPECT_FALSE (l.settings.newsfeedDisabled);
          // The two blanks before "True" have to be skipped before the first letter can decide.
          EXPECT_TRUE (l.settings.usingLegacyParameters);
      } },

    { "no User/ folder: currentPresetFile is the presets folder", nullptr, true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          EXPECT_EQ (l.currentPresetFile, home.presetsFolder());
      } },

    { "a User/ folder: currentPresetFile is the user presets folder", nullptr, true, true,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          EXPECT_EQ (l.currentPresetFile, home.presetsFolder().getChildFile ("User"));
      } },

    { "an empty presetsPath is kept empty",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="3" presetsPath=""/>)", true, true,
      [] (const TempDataHome&, const Loaded& l, const juce::String&)
      {
          // An attribute that is present but empty is kept, unlike a missing one, which gives the
          // default.
          EXPECT_EQ (l.settings.presetsPath, "");
          // This row does create the User folder under the default presets path, so an empty
          // result shows there is no fallback to it.
          EXPECT_EQ (l.currentPresetFile, juce::File());
      } },

    { "not well-formed XML: the defaults, and the file is left as it is",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="2" presetsPath="$BASE/P/")",
      true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String& before)
      {
          expectDefaults (home, l.settings);
          // Neither the 2 nor the path in the broken text is taken over, although both are
          // readable up to the point where it ends.
          EXPECT_EQ (l.settings.readSettingsVersion, 3);
          EXPECT_EQ (home.settingsFile().loadFileAsString(), before);
      } },

    { "an empty file counts as not well-formed", "", true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          expectDefaults (home, l.settings);
          EXPECT_EQ (home.settingsFile().getSize(), 0);
      } },

    { "another root tag is ignored and not rewritten",
      R"(<SomeOtherProduct_Settings pluginName="The Brimlow" settingsVersion="1" presetsPath="$BASE/P/"/>)", true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String& before)
      {
          expectDefaults (home, l.settings);
          // The stored version is 1, so an accepted file would have been rewritten; unchanged text
          // shows that the tag alone ruled it out.
          EXPECT_EQ (home.settingsFile().loadFileAsString(), before);
      } },

    { "a settingsPath elsewhere is read and written back in the default folder, never elsewhere",
      R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="3" settingsPath="$BASE/Elsewhere/"/>)",
      true, false,
      [] (const TempDataHome& home, const Loaded& l, const juce::String&)
      {
          EXPECT_EQ (l.settings.settingsPath, home.base() + "/Elsewhere/");
          // The folder must exist before the save. Without it a file could not appear there in any
          // case, and the check below would prove nothing.
          home.root.getChildFile ("Elsewhere").createDirectory();
          ASSERT_TRUE (brimlow::saveSettings (l.settings));
          EXPECT_FALSE (home.root.getChildFile ("Elsewhere/The Brimlow.aus").exists());
          EXPECT_EQ (settingsDocument (home)->getStringAttribute ("settingsPath"), home.base() + "/Elsewhere/");
      } },
};
} // namespace

// Prepares the disk, loads and checks, once for each row of settingsCases.
TEST (Settings, EdgeCasesOfTheSettingsFile)
{
    for (const auto& c : settingsCases)
    {
        // Adds the row's name to any failure, including those raised inside its check or a helper.
        SCOPED_TRACE (c.name);
        // Must be constructed before Loaded: a PluginSettings takes its default folders from the
        // base folder in force when it is made.
        TempDataHome home;
        if (c.settingsFolderExists)
            ASSERT_TRUE (home.settingsFolder().createDirectory());
        if (c.userFolderExists)
            ASSERT_TRUE (home.presetsFolder().getChildFile ("User").createDirectory());

        juce::String before;
        if (c.fileText != nullptr)
        {
            before = fixture (home, c.fileText);
            // The explicit "\n" keeps the text as it stands. JUCE would otherwise write "\r\n"
            // line ends, and multi-line fixtures would no longer equal the text held in before.
            ASSERT_TRUE (home.settingsFile().replaceWithText (before, false, false, "\n"));
        }

        Loaded loaded;
        brimlow::loadSettings (loaded.settings, loaded.currentPresetFile);
        c.check (home, loaded, before);
    }
}

// Reads the base folder under four values of XDG_DATA_HOME: the temporary home, the same with a
// trailing slash, a relative path, and unset.
TEST (Settings, BaseFolderFollowsXdgDataHome)
{
    TempDataHome home;
    EXPECT_EQ (brimlow::getBaseFolder(), home.base());

    PluginSettings s;
    // The base folder has no trailing slash while the four default folders below do, so code that
    // appends to them must treat the two differently.
    EXPECT_EQ (s.baseFolder, home.base());
    EXPECT_EQ (s.defaultSettingsFolder, home.base() + "/Velmora/Settings/");
    EXPECT_EQ (s.defaultPresetsFolder, home.base() + "/Velmora/Presets/The Brimlow/");
    EXPECT_EQ (s.defaultSamplesFolder, home.base() + "/Velmora/Samples/The Brimlow/");
    EXPECT_EQ (s.defaultIRFolder, home.base() + "/Velmora/IRs/The Brimlow/");
    EXPECT_EQ (s.settingsFileName, "The Brimlow.aus");
    EXPECT_EQ (s.currentSettingsVersion, 3);

    setenv ("XDG_DATA_HOME", (home.base() + "/").toRawUTF8(), 1);
    EXPECT_EQ (brimlow::getBaseFolder(), home.base()) << "a trailing slash is dropped";

    // Unset or relative: ~/.local/share.
    const juce::String previousHome = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
    // HOME points into the temporary folder so that the expected fallback path is known on any
    // machine.
    setenv ("HOME", home.base().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ (brimlow::getBaseFolder(), home.base() + "/.local/share");
    unsetenv ("XDG_DATA_HOME");
    EXPECT_EQ (brimlow::getBaseFolder(), home.base() + "/.local/share");
    // The environment belongs to the whole process, so later tests would otherwise see the
    // temporary HOME.
    setenv ("HOME", previousHome.toRawUTF8(), 1);
}

// Tries a default, an empty and a relative settingsPath while the default settings folder does not
// exist. Each save reports failure through its return value.
TEST (Settings, SavingNeverCreatesFoldersAndFailsSilently)
{
    TempDataHome home;
    PluginSettings s;
    EXPECT_FALSE (brimlow::saveSettings (s));
    s.settingsPath = "";
    EXPECT_FALSE (brimlow::saveSettings (s));
    s.settingsPath = "relative/";
    EXPECT_FALSE (brimlow::saveSettings (s));
    // Counts files and folders, so neither a partial file nor a newly made Velmora folder may
    // remain.
    EXPECT_EQ (home.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// The constructor does the loading, so folders and file have to be in place before the processor
// is made.
TEST (Settings, ProcessorLoadsTheSettingsAtConstruction)
{
    TempDataHome home;
    ASSERT_TRUE (home.settingsFolder().createDirectory());
    ASSERT_TRUE (home.presetsFolder().getChildFile ("User").createDirectory());
    ASSERT_TRUE (home.settingsFile().replaceWithText (fixture (home,
        R"(<VLMPLG_2604917385_Plugin_Settings pluginName="The Brimlow" settingsVersion="3" newsfeedDisabled="1"/>)")));

    BrimlowProcessor p;
    EXPECT_TRUE (p.presets.pluginSettings.newsfeedDisabled);
    // The fixture has no presetsPath, so the default is used, and the User folder created above is
    // then found beneath it.
    EXPECT_EQ (p.presets.pluginSettings.presetsPath, home.base() + "/Velmora/Presets/The Brimlow/");
    EXPECT_EQ (p.presets.currentPresetFile, home.presetsFolder().getChildFile ("User"));

    p.presets.pluginSettings.samplesPath = home.base() + "/Samples/";
    // Changing the record alone does not touch the disk; this call writes it, and the file is
    // parsed again to confirm.
    p.saveSettings();
    EXPECT_EQ (juce::XmlDocument::parse (home.settingsFile())->getStringAttribute ("samplesPath"),
               home.base() + "/Samples/");
}

// The settings file always lives in the default settings folder: a changed settingsPath is stored
// in it (and moves the news cache), and the next start reads back what was saved.
TEST (Settings, AChangedSettingsFolderIsSavedWhereTheNextStartReads)
{
    TempDataHome home;
    ASSERT_TRUE (home.settingsFolder().createDirectory());
    const auto elsewhere = home.root.getChildFile ("Elsewhere");
    // Created so that a file could be written here; its absence later then means that the save
    // went to the default folder.
    ASSERT_TRUE (elsewhere.createDirectory());

    {
        // The block destroys the first processor before the next is built, as closing and
        // restarting would, so the values checked at the end can have come only from disk.
        BrimlowProcessor p;
        p.presets.pluginSettings.settingsPath = elsewhere.getFullPathName() + "/";
        p.presets.pluginSettings.newsfeedDisabled = true;
        p.saveSettings();
    }

    EXPECT_FALSE (elsewhere.getChildFile ("The Brimlow.aus").exists());
    BrimlowProcessor next;
    EXPECT_EQ (next.presets.pluginSettings.settingsPath, elsewhere.getFullPathName() + "/");
    EXPECT_TRUE (next.presets.pluginSettings.newsfeedDisabled);
}

} // namespace brimlow::test
