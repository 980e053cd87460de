#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The folder chooser and the message boxes of the Settings window, behind a seam so that tests
// can answer them. Both are asynchronous: the calls return at once, and whoever passes a
// callback must make it safe against its own deletion (a SafePointer).
namespace brimlow
{
class SettingsDialogs
{
public:
    virtual ~SettingsDialogs() = default;

    // Asks for a folder (directories only). onChosen gets the chosen path exactly as the chooser
    // gave it; it is not called when the user cancels.
    virtual void chooseFolder (const juce::String& title, const juce::File& startFolder,
                               std::function<void (const juce::String& chosenPath)> onChosen) = 0;

    // A message box with a single "OK" button.
    virtual void showMessage (const juce::String& title, const juce::String& message, bool isWarning) = 0;
};

// JUCE's native folder chooser and message boxes, in their asynchronous forms.
class NativeSettingsDialogs : public SettingsDialogs
{
public:
    void chooseFolder (const juce::String& title, const juce::File& startFolder,
                       std::function<void (const juce::String& chosenPath)> onChosen) override;
    void showMessage (const juce::String& title, const juce::String& message, bool isWarning) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
};

// A folder as a settings row stores it: the full path with exactly one trailing "/". Empty when
// the path is not acceptable: relative, missing, not a folder, or the file-system root (a
// presets folder of "/" would make the preset menu scan the whole disk).
juce::String folderSettingFromChosenPath (const juce::String& chosenPath);
} // namespace brimlow
