// The factory bank a plug-in carries, found beside its module and installed into Factory/.

#include "StorageTestSupport.h"
#include "storage/FactoryBank.h"
#include "support/ReadOnlyFolder.h"

#include <functional>

namespace brimlow::test
{
namespace
{
// Chosen so that comparing as text and as numbers disagree: "1.0.10" sorts before "1.0.9" as text
// but is the newer version.
constexpr const char* version = "1.0.9";

// A data home with a user's own files in it, and a carried bank of two presets.
struct BankSetUp
{
    BankSetUp()
    {
        bank = createUniqueTempFolder ("brimlow-bank");
        bank.getChildFile ("00 - INIT.aup").replaceWithText ("<TheBrimlow_Preset presetName=\"00 - INIT\"/>");
        bank.getChildFile ("01 - Lead.aup").replaceWithText ("<TheBrimlow_Preset presetName=\"01 - Lead\" Gain=\"0.8\"/>");
    }

    ~BankSetUp() { bank.deleteRecursively(); }

    juce::File factory() const { return home.presetsFolder().getChildFile ("Factory"); }
    juce::File record() const { return factory().getChildFile (factoryBankRecordName); }
    // Ends in a slash, the form the default presets path in the settings has.
    juce::String presetsPath() const { return home.presetsFolder().getFullPathName() + "/"; }

    // Each file's text is made from its own name, for instance "mine: My Sound.aup", so the test
    // can work out later what it must still hold without keeping a copy. The parent folders are
    // created first, which also means the presets folder exists before the bank is installed.
    void writeUsersFiles() const
    {
        for (const auto& f : usersFiles())
        {
            f.getParentDirectory().createDirectory();
            f.replaceWithText ("mine: " + f.getFileName());
        }
    }

    juce::Array<juce::File> usersFiles() const
    {
        return { home.settingsFile(), home.presetsFolder().getChildFile ("User/My Sound.aup") };
    }

    // Factory/ holding the carried presets, byte for byte.
    bool factoryHoldsTheBank() const
    {
        // Goes through the carried presets and looks for each in Factory/, not the other way
        // round. Further files in Factory/ are therefore allowed, and an empty bank would count as
        // held.
        for (const auto& preset : bank.findChildFiles (juce::File::findFiles, false, "*.aup"))
            if (! factory().getChildFile (preset.getFileName()).hasIdenticalContentTo (preset))
                return false;
        return true;
    }

    TempDataHome home;
    juce::File bank;
};

// One starting state and its result: before prepares Factory/, then the test runs the
// installation, compares the outcome and lets check look at the files.
struct InstallCase
{
    const char* name;
    std::function<void (const BankSetUp&)> before;
    FactoryBankInstall::Outcome outcome;
    std::function<void (const BankSetUp&)> check;
};

// Builds a Factory/ that differs from the carried bank in two ways: the INIT preset has other text
// and "01 - Lead.aup" is absent. Either one shows afterwards whether an installation took place.
// An empty record leaves the record file out altogether.
void writeFactory (const BankSetUp& s, const juce::String& record, const juce::String& initText)
{
    s.factory().createDirectory();
    s.factory().getChildFile ("00 - INIT.aup").replaceWithText (initText);
    s.factory().getChildFile ("notes.txt").replaceWithText ("kept");
    if (record.isNotEmpty())
        s.record().replaceWithText (record + "\n");
}

using Outcome = FactoryBankInstall::Outcome;
} // namespace

TEST (FactoryBank, InstallsWhenFactoryIsMissingUnrecordedOrOlderAndKeepsTheSameOrANewerBank)
{
    auto expectInstalled = [] (const BankSetUp& s)
    {
        EXPECT_TRUE (s.factoryHoldsTheBank());
        EXPECT_EQ (s.record().loadFileAsString().trim(), describeFactoryBank (s.bank, version));
    };
    // The edited text alone would not rule out a partial installation, so the preset that
    // writeFactory leaves out must still be absent too.
    auto expectKept = [] (const BankSetUp& s)
    {
        EXPECT_EQ (s.factory().getChildFile ("00 - INIT.aup").loadFileAsString(), "edited");
        EXPECT_FALSE (s.factory().getChildFile ("01 - Lead.aup").exists());
    };
    // Worked out at run time from the bank of the set-up at hand, because the record depends on
    // the carried presets and not just on the version.
    auto sameBank = [] (const BankSetUp& s) { return describeFactoryBank (s.bank, version); };

    // The version decides first: an older one is replaced and a newer one kept. With equal
    // versions the rest of the record decides, so 1.0.9 with another value is installed again
    // while an identical record is kept. A missing record or one that cannot be read counts as out
    // of date.
    const InstallCase cases[] = {
        { "no folder at all yet", [] (const BankSetUp&) {}, Outcome::installed, expectInstalled },
        { "a bank without a record (scripts/install.sh)",
          [] (const BankSetUp& s) { writeFactory (s, {}, "old"); }, Outcome::installed, expectInstalled },
        { "an older version", [] (const BankSetUp& s) { writeFactory (s, "1.0.8 0123456789abcdef", "old"); },
          Outcome::installed, expectInstalled },
        { "the same version with other presets",
          [] (const BankSetUp& s) { writeFactory (s, "1.0.9 0123456789abcdef", "old"); }, Outcome::installed,
          expectInstalled },
        { "an unreadable record", [] (const BankSetUp& s) { writeFactory (s, "garbage", "old"); },
          Outcome::installed, expectInstalled },
        { "the same bank, one preset edited by the user",
          [sameBank] (const BankSetUp& s) { writeFactory (s, sameBank (s), "edited"); }, Outcome::upToDate, expectKept },
        { "a newer version (1.0.10 after 1.0.9, as numbers)",
          [] (const BankSetUp& s) { writeFactory (s, "1.0.10 0123456789abcdef", "edited"); }, Outcome::upToDate,
          expectKept },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new data home and bank for each row, so no record or preset from the row before can
        // influence the outcome.
        BankSetUp s;
        s.writeUsersFiles();
        c.before (s);

        const auto result = installFactoryBank (s.bank, version, s.presetsPath());
        EXPECT_EQ (result.outcome, c.outcome);
        // The message is empty for upToDate as well as for installed; text in it is kept for
        // failures.
        EXPECT_EQ (result.message, juce::String());
        c.check (s);

        // Only Factory/ is ever written: the user's presets and settings stay as they were, and so
        // does any other file in Factory/.
        for (const auto& f : s.usersFiles())
            EXPECT_EQ (f.loadFileAsString(), "mine: " + f.getFileName());
        // The row without any folder never gets a notes.txt, hence the condition. In the other
        // rows writeFactory has put it there.
        if (s.factory().getChildFile ("notes.txt").exists())
            EXPECT_EQ (s.factory().getChildFile ("notes.txt").loadFileAsString(), "kept");
        // Presets may be written through temporary files, but none may remain in Factory/ after
        // either outcome.
        EXPECT_EQ (s.factory().findChildFiles (juce::File::findFiles, false, "*temp*").size(), 0);
    }
}

TEST (FactoryBank, NothingCarriedInstallsNothing)
{
    BankSetUp s;
    const auto empty = createUniqueTempFolder ("brimlow-no-bank");
    const auto result = installFactoryBank (empty, version, s.presetsPath());
    EXPECT_EQ (result.outcome, Outcome::noBank);
    // writeUsersFiles is not called in this test, so a folder here could only come from the
    // installation. With nothing to install, not even the empty folder tree may be created.
    EXPECT_FALSE (s.home.root.getChildFile ("Velmora").exists());
    empty.deleteRecursively();
}

TEST (FactoryBank, AnUnwritableDataFolderSaysWhyTheBankIsNotInstalled)
{
    {
        // A read-only data home.
        BankSetUp s;
        // Declared after s and therefore destroyed before it, so the folder's read-only state ends
        // before the data home is cleaned up.
        ReadOnlyFolder readOnly (s.home.root);
        // Some users, root among them, can write in spite of the permissions, and then the failure
        // cannot be provoked. GTEST_SKIP returns from the whole test, so the blocks below do not
        // run for such a user either.
        if (! readOnly.isReadOnly())
            GTEST_SKIP() << "no folder can be made read-only for this user";

        const auto result = installFactoryBank (s.bank, version, s.presetsPath());
        EXPECT_EQ (result.outcome, Outcome::failed);
        EXPECT_TRUE (result.message.startsWith ("Factory presets not installed: " + s.factory().getFullPathName()))
            << result.message;
        // The system's own reason has to reach the user. Its wording depends on whether the folder
        // is read-only through its file system or through its permissions.
        EXPECT_TRUE (result.message.contains ("Read-only file system") || result.message.contains ("Permission denied"))
            << result.message;
        EXPECT_FALSE (s.home.root.getChildFile ("Velmora").exists());
    }
    {
        // A file where the maker's folder should be.
        BankSetUp s;
        // An ordinary file with the folder's name makes it impossible to create the folders below
        // it, even though the data home itself can be written.
        ASSERT_TRUE (s.home.root.getChildFile ("Velmora").replaceWithText ("not a folder"));
        const auto result = installFactoryBank (s.bank, version, s.presetsPath());
        EXPECT_EQ (result.outcome, Outcome::failed);
        EXPECT_TRUE (result.message.contains (s.factory().getFullPathName())) << result.message;
    }
    {
        // A presets path from the settings file that names no folder.
        BankSetUp s;
        // A relative path would depend on the host's current directory, so it is refused. The bank
        // itself is valid here, which leaves the path as the sole reason for the failure.
        const auto result = installFactoryBank (s.bank, version, "relative/");
        EXPECT_EQ (result.outcome, Outcome::failed);
        EXPECT_EQ (result.message, "Factory presets not installed: relative/Factory/ cannot be written (not a full path)");
    }
}

TEST (FactoryBank, IsFoundInsideTheVst3AndLv2Bundles)
{
    const auto root = createUniqueTempFolder ("brimlow-bundles");
    auto makeFile = [] (const juce::File& f) { f.getParentDirectory().createDirectory(); f.replaceWithText ("x"); };

    // The two bundle layouts differ. The VST3 module sits two levels down, so its bank is reached
    // through the neighbouring Resources folder, while the LV2 module has Factory/ right beside
    // it.
    const auto vst3Module = root.getChildFile ("The Brimlow.vst3/Contents/x86_64-linux/The Brimlow.so");
    const auto lv2Module = root.getChildFile ("The Brimlow.lv2/libThe Brimlow.so");
    const auto bare = root.getChildFile ("bin/plugin.so");
    for (const auto& f : { vst3Module, lv2Module, bare })
        makeFile (f);
    makeFile (root.getChildFile ("The Brimlow.vst3/Contents/Resources/Factory/00 - INIT.aup"));
    makeFile (root.getChildFile ("The Brimlow.lv2/Factory/00 - INIT.aup"));
    makeFile (root.getChildFile ("bin/Factory/readme.txt")); // no preset: no bank

    EXPECT_EQ (findCarriedFactoryBank (vst3Module), root.getChildFile ("The Brimlow.vst3/Contents/Resources/Factory"));
    EXPECT_EQ (findCarriedFactoryBank (lv2Module), root.getChildFile ("The Brimlow.lv2/Factory"));
    // A Factory folder beside the module is not enough: without a preset in it the search returns
    // an empty File.
    EXPECT_EQ (findCarriedFactoryBank (bare), juce::File());
    root.deleteRecursively();
}
} // namespace brimlow::test
