#pragma once

#include "storage/PluginSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The content of the Settings window: folder rows, the two preference toggles, Save and Cancel.
namespace brimlow
{
class Dialogs;

// One folder row: caption, the folder in a read-only box, and "..." to choose another folder.
class FolderRow : public juce::Component,
                    private juce::Button::Listener
{
public:
    static constexpr int rowWidth = 400, rowHeight = 30;
    static constexpr const char* chooserTitle = "Select new path...";

    explicit FolderRow (Dialogs& dialogs);
    ~FolderRow() override;

    void setCaption (const juce::String& caption);
    // path := newPath, shown in the box (without a change notification).
    void setPath (const juce::String& newPath);

    void setDialogs (Dialogs& newDialogs) { dialogs = &newDialogs; }

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::String path; // ends in "/"
    juce::Label label;
    juce::TextEditor box;
    juce::TextButton browse { "..." };

private:
    void buttonClicked (juce::Button*) override;

    Dialogs* dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderRow)
};

class SettingsPanel : public juce::Component,
                    private juce::Button::Listener
{
public:
    static constexpr int guiWidth = 400, guiHeight = 300;
    static constexpr juce::uint32 backgroundColour = 0xff393a3c;
    static constexpr const char* messageTitle = JucePlugin_Name; // the product name
    static constexpr const char* restartMessage = "Please, restart your DAW to apply the new saved settings.";
    static constexpr const char* savedMessage = "The settings have been saved.";
    static constexpr const char* failedMessage =
        "The settings could not be saved: the settings folder is missing or cannot be written.\n"
        "Nothing has changed; your choices are still in the Settings window.";

    SettingsPanel (PluginSettings& settings, Dialogs& dialogs);
    ~SettingsPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Makes the rows and toggles whose show flag is set visible, and hides the others.
    void applyShowFlags();
    void setDialogs (Dialogs& newDialogs);

    // Called after a successful save that changed the presets folder (it applies at once).
    std::function<void (const juce::String& presetsPath)> onPresetsFolderChanged;

    PluginSettings* settings;

    juce::Label title;
    juce::Label note;
    FolderRow settingsRow, presetsRow, samplesRow, irRow;
    juce::TextButton save { "Save" };
    juce::TextButton cancel { "Cancel" };
    juce::ToggleButton legacyToggle { "Use Legacy Parameters" };
    juce::ToggleButton newsToggle { "Disable Newsfeed" };

    bool showSettingsPath = false;
    bool showPresetsPath = true;
    bool showSamplesPath = false;
    bool showIRPath = false;
    bool showLegacyParameters = false;
    bool showNewsToggle = true; // off in a build without a news service

private:
    void buttonClicked (juce::Button*) override;
    void saveAndClose();
    void hideWindow();
    void showSavedValues(); // the rows and toggles as the settings record holds them

    Dialogs* dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
// A folder as a settings row stores it: the full path with exactly one trailing "/". Empty when
// the path is not acceptable: relative, missing, not a folder, or the file-system root (a
// presets folder of "/" would make the preset menu scan the whole disk).
juce::String folderSettingFromChosenPath (const juce::String& chosenPath);
} // namespace brimlow
