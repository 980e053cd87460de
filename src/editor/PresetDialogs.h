#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The dialogs of the preset flows, behind a seam so that tests can answer them. Both are
// asynchronous: the answer arrives later on the message thread, possibly after the window that
// asked has closed, so the caller guards whatever its callback touches.
namespace brimlow
{
class PresetDialogs
{
public:
    virtual ~PresetDialogs() = default;

    // A save-file chooser (native where the system has one, JUCE flags saveMode | canSelectFiles
    // | warnAboutOverwriting). Answers the chosen file, or File() on Cancel.
    virtual void chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                                   const juce::String& filePatterns,
                                   std::function<void (const juce::File&)> onChosen) = 0;

    // A message box with the buttons "OK" and "Cancel"; answers true for OK.
    virtual void confirmOkCancel (const juce::String& title, const juce::String& message,
                                  std::function<void (bool)> onAnswer) = 0;

    // A message box with an "OK" button that reports a failure; nothing waits for it. Shows nothing
    // unless a subclass says how.
    virtual void showError (const juce::String& title, const juce::String& message) { juce::ignoreUnused (title, message); }
};

// JUCE's own dialogs in their asynchronous forms. Destroying this object while its chooser is
// open closes the chooser without an answer.
class NativePresetDialogs : public PresetDialogs
{
public:
    void chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                           const juce::String& filePatterns,
                           std::function<void (const juce::File&)> onChosen) override;
    void confirmOkCancel (const juce::String& title, const juce::String& message,
                          std::function<void (bool)> onAnswer) override;
    void showError (const juce::String& title, const juce::String& message) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace brimlow
