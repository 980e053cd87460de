#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The window's dialogs, behind one seam so that tests can answer them: the preset flows' file
// chooser and questions, the Settings window's folder chooser, and the messages of both. Every
// call is asynchronous: it returns at once and the answer arrives later on the message thread,
// possibly after the window that asked has closed, so the caller guards whatever its callback
// touches. This base shows nothing and answers nothing; a subclass says how.
namespace brimlow
{
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A save-file chooser (native where the system has one, JUCE flags saveMode | canSelectFiles
    // | warnAboutOverwriting). Answers the chosen file, or File() on Cancel.
    virtual void chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                                   const juce::String& filePatterns,
                                   std::function<void (const juce::File&)> onChosen);

    // Asks for a folder (directories only). onChosen gets the chosen path exactly as the chooser
    // gave it; it is not called when the user cancels.
    virtual void chooseFolder (const juce::String& title, const juce::File& startFolder,
                               std::function<void (const juce::String& chosenPath)> onChosen);

    // A message box with the buttons "OK" and "Cancel"; answers true for OK.
    virtual void confirmOkCancel (const juce::String& title, const juce::String& message,
                                  std::function<void (bool)> onAnswer);

    // A message box with a single "OK" button (a warning or a note); nothing waits for it.
    virtual void showMessage (const juce::String& title, const juce::String& message, bool isWarning);
};

// JUCE's own dialogs in their asynchronous forms. Destroying this object while its chooser is
// open closes the chooser without an answer.
class NativeDialogs : public Dialogs
{
public:
    void chooseFileToSave (const juce::String& title, const juce::File& startLocation, const juce::String& filePatterns,
                           std::function<void (const juce::File&)> onChosen) override;
    void chooseFolder (const juce::String& title, const juce::File& startFolder,
                       std::function<void (const juce::String& chosenPath)> onChosen) override;
    void confirmOkCancel (const juce::String& title, const juce::String& message,
                          std::function<void (bool)> onAnswer) override;
    void showMessage (const juce::String& title, const juce::String& message, bool isWarning) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace brimlow
