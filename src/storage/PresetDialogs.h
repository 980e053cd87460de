#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The modal dialogs of the preset flows, behind a seam so that tests can answer them.
namespace velmora
{
class PresetDialogs
{
public:
    virtual ~PresetDialogs() = default;

    // A modal save-file chooser (native where the system has one, JUCE flags saveMode |
    // canSelectFiles | warnAboutOverwriting). Returns the chosen file, or File() on Cancel.
    virtual juce::File chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                                         const juce::String& filePatterns) = 0;

    // A modal message box with the buttons "OK" and "Cancel"; true for OK.
    virtual bool confirmOkCancel (const juce::String& title, const juce::String& message) = 0;
};

// JUCE's own dialogs, run as modal loops on the message thread (JUCE_MODAL_LOOPS_PERMITTED).
class NativePresetDialogs : public PresetDialogs
{
public:
    juce::File chooseFileToSave (const juce::String& title, const juce::File& startLocation,
                                 const juce::String& filePatterns) override;
    bool confirmOkCancel (const juce::String& title, const juce::String& message) override;
};
} // namespace velmora
