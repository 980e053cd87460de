// The Debian package of this build (made by the package.build fixture with CPack): its control
// fields and files, its contents unpacked into a temporary root and run from there, and, as root,
// a real dpkg -i / dpkg -r round trip.

#include "hostlib/PluginHost.h"
#include "support/DataHome.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <iostream>

#include <unistd.h>

namespace brimlow::test
{
namespace
{
// Checks the built Debian package from the outside, by starting command line tools on it and
// judging their exit code and text. Each test first obtains the one package file or skips, then
// reads its fields or path list, unpacks it, or installs it for real. The path list is what ties
// the tests together: the same paths are compared with the expected contents, looked for on the
// disk after an install and looked for again after the purge. Optional tools are probed before
// use, so a machine without them runs fewer checks instead of failing. Only the round trip changes
// the system, and it needs root.
const juce::String packageName (BRIMLOW_PACKAGE_NAME);
const juce::String vst3Path ("usr/lib/vst3/The Brimlow.vst3");
const juce::String lv2Path ("usr/lib/lv2/The Brimlow.lv2");

struct Result
{
    // Stays at -1 when no child ran, so a test for exit code 0 fails without a separate check.
    int exitCode = -1;
    juce::String output;
};

// Output is drained before the wait: a child that fills its pipe stops until somebody reads, so
// waiting first could stall on a long listing. The exit code is asked for last because it means
// something only once the child has ended.
Result run (const juce::StringArray& command, int timeoutMs = 120000)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return { -1, "cannot start " + command[0] };
    Result r;
    r.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    r.exitCode = (int) process.getExitCode();
    return r;
}

bool onPath (const juce::String& program)
{
    // With sh -c, the first argument after the script becomes $0. The program name thus reaches
    // the shell as data, and a space or quote in it is not parsed as shell text.
    return run ({ "sh", "-c", "command -v \"$0\"", program }).exitCode == 0;
}

juce::File package()
{
    const auto found = juce::File (BRIMLOW_PACKAGE_DIR).findChildFiles (juce::File::findFiles, false, "*.deb");
    // Two packages, say from an earlier version left in the folder, are as unusable as none: both
    // give an empty File, which REQUIRE_PACKAGE turns into a failure, so no test judges the wrong
    // package.
    return found.size() == 1 ? found[0] : juce::File();
}

// Skips the test where the fixture made no package (no dpkg tools); fails where it should have.
#define REQUIRE_PACKAGE()                                                                             \
    if (! onPath ("dpkg-deb"))                                                                        \
        GTEST_SKIP() << "dpkg-deb not found: no Debian package on this system";                      \
    const auto deb = package();                                                                       \
    ASSERT_TRUE (deb.existsAsFile()) << "no single package in " << BRIMLOW_PACKAGE_DIR;

juce::String field (const juce::File& deb, const juce::String& name)
{
    return run ({ "dpkg-deb", "--field", deb.getFullPathName(), name }).output.trim();
}

// The package's paths, "./usr/..." written as "usr/...", folders without their trailing "/".
juce::StringArray fileList (const juce::File& deb)
{
    juce::StringArray paths;
    // Each line of the listing has mode, owner, size and time before the path, so the cut is made
    // at the first "./". A line ending in "./usr/lib/vst3/" gives "usr/lib/vst3"; a line without
    // "./" is dropped.
    for (const auto& line : juce::StringArray::fromLines (run ({ "dpkg-deb", "--contents", deb.getFullPathName() }).output))
        if (const auto at = line.indexOf ("./"); at >= 0)
            paths.add (line.substring (at + 2).trimCharactersAtEnd ("/"));
    // The archive's root entry "./" has become an empty string. Left in, it would fail the check
    // that all paths lie under usr.
    paths.removeEmptyStrings();
    return paths;
}

// Ardour's VST3 scanner (/usr/lib/ardour<N>/ardour-vst3-scanner on Debian); File() without Ardour.
juce::File ardourVst3Scanner()
{
    // Several matching folders may exist; one without the scanner in it is passed over, and the
    // first that has it wins.
    for (const auto& folder : juce::File ("/usr/lib").findChildFiles (juce::File::findDirectories, false, "ardour*"))
        if (const auto scanner = folder.getChildFile ("ardour-vst3-scanner"); scanner.existsAsFile())
            return scanner;
    return {};
}

// Whether the X display shows a window of that name within the time (the test runner's display).
bool windowAppears (const juce::String& name, int timeoutMs)
{
    // Polls every 250 ms, as the window turns up some time after the process starts. The pattern
    // takes in the quotes and the "(" that follow a title in the tree, so a window called "The
    // Brimlow Settings" does not count as "The Brimlow".
    for (const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
         juce::Time::getMillisecondCounter() < until; juce::Thread::sleep (250))
        if (run ({ "xwininfo", "-root", "-tree" }).output.contains ("\"" + name + "\": ("))
            return true;
    return false;
}

juce::StringArray factoryPresetNames()
{
    juce::StringArray names;
    for (const auto& f : juce::File (BRIMLOW_FACTORY_PRESETS_DIR).findChildFiles (juce::File::findFiles, false, "*.aup"))
        names.add (f.getFileName());
    // A folder search promises no order; sorting, here with case taken into account, makes the
    // failure messages come in the same order on each run.
    names.sort (false);
    return names;
}
} // namespace

TEST (Package, ControlFieldsNameTheMakerAndTheLibrariesTheBinariesNeed)
{
    REQUIRE_PACKAGE();
    // The architecture is asked of dpkg, not written down: on a machine that answers amd64 the
    // name has to end in "_amd64.deb".
    EXPECT_EQ (deb.getFileName(), packageName + "_" + BRIMLOW_PACKAGE_VERSION + "_"
                                      + run ({ "dpkg", "--print-architecture" }).output.trim() + ".deb");
    EXPECT_EQ (field (deb, "Package"), packageName);
    EXPECT_EQ (field (deb, "Version"), BRIMLOW_PACKAGE_VERSION);
    EXPECT_EQ (field (deb, "Maintainer"), BRIMLOW_MAINTAINER);
    EXPECT_EQ (field (deb, "Homepage"), BRIMLOW_HOMEPAGE);
    EXPECT_EQ (field (deb, "Section"), "sound");

    // From dpkg-shlibdeps (what the binaries link) and from the build (what JUCE opens itself).
    const auto depends = field (deb, "Depends");
    // A substring is enough, since the field also carries version bounds and a library's package
    // name may have a suffix: "libasound2t64" satisfies "libasound2".
    for (const char* library : { "libc6", "libfreetype6", "libasound2", "libx11-6", "libxrandr2" })
        EXPECT_TRUE (depends.contains (library)) << library << " missing from Depends: " << depends;

    // The first line is the synopsis and the rest the long text. More than 3 lines means a
    // synopsis with at least three lines below it.
    const auto description = juce::StringArray::fromLines (field (deb, "Description"));
    EXPECT_TRUE (description[0].contains ("overdrive")) << description[0];
    EXPECT_GT (description.size(), 3);
}

TEST (Package, HoldsTheBundlesProgramsDesktopEntryIconsManualsAndBankUnderUsrOnly)
{
    REQUIRE_PACKAGE();
    const auto paths = fileList (deb);
    // Stops here on an empty list, because the loop below would pass without having looked at a
    // single path.
    ASSERT_FALSE (paths.isEmpty());
    // The folder usr itself is listed too and has lost its trailing slash, hence the separate
    // comparison. A sibling such as "usrlocal" matches neither form.
    for (const auto& p : paths)
        EXPECT_TRUE (p == "usr" || p.startsWith ("usr/")) << p;

    juce::StringArray expected { vst3Path + "/Contents/x86_64-linux/The Brimlow.so",
                                 lv2Path + "/manifest.ttl",
                                 lv2Path + "/dsp.ttl",
                                 lv2Path + "/libThe Brimlow.so",
                                 "usr/bin/" + packageName,
                                 "usr/bin/brimlow-render",
                                 "usr/share/applications/" + packageName + ".desktop",
                                 "usr/share/icons/hicolor/scalable/apps/" + packageName + ".svg",
                                 "usr/share/icons/hicolor/48x48/apps/" + packageName + ".png",
                                 "usr/share/man/man1/brimlow-render.1.gz",
                                 "usr/share/man/man1/" + packageName + ".1.gz",
                                 "usr/share/doc/" + packageName + "/copyright",
                                 "usr/share/doc/" + packageName + "/changelog.gz" };
    // Each preset is expected three times, once in each plug-in bundle and once in the shared
    // folder. Two presets take the list from 13 to 19 entries. Files in the package beyond this
    // list are not reported.
    for (const auto& preset : factoryPresetNames())
    {
        expected.add (vst3Path + "/Contents/Resources/Factory/" + preset);
        expected.add (lv2Path + "/Factory/" + preset);
        expected.add ("usr/share/" + packageName + "/Factory/" + preset);
    }
    for (const auto& p : expected)
        EXPECT_TRUE (paths.contains (p)) << p << " is not in the package";
}

// Needs no root: dpkg-deb only extracts the archive, without registering it or running its
// scripts. Everything is then used by its path below the temporary root.
TEST (Package, UnpackedIntoATemporaryRootItLoadsRendersAndInstallsTheBank)
{
    REQUIRE_PACKAGE();
    const auto root = createUniqueTempFolder ("brimlow-package-root");
    ASSERT_EQ (run ({ "dpkg-deb", "--extract", deb.getFullPathName(), root.getFullPathName() }).exitCode, 0);

    {
        // The installed VST3 through the host tests' loader, into a fresh data home: the bank it
        // carries becomes the user's Factory/.
        TempDataHome home;
        juce::String error;
        auto plugin = loadPlugin (root.getChildFile (vst3Path), "VST3", 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        EXPECT_EQ (plugin->getName(), "The Brimlow");
        // The plug-in is destroyed before the folder is looked at, so the presets must have stayed
        // on disk without it.
        plugin.reset();
        for (const auto& preset : factoryPresetNames())
            EXPECT_TRUE (home.presetsFolder().getChildFile ("Factory/" + preset).existsAsFile()) << preset;
    }

    // The installed render tool finds the plug-in installed beside it (no copy in this HOME).
    const auto home = createUniqueTempFolder ("brimlow-package-home");
    const auto out = home.getChildFile ("demo.wav");
    // The variables are set through env for this child alone; the test process keeps its own
    // environment.
    auto r = run ({ "env", "HOME=" + home.getFullPathName(), "XDG_DATA_HOME=" + home.getFullPathName() + "/data",
                    root.getChildFile ("usr/bin/brimlow-render").getFullPathName(), "-o", out.getFullPathName() });
    EXPECT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (out.existsAsFile());

    // The manual page is the tool's --help.
    r = run ({ "sh", "-c", "gzip -dc \"$0\"", root.getChildFile ("usr/share/man/man1/brimlow-render.1.gz").getFullPathName() });
    // Manual page source may write a hyphen as "\-", so either spelling of the option is accepted.
    EXPECT_TRUE (r.output.contains ("save\\-preset") || r.output.contains ("save-preset")) << r.output;

    const auto desktop = root.getChildFile ("usr/share/applications/" + packageName + ".desktop").loadFileAsString();
    // The newlines on both sides make this a match of a whole line: neither "TryExec=" nor an Exec
    // with arguments after the name would pass.
    EXPECT_TRUE (desktop.contains ("\nExec=" + packageName + "\n")) << desktop;
    EXPECT_TRUE (desktop.contains ("\nIcon=" + packageName + "\n")) << desktop;
    if (onPath ("desktop-file-validate"))
    {
        r = run ({ "desktop-file-validate", root.getChildFile ("usr/share/applications/" + packageName + ".desktop").getFullPathName() });
        EXPECT_EQ (r.exitCode, 0) << r.output;
    }

    // The LV2 description names the maker's contact as a mail address.
    if (onPath ("lv2info"))
    {
        // LV2_PATH confines the search to the unpacked root, so a copy installed on the machine
        // cannot answer in its place.
        r = run ({ "env", "LV2_PATH=" + root.getChildFile ("usr/lib/lv2").getFullPathName(), "lv2info", BRIMLOW_LV2_URI });
        EXPECT_EQ (r.exitCode, 0) << r.output;
        const auto email = r.output.fromFirstOccurrenceOf ("Author Email:", false, false).upToFirstOccurrenceOf ("\n", false, false);
        // The mailbox is cut from between the angle brackets: "Name <mailbox>" gives
        // "mailto:mailbox". If lv2info prints no email line, the left side is empty and the
        // comparison fails.
        EXPECT_EQ (email.trim(), "mailto:" + juce::String (BRIMLOW_MAINTAINER).fromFirstOccurrenceOf ("<", false, false)
                                                  .upToFirstOccurrenceOf (">", false, false))
            << r.output;
    }

    home.deleteRecursively();
    root.deleteRecursively();
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers with these macros, Clang through __has_feature. That query sits in
// an #if of its own because a preprocessor that lacks it could not parse the call, even behind a
// defined() on the same line.
constexpr bool builtWithASanitizer = true;
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool builtWithASanitizer = true;
 #else
constexpr bool builtWithASanitizer = false;
 #endif
#else
constexpr bool builtWithASanitizer = false;
#endif

TEST (Package, LintianFindsNoError)
{
    REQUIRE_PACKAGE();
    if (! onPath ("lintian"))
        GTEST_SKIP() << "lintian not found (scripts/install-deps.sh installs it)";
    if (builtWithASanitizer)
        GTEST_SKIP() << "a sanitizer build's binaries carry the sanitizer runtime's RUNPATH by design; "
                        "lintian judges the packages of plain builds";
    // Only findings of error severity change the exit code; warnings merely appear in the output.
    const auto r = run ({ "lintian", "--fail-on", "error", deb.getFullPathName() }, 280000);
    EXPECT_EQ (r.exitCode, 0) << r.output;
}

// Works on the real system, so every reason to leave the machine alone is checked before the
// install. From then on a guard object removes the package on whichever way the test is left.
TEST (PackageRoundTrip, InstallsWithDpkgAndRemovesWithoutATrace)
{
    REQUIRE_PACKAGE();
    if (geteuid() != 0)
        GTEST_SKIP() << "dpkg -i needs root";
    // An install that was there before must end the test here, as the purge at the end would
    // remove it.
    if (run ({ "dpkg-query", "--status", packageName }).exitCode == 0)
        GTEST_SKIP() << packageName << " is installed on this machine: left alone";
    // Bundles copied in by hand are unknown to dpkg's database. Installing would overwrite them
    // and purging would then delete them.
    for (const auto& bundle : { "/" + vst3Path, "/" + lv2Path })
        if (juce::File (bundle).exists())
            GTEST_SKIP() << bundle << " exists already (an install without the package): left alone";

    const auto paths = fileList (deb);
    auto r = run ({ "dpkg", "--install", deb.getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    struct Purge
    {
        // A failed ASSERT returns from the test, and this destructor then still purges. After a
        // full run it is a second purge, whose result is ignored.
        ~Purge() { run ({ "dpkg", "--purge", packageName }); }
    } purgeWhateverHappens;

    for (const auto& p : paths)
        EXPECT_TRUE (juce::File ("/" + p).exists()) << p;
    // No LV2_PATH is passed this time, so the bundle has to turn up on the search path the test
    // was started with.
    if (onPath ("lv2ls"))
        EXPECT_TRUE (run ({ "lv2ls" }).output.contains (BRIMLOW_LV2_URI));

    const auto home = createUniqueTempFolder ("brimlow-dpkg-home");
    // The test runs as root; without these four folders the programs it starts would write into
    // root's own home.
    const juce::StringArray userEnvironment { "env", "HOME=" + home.getFullPathName(),
                                              "XDG_DATA_HOME=" + home.getFullPathName() + "/data",
                                              "XDG_CONFIG_HOME=" + home.getFullPathName() + "/config",
                                              "XDG_CACHE_HOME=" + home.getFullPathName() + "/cache" };
    auto asUser = [&userEnvironment] (const juce::StringArray& command)
    {
        // The command goes after the assignments. It may itself begin with NAME=value, as the
        // scanner's does, since env takes leading assignments until it meets a program name.
        auto line = userEnvironment;
        line.addArray (command);
        return line;
    };
    r = run (asUser ({ "/usr/bin/brimlow-render", "-o", home.getChildFile ("demo.wav").getFullPathName() }));
    EXPECT_EQ (r.exitCode, 0) << r.output;

    // Ardour's scanner loads the installed VST3 and indexes it in the user's cache, from which
    // Ardour lists it. A sanitizer build's module cannot load into a process without the
    // sanitizer's runtime.
    if (const auto scanner = ardourVst3Scanner(); builtWithASanitizer)
    {
        // A printed note and not GTEST_SKIP, which would return here and leave out the window and
        // removal checks below.
        std::cout << "a sanitizer build's plug-in does not load into Ardour's scanner: the Ardour scan is left out\n";
    }
    else if (scanner.existsAsFile())
    {
        // Lets the dynamic linker look for shared libraries in the scanner's own folder.
        r = run (asUser ({ "LD_LIBRARY_PATH=" + scanner.getParentDirectory().getFullPathName(),
                           scanner.getFullPathName(), "--verbose", "/" + vst3Path }));
        EXPECT_EQ (r.exitCode, 0) << r.output;
        EXPECT_TRUE (r.output.contains ("Found Plugin: The Brimlow")) << r.output;
    }
    else
    {
        std::cout << "ardour-vst3-scanner not found (no Ardour installed): the Ardour scan is left out\n";
    }

    // The desktop entry's command starts the app, whose window appears on the display.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty() && onPath ("xwininfo"))
    {
        const auto entry = juce::File ("/usr/share/applications/" + packageName + ".desktop").loadFileAsString();
        // Takes the text between "\nExec=" and the end of that line, so what gets started is what
        // a desktop would read from the installed entry.
        const auto exec = entry.fromFirstOccurrenceOf ("\nExec=", false, false).upToFirstOccurrenceOf ("\n", false, false);
        juce::ChildProcess app;
        // The 0 asks for no output streams: nobody reads from the app while the window is awaited,
        // and an unread pipe could fill and block it.
        ASSERT_TRUE (app.start (asUser (juce::StringArray::fromTokens (exec, false)), 0)) << exec;
        EXPECT_TRUE (windowAppears ("The Brimlow", 30000)) << "no window from " << exec;
        // The app would keep running by itself. It is ended and waited for before the purge takes
        // its files away.
        app.kill();
        app.waitForProcessToFinish (5000);
    }
    else
    {
        std::cout << "no X display or no xwininfo: starting the app from its desktop entry is left out\n";
    }

    // Purged explicitly, although the guard would do it too, so that the result can be checked and
    // the disk examined afterwards.
    r = run ({ "dpkg", "--purge", packageName });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    // Every file and folder of our own is gone; shared folders (usr/bin, usr/share/man/...) stay.
    for (const auto& p : paths)
        if (! juce::File ("/" + p).isDirectory())
            EXPECT_FALSE (juce::File ("/" + p).exists()) << p;
    // The loop above passes over any path that is still a folder, as shared ones may be. The
    // package's own four folders are therefore named here.
    for (const auto& folder : { "/" + vst3Path, "/" + lv2Path, "/usr/share/" + packageName, "/usr/share/doc/" + packageName })
        EXPECT_FALSE (juce::File (folder).exists()) << folder;
    // The user's own data, written by the plug-in while it ran, is the user's to keep.
    EXPECT_TRUE (home.getChildFile ("data/Velmora/Presets/The Brimlow/Factory").isDirectory());
    home.deleteRecursively();
}
} // namespace brimlow::test
