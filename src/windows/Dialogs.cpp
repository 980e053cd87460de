/*
 * Implements the dialog seam twice: a base whose calls do nothing and a version that opens JUCE's
 * native dialogs. In the native version a call launches the dialog and returns, and the caller's
 * function, moved into a lambda, runs when the user answers. Both file dialogs share one chooser
 * member, so one of them can be open at a time.
 */
#include "windows/Dialogs.h"

namespace brimlow
{
// The callback is dropped uncalled, so a caller must not count on an answer from this base.
void Dialogs::chooseFileToSave (const juce::String&, const juce::File&, const juce::String&,
                                std::function<void (const juce::File&)>)
{
}

void Dialogs::chooseFolder (const juce::String&, const juce::File&, std::function<void (const juce::String&)>)
{
}

void Dialogs::confirmOkCancel (const juce::String&, const juce::String&, std::function<void (bool)>)
{
}

void Dialogs::showMessage (const juce::String&, const juce::String&, bool)
{
}

//==============================================================================
void NativeDialogs::chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                                      const juce::String& filePatterns, std::function<void (const juce::File&)> onChosen)
{
    // The chooser has to outlive this call, hence the member. Assigning a new one destroys the
    // previous chooser, which closes it unanswered.
    chooser = std::make_unique<juce::FileChooser> (title, startLocation, filePatterns, true);

    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;
    // A cancel is passed on too, as an empty File, so onChosen must be callable and must test for
    // it.
    chooser->launchAsync (flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& fc) { onChosen (fc.getResult()); });
}

void NativeDialogs::chooseFolder (const juce::String& title, const juce::File& startFolder,
                                  std::function<void (const juce::String&)> onChosen)
{
    // JUCE's external chooser on Linux moves the process's working directory to the start
    // folder; the host must not see that.
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();

    chooser = std::make_unique<juce::FileChooser> (title, startFolder, juce::String(), true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [workingDirectory, onChosen = std::move (onChosen)] (const juce::FileChooser& fc)
                          {
                              // Restored before onChosen runs, so the callback already sees the
                              // directory that was current at launch.
                              workingDirectory.setAsCurrentWorkingDirectory();

                              const auto result = fc.getResult();
                              // Cancel yields an empty File and ends here without a call, unlike
                              // in chooseFileToSave().
                              if (result != juce::File() && onChosen != nullptr)
                                  onChosen (result.getFullPathName());
                          });

    // Restored here as well as in the callback, because the host runs on while the chooser is
    // open.
    workingDirectory.setAsCurrentWorkingDirectory();
}

void NativeDialogs::confirmOkCancel (const juce::String& title, const juce::String& message,
                                     std::function<void (bool)> onAnswer)
{
    // JUCE reports 1 for OK and 0 for Cancel, so the test against 0 turns the result into the
    // bool. The callback object made by create() is handed over to JUCE, which deletes it.
    juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message, nullptr,
                                             juce::ModalCallbackFunction::create (
                                                 [onAnswer = std::move (onAnswer)] (int result) { onAnswer (result != 0); }));
}

void NativeDialogs::showMessage (const juce::String& title, const juce::String& message, bool isWarning)
{
    juce::NativeMessageBox::showMessageBoxAsync (isWarning ? juce::MessageBoxIconType::WarningIcon
                                                           : juce::MessageBoxIconType::InfoIcon,
                                                 title, message);
}
} // namespace brimlow
