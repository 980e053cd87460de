// "Open presets folder" and web pages reach the desktop's opener as one argument, never through
// a shell; a missing opener is told to the user. A stub xdg-open on PATH records what it gets.

#include "EditorTestSupport.h"
#include "editor/DesktopOpener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace brimlow::test
{
namespace
{
// The children of this process that exist now (zombies included), from /proc.
int countChildren()
{
    int count = 0;
    const auto self = juce::String ((int) ::getpid());
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // pid (comm) state ppid ...: the command may hold spaces, so read after its last ")".
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        if (fields.size() > 1 && fields[1] == self)
            ++count;
    }
    return count;
}

// PATH leads to a stub opener (or to no opener at all) for the lifetime of the object;
// the working directory is a temporary folder, where a shell would have run any "$(touch ...)".
struct StubOpener
{
    explicit StubOpener (bool installed)
    {
        previousPath = std::getenv ("PATH");
        previousDirectory = juce::File::getCurrentWorkingDirectory();
        root = createUniqueTempFolder ("brimlow-opener");
        const auto bin = root.getChildFile ("bin");
        bin.createDirectory();
        record = root.getChildFile ("record.txt");

        if (installed)
        {
            const auto stub = bin.getChildFile ("xdg-open");
            stub.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.getFullPathName()
                                  + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                  false, false, "\n");
            stub.setExecutePermission (true);
        }

        // With the stub, the system's tools stay reachable (after it), so that a shell could run
        // "touch"; without it, PATH holds nothing that could open anything.
        const auto path = bin.getFullPathName() + (installed ? ":/usr/bin:/bin" : "");
        setenv ("PATH", path.toRawUTF8(), 1);
        root.setAsCurrentWorkingDirectory();
    }

    ~StubOpener()
    {
        setenv ("PATH", previousPath.toRawUTF8(), 1);
        previousDirectory.setAsCurrentWorkingDirectory();
        root.deleteRecursively();
    }

    // The arguments the stub received, one per line; empty when it did not run within 5 s.
    juce::String waitForRecord() const
    {
        for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
            juce::Thread::sleep (10);
        return record.loadFileAsString();
    }

    bool shellRan() const
    {
        return root.getChildFile ("PWNED").exists() || root.getChildFile ("bin/PWNED").exists();
    }

    juce::String previousPath;
    juce::File previousDirectory, root, record;
};

class DesktopOpener : public EditorTest
{
};
} // namespace

TEST_F (DesktopOpener, OpenPresetsFolderPassesAFolderNameWithShellSyntaxAsOneArgument)
{
    StubOpener opener (true);
    const auto folder = opener.root.getChildFile ("$(touch PWNED) `touch PWNED` \"; touch PWNED; \"");
    ASSERT_TRUE (folder.createDirectory());

    auto& e = openEditor();
    e.presetBar.presetMenu.setPresetsFolder (folder.getFullPathName() + "/");
    const auto children = countChildren();

    const auto menu = e.presetBar.presetMenu.createPopupMenu();
    bool found = false;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Open presets folder" && it.getItem().action != nullptr)
        {
            found = true;
            it.getItem().action();
        }
    ASSERT_TRUE (found);

    EXPECT_EQ (opener.waitForRecord(), folder.getFullPathName() + "\n");
    EXPECT_FALSE (opener.shellRan());
    EXPECT_EQ (countChildren(), children); // no child is left behind, not even a zombie
    EXPECT_TRUE (dialogs->errors.isEmpty()) << dialogs->errors.joinIntoString ("; ");
}

TEST_F (DesktopOpener, WebPagesGoToTheOpenerAsOneArgument)
{
    StubOpener opener (true);
    const auto children = countChildren();
    SystemBrowserLauncher browser;
    ASSERT_TRUE (browser.openWebPage ("https://velmora.audio/news?a=1&b=$(touch PWNED)`touch PWNED`"));
    EXPECT_EQ (opener.waitForRecord(), "https://velmora.audio/news?a=1&b=%24%28touch%20PWNED%29%60touch%20PWNED%60\n");
    EXPECT_FALSE (opener.shellRan());
    EXPECT_EQ (countChildren(), children);

    // The address checks stay: nothing else reaches the opener.
    EXPECT_FALSE (browser.openWebPage ("file:///etc/passwd"));
}

TEST_F (DesktopOpener, AMissingOpenerIsToldToTheUser)
{
    StubOpener opener (false);
    auto& e = openEditor();
    e.presetBar.presetMenu.setPresetsFolder (opener.root.getFullPathName());

    const auto menu = e.presetBar.presetMenu.createPopupMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Open presets folder" && it.getItem().action != nullptr)
            it.getItem().action();

    ASSERT_EQ (dialogs->errors.size(), 1);
    EXPECT_TRUE (dialogs->errors[0].startsWith ("Open presets folder|")) << dialogs->errors[0];
    EXPECT_TRUE (dialogs->errors[0].contains ("xdg-open")) << dialogs->errors[0];

    juce::StringArray reported;
    SystemBrowserLauncher browser ([&] (const juce::String& message) { reported.add (message); });
    EXPECT_FALSE (browser.openWebPage ("https://velmora.audio/"));
    ASSERT_EQ (reported.size(), 1);
    EXPECT_EQ (reported[0], describeOpenFailure (OpenResult::noOpener));
}
} // namespace brimlow::test
