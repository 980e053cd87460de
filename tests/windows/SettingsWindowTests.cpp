// The Settings window on a real desktop (run under Xvfb): made on the first open, on top, centred
// on the editor every time it opens, hidden by its close button, gone with its holder; and the
// native folder chooser, driven through a stand-in for the external chooser program.
#include "WindowsTestSupport.h"

#include "windows/SettingsWindow.h"

namespace brimlow::test
{


namespace
{
// The plug-in editor as a host shows it: a window on the desktop that the window manager does not
// place (a host embeds it in a window of its own).
struct EditorStandIn : juce::Component
{
    EditorStandIn() : juce::Component ("Editor")
    {
        setSize (700, 600);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setTopLeftPosition (40, 30);
        setVisible (true);
    }
    ~EditorStandIn() override { removeFromDesktop(); }
};

// Runs the message loop until the condition holds or the time is up.
bool pumpUntil (std::function<bool()> condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessages (20);
    }
    return true;
}

juce::Point<int> screenCentre (const juce::Component& c)
{
    return c.getScreenBounds().getCentre();
}

// Without a window manager, the first desktop window would end the process with an X error.
#define SKIP_WITHOUT_WINDOW_MANAGER()                                                   \
    if (std::getenv ("BRIMLOW_WINDOW_MANAGER") == nullptr)                              \
        GTEST_SKIP() << "run through tests/widgets/with-window-manager.sh (ctest does)";
} // namespace

TEST (SettingsWindow, OpensOnTopCentredOnTheEditorAndClosesWithIt)
{
    SKIP_WITHOUT_WINDOW_MANAGER();
    ScopedDataHome home;
    brimlow::PluginSettings settings;
    EditorStandIn editor;
    const auto desktopWindows = juce::Desktop::getInstance().getNumComponents();

    auto holder = std::make_unique<SettingsWindow> (editor, settings);
    holder->setDialogs (std::make_unique<ScriptedDialogs>());
    EXPECT_EQ (holder->getWindow(), nullptr); // nothing on the desktop until it is asked for
    EXPECT_FALSE (holder->isOpen());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows);

    // Where the window is asked to go; a window manager may then place it as it likes
    // (matchbox, used under Xvfb, makes application windows fill the screen).
    holder->open();
    auto* window = holder->getWindow();
    ASSERT_NE (window, nullptr);
    auto* content = holder->getContent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getBounds().withZeroOrigin(), juce::Rectangle<int> (400, 300));
    EXPECT_LE ((screenCentre (*window) - screenCentre (editor)).getDistanceFromOrigin(), 2)
        << window->getScreenBounds().toString() << " around " << editor.getScreenBounds().toString();
    pumpMessages (100);

    EXPECT_TRUE (holder->isOpen());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_EQ (window->getName(), "Settings");
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff808080));
    const auto style = window->getDesktopWindowStyleFlags();
    EXPECT_NE (style & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ (style & (juce::ComponentPeer::windowHasMinimiseButton | juce::ComponentPeer::windowHasMaximiseButton), 0);
    EXPECT_EQ (window->getContentComponent(), content);

    // The title bar's close button hides it; a change made meanwhile is kept but not saved.
    content->presetsRow.setPath ("/somewhere/else/");
    window->closeButtonPressed();
    EXPECT_FALSE (holder->isOpen());
    EXPECT_TRUE (settings.presetsPath != "/somewhere/else/");
    EXPECT_FALSE (home.settingsFolder().getChildFile ("The Brimlow.aus").exists());

    // Moved editor: the next open comes back to its centre, with the same window and content.
    editor.setTopLeftPosition (300, 200);
    holder->open();
    EXPECT_LE ((screenCentre (*window) - screenCentre (editor)).getDistanceFromOrigin(), 2)
        << window->getScreenBounds().toString() << " around " << editor.getScreenBounds().toString();
    pumpMessages (100);
    EXPECT_EQ (holder->getWindow(), window);
    EXPECT_EQ (holder->getContent(), content);
    EXPECT_TRUE (holder->isOpen());
    EXPECT_EQ (content->presetsRow.box.getText(), "/somewhere/else/");

    // Opened twice in a row: still one window.
    holder->open();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows + 1);

    holder.reset();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows);
}

// The external chooser program JUCE runs on Linux, replaced by a script on PATH that records its
// arguments and working directory and answers with a fixed folder.
TEST (SettingsWindow, NativeChooserStoresTheFolderAndRestoresTheWorkingDirectory)
{
    SKIP_WITHOUT_WINDOW_MANAGER();
    TempFolder temp;
    const auto bin = temp.folder ("bin");
    const auto chosen = temp.folder ("Chosen Presets");
    const auto log = temp.root.getChildFile ("chooser.log");
    const auto script = bin.getChildFile ("zenity");
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\n"
                                         "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" + log.getFullPathName() + "'\n"
                                         "echo '" + chosen.getFullPathName() + "'\n",
                                         false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);
    if (! juce::FileChooser::isPlatformDialogAvailable())
    {
        setenv ("PATH", path.toRawUTF8(), 1);
        GTEST_SKIP() << "JUCE decided on its own chooser before this test";
    }

    const auto workingDirectory = temp.folder ("cwd");
    ASSERT_TRUE (workingDirectory.setAsCurrentWorkingDirectory());

    ScopedDataHome home;
    brimlow::PluginSettings settings;
    EditorStandIn editor;
    SettingsWindow holder (editor, settings);
    holder.open();
    auto& row = holder.getContent()->presetsRow;

    click (row.browse);
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingDirectory);
    const bool answered = pumpUntil ([&] { return row.path == chosen.getFullPathName() + "/"; });
    setenv ("PATH", path.toRawUTF8(), 1);

    EXPECT_TRUE (answered) << row.path;
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingDirectory);

    const auto lines = juce::StringArray::fromLines (log.loadFileAsString().trim());
    ASSERT_GE (lines.size(), 2) << log.loadFileAsString();
    EXPECT_EQ (juce::File (lines[0]), juce::File::getSpecialLocation (juce::File::userHomeDirectory)); // starts at home
    EXPECT_TRUE (lines.contains ("--directory"));
    EXPECT_TRUE (lines.contains ("--title=Select new path..."));
    EXPECT_FALSE (lines.contains ("--save"));

    holder.close();
    temp.root.getParentDirectory().setAsCurrentWorkingDirectory();
}

} // namespace brimlow::test
