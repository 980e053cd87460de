/*
 * Shows the preset flows' questions and errors through JUCE's asynchronous dialogs. Each call
 * returns at once, and an answer comes back through the caller's callback, which is moved into the
 * dialog's own.
 */
#include "editor/PresetDialogs.h"

namespace brimlow
{
void NativePresetDialogs::chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                                            const juce::String& filePatterns,
                                            std::function<void (const juce::File&)> onChosen)
{
    // The member keeps the chooser alive after this method returns. A second call replaces it,
    // which closes a chooser still open without an answer.
    chooser = std::make_unique<juce::FileChooser> (title, startLocation, filePatterns, true);

    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;
    // Captures the callback alone, not this. Cancel also calls it, with an empty File.
    chooser->launchAsync (flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& fc)
                          { onChosen (fc.getResult()); });
}

void NativePresetDialogs::confirmOkCancel (const juce::String& title, const juce::String& message,
                                           std::function<void (bool)> onAnswer)
{
    // JUCE takes ownership of the callback object and passes 1 for OK and 0 for Cancel. The box is
    // not tied to this object's lifetime, so its answer can arrive after this object is gone.
    juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message, nullptr,
                                             juce::ModalCallbackFunction::create (
                                                 [onAnswer = std::move (onAnswer)] (int result)
                                                 { onAnswer (result != 0); }));
}

void NativePresetDialogs::showError (const juce::String& title, const juce::String& message)
{
    juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}
} // namespace brimlow
