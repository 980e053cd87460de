#pragma once

#include "editor/PresetMenu.h"
#include "windows/Dialogs.h"
#include "plugin/BrimlowProcessor.h"

#include <memory>

// The preset flows that the editor runs from its preset buttons, from the preset menu's choices
// and from its constructor. The editor owns one of these next to its PresetMenu; everything runs
// on the message thread.
namespace brimlow
{
class PresetFlows
{
public:
    // Works on the processor's preset bookkeeping and state document.
    PresetFlows (BrimlowProcessor& processor, PresetMenu& menu,
                 std::shared_ptr<Dialogs> dialogs = std::make_shared<NativeDialogs>());
    ~PresetFlows();

    // Editor start-up: scan, select the preset last loaded (or "00 - INIT", else position 1)
    // without reloading it, and show the modified mark.
    void showInitialPreset();

    // A preset chosen in the menu: it always loads, the one shown included (a changed preset is
    // reloaded). A file that fails to load changes nothing and is named to the user.
    void choosePreset (int position);

    // The Settings window saved another presets folder: the menu rescans it, and the shown preset
    // keeps its tick, and Revert and Delete their target, only where the new tree holds it.
    void presetsFolderChanged();

    // prevButton and nextButton: wrap from the first to the last and back; a file that fails to
    // load is stepped past (and named to the user), and the sound stays as it is.
    void selectPreviousPreset();
    void selectNextPreset();
    // The three flows below ask a dialog first and finish when it answers, if these flows and
    // the menu still exist by then.
    void saveUserPreset();        // saveButton: "Save Preset" chooser, write, rescan, select
    void deleteCurrentPreset();   // delButton: OK/Cancel box, delete, rescan, select the previous
    void revertCurrentPreset();   // resetButton: OK/Cancel box, reload the shown preset's file
    void markModified();          // the sound changed: presetModified and the "*" mark

    // Tells the user of a failure, through the flows' dialogs.
    void reportError (const juce::String& title, const juce::String& message) { dialogs->showMessage (title, message, true); }

    // Position of previous/next in a list of n presets from position i; -1: nothing.
    static int previousPosition (int i, int n);
    static int nextPosition (int i, int n);

    // The preset name the editor shows .
    juce::String shownPresetName;

    static constexpr const char* deleteTitle = "Delete preset";
    static constexpr const char* revertTitle = "Revert preset";
    static constexpr const char* loadTitle = "Load preset";

private:
    // Loads the preset at position; with step -1 or +1, steps on past files that fail to load,
    // up to the preset in use. Whatever failed is named in one message.
    void loadPresetAt (int position, int step);
    void writeUserPreset (const juce::File& chosen);
    void writePresetFile (const juce::File& file);

    template <typename Answer>
    auto whileAlive (Answer answer);

    BrimlowProcessor& processor;
    PresetSession& session; // processor.presets
    PresetMenu& menu;
    std::shared_ptr<Dialogs> dialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetFlows)
    JUCE_DECLARE_NON_COPYABLE (PresetFlows)
};
} // namespace brimlow
