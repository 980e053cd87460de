/*
 * Runs each dialog as a blocking JUCE call where the build permits modal loops, and otherwise
 * answers at once as if the user had cancelled.
 */
#include "storage/PresetDialogs.h"

namespace velmora
{
juce::File NativePresetDialogs::chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                                                  const juce::String& filePatterns)
{
   #if JUCE_MODAL_LOOPS_PERMITTED
    juce::FileChooser chooser (title, startLocation, filePatterns, true);
    if (chooser.browseForFileToSave (true)) // saveMode | canSelectFiles | warnAboutOverwriting
        return chooser.getResult();
   #else
    juce::ignoreUnused (title, startLocation, filePatterns);
   #endif
    // Reached on Cancel and in builds without modal loops, so the caller gets File() for both.
    return {};
}

bool NativePresetDialogs::confirmOkCancel (const juce::String& title, const juce::String& message)
{
   #if JUCE_MODAL_LOOPS_PERMITTED
    return juce::NativeMessageBox::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message);
   #else
    juce::ignoreUnused (title, message);
    return false;
   #endif
}
} // namespace velmora
