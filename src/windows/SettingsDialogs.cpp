/*
 * Opens the native folder chooser and message boxes, and turns a chosen path into the form in
 * which settings store it. The two steps are separate: the chooser hands over the raw path, and
 * the caller passes it through folderSettingFromChosenPath(), where an empty result means refusal.
 */
#include "windows/SettingsDialogs.h"

#include <filesystem>

namespace brimlow
{
void NativeSettingsDialogs::chooseFolder (const juce::String& title, const juce::File& startFolder,
                                          std::function<void (const juce::String&)> onChosen)
{
    // JUCE's external chooser on Linux moves the process's working directory to the start
    // folder; the host must not see that.
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();

    // Kept in a member because the chooser must live until the user answers; a second call
    // replaces it and so closes the first.
    chooser = std::make_unique<juce::FileChooser> (title, startFolder, juce::String(), true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [workingDirectory, onChosen = std::move (onChosen)] (const juce::FileChooser& fc)
                          {
                              workingDirectory.setAsCurrentWorkingDirectory();

                              const auto result = fc.getResult();
                              // An empty File means that the user cancelled; onChosen is then left
                              // uncalled.
                              if (result != juce::File() && onChosen != nullptr)
                                  onChosen (result.getFullPathName());
                          });

    workingDirectory.setAsCurrentWorkingDirectory();
}

void NativeSettingsDialogs::showMessage (const juce::String& title, const juce::String& message, bool isWarning)
{
    juce::NativeMessageBox::showMessageBoxAsync (isWarning ? juce::MessageBoxIconType::WarningIcon
                                                           : juce::MessageBoxIconType::InfoIcon,
                                                 title, message);
}

juce::String folderSettingFromChosenPath (const juce::String& chosenPath)
{
    // Tested before a File is made, because juce::File expects an absolute path.
    if (! juce::File::isAbsolutePath (chosenPath))
        return {};

    const juce::File folder (chosenPath);
    // The root is its own parent, which the second test uses to detect it.
    if (! folder.isDirectory() || folder.getParentDirectory() == folder)
        return {};

    // Also catches "/tmp/..", "/." and links that lead to the root.
    std::error_code error;
    // With an error code the comparison does not throw; if it fails it returns false and the
    // folder is accepted.
    if (std::filesystem::equivalent (std::filesystem::path (folder.getFullPathName().toStdString()),
                                     std::filesystem::path ("/"), error))
        return {};

    // Trimming first keeps the slash single whether or not the path ended in one: "/srv/presets"
    // becomes "/srv/presets/".
    return folder.getFullPathName().trimCharactersAtEnd ("/") + "/";
}
} // namespace brimlow
