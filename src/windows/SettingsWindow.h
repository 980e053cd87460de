#pragma once

#include "windows/Dialogs.h"
#include "windows/SettingsPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The Settings window: a desktop window with a native title bar that edits the settings record.
namespace brimlow
{
// The window itself: "Settings", grey, close button only. Closing it only hides it; nothing is saved.
class SettingsDocumentWindow : public juce::DocumentWindow
{
public:
    static constexpr juce::uint32 backgroundColour = 0xff808080;

    SettingsDocumentWindow();
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsDocumentWindow)
};

// What the editor holds. The window and its content are made on the first open (never while the
// editor is being built), then hidden and shown again, and destroyed with this holder.
class SettingsWindow : public juce::Component
{
public:
    SettingsWindow (juce::Component& editor, PluginSettings& settings);
    ~SettingsWindow() override;

    // Always on top, centred on the editor (again on every open), visible.
    void open();
    // Hides the window, as its close button does.
    void close();
    bool isOpen() const;

    // The folder chooser and message boxes (JUCE's native ones unless replaced), shared with
    // whoever else asks through the same seam.
    void setDialogs (std::shared_ptr<Dialogs> newDialogs);

    // Whether the window offers "Disable Newsfeed" (only when the build has a news service).
    bool newsAvailable = true;

    // Called after a successful save that changed the presets folder; the editor points its
    // preset menu at the new folder.
    std::function<void (const juce::String& presetsPath)> onPresetsFolderChanged;

    // The window's content, made on first use (by open() or here) with the show flags applied;
    // it can be driven without a window.
    SettingsPanel& getPanel();

    // Both nullptr until first made.
    SettingsDocumentWindow* getWindow() const noexcept { return window.get(); }
    SettingsPanel* getContent() const noexcept { return content.get(); }

private:
    juce::Component& editor;
    PluginSettings& settings;
    std::shared_ptr<Dialogs> dialogs;
    std::unique_ptr<SettingsPanel> content;               // declared before the window that shows it
    std::unique_ptr<SettingsDocumentWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsWindow)
};
} // namespace brimlow
