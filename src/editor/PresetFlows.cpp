#include "editor/PresetFlows.h"

#include "storage/PresetFiles.h"
#include "state/StateDocumentNames.h"
#include "storage/StorageFiles.h"

namespace brimlow
{
PresetFlows::PresetFlows (BrimlowProcessor& p, PresetMenu& m, std::unique_ptr<PresetDialogs> d)
    : processor (p), session (p.presets), menu (m), dialogs (std::move (d))
{
    jassert (dialogs != nullptr);
}

int PresetFlows::previousPosition (int i, int n)
{
    if (n < i)
        return 0;
    return (i <= 0 ? n : i) - 1;
}

int PresetFlows::nextPosition (int i, int n)
{
    if (i + 1 >= n)
        return 0;
    return i < -1 ? n - 1 : i + 1;
}

void PresetFlows::showInitialPreset()
{
    menu.notice = session.factoryBankNotice;
    menu.setPresetsFolder (session.pluginSettings.presetsPath);
    menu.selectPosition (0);

    const auto name = (session.storedPresetIndex == 0 && session.presetName.isEmpty())
                          ? juce::String (startupPresetName)
                          : session.presetName;
    shownPresetName = name;

    auto index = menu.presetNames.indexOf (name); // exact comparison, first match
    if (index < 0)
        index = 1;
    session.storedPresetIndex = index;

    // currentIndex now equals storedPresetIndex: the change notification reloads nothing.
    menu.selectPosition (index);
    menu.setPresetModified (session.presetModified);
}

void PresetFlows::presetMenuChanged()
{
    if (menu.currentIndex == session.storedPresetIndex)
        return;

    const auto file = pathToFile (menu.getPresetPath (menu.currentIndex));
    if (! processor.loadPresetFile (file))
    {
        // Gone or not a preset: the preset in use stays, shown as it was.
        menu.selectPosition (session.storedPresetIndex);
        menu.setPresetModified (session.presetModified);
        return;
    }

    session.currentPresetFile = file;
    shownPresetName = session.presetName;
    session.storedPresetIndex = menu.currentIndex;
    session.presetModified = false;
}

void PresetFlows::selectPreviousPreset()
{
    const auto h = previousPosition (menu.currentIndex, menu.getNumPresets());
    if (h >= 0)
        menu.selectPosition (h); // the change handler loads it
}

void PresetFlows::selectNextPreset()
{
    const auto h = nextPosition (menu.currentIndex, menu.getNumPresets());
    if (h >= 0)
        menu.selectPosition (h);
}

// The dialogs answer later; by then the window that asked may have closed and taken the menu
// and these flows with it.
template <typename Answer>
auto PresetFlows::whileAlive (Answer answer)
{
    return [weakThis = juce::WeakReference<PresetFlows> (this),
            menuAlive = juce::Component::SafePointer<PresetMenu> (&menu),
            answer = std::move (answer)] (auto&&... args)
    {
        if (weakThis != nullptr && menuAlive != nullptr)
            answer (std::forward<decltype (args)> (args)...);
    };
}

void PresetFlows::saveUserPreset()
{
    // The chooser opens in the User folder: a factory preset is proposed as a copy there.
    auto start = session.currentPresetFile;
    if (session.pluginSettings.isFactoryPreset (start))
        start = pathToFile (session.pluginSettings.getUserPresetsFolder()).getChildFile (start.getFileName());

    dialogs->chooseFileToSave ("Save Preset", start, presetFilePattern,
                               whileAlive ([this] (const juce::File& file) { writeUserPreset (file); }));
}

void PresetFlows::writeUserPreset (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;

    auto file = chosen;
    // Not every chooser adds the extension; a preset without it would not be listed.
    if (! file.hasFileExtension (".aup"))
        file = file.getSiblingFile (file.getFileName() + ".aup");

    const auto name = file.getFileNameWithoutExtension();

    // Factory presets are read-only: offered as a copy in the User folder instead.
    if (session.pluginSettings.isFactoryPreset (file))
    {
        const auto copy = pathToFile (session.pluginSettings.getUserPresetsFolder()).getChildFile (file.getFileName());
        dialogs->confirmOkCancel ("Save Preset", "\"" + name + "\" is a factory preset and cannot be overwritten. "
                                                 "Save a copy in User instead?",
                                  whileAlive ([this, copy] (bool ok)
                                  {
                                      if (ok && ! session.pluginSettings.isFactoryPreset (copy))
                                          writeUserPreset (copy);
                                  }));
        return;
    }

    const juce::String previousName = session.presetName;
    session.presetName = name;

    juce::XmlElement element (stateDocument::tag);
    session.writingUserPreset = true;
    processor.writeStateXml (element);
    session.writingUserPreset = false;

    if (! writeXmlFileSafely (element, file))
    {
        // Nothing was saved: the preset in use keeps its name and its modified mark.
        session.presetName = previousName;
        dialogs->showError ("Save Preset", "The preset \"" + name + "\" could not be saved to "
                                               + file.getParentDirectory().getFullPathName() + ".");
        return;
    }

    session.currentPresetFile = file;
    session.presetModified = false;
    menu.setPresetsFolder (session.pluginSettings.presetsPath);

    // The saved file itself, not the first preset that happens to share its name.
    auto index = menu.presetPaths.indexOf (file.getFullPathName());
    if (index < 0)
        index = 1;

    // The change handler loads it when the position differs from storedPresetIndex.
    menu.selectPosition (index);
}

void PresetFlows::deleteCurrentPreset()
{
    const auto file = pathToFile (menu.getPresetPath (menu.currentIndex));
    if (! file.existsAsFile())
        return; // already gone: nothing to delete, nothing changes

    if (session.pluginSettings.isFactoryPreset (file))
    {
        dialogs->showError (deleteTitle, "\"" + file.getFileNameWithoutExtension()
                                             + "\" is a factory preset and cannot be deleted.");
        return;
    }

    const auto message = "Do you want to permanently delete " + file.getFileNameWithoutExtension() + "?";

    dialogs->confirmOkCancel (deleteTitle, message, whileAlive ([this, file] (bool ok)
    {
        if (! ok || ! file.deleteFile())
            return;

        menu.setPresetsFolder (session.pluginSettings.presetsPath);

        const auto h = previousPosition (menu.currentIndex, menu.getNumPresets());
        if (h >= 0)
            menu.selectPosition (h);
    }));
}

void PresetFlows::revertCurrentPreset()
{
    const auto message = "Do you want to discard your changes and reload the preset "
                         + menu.getPresetName (menu.currentIndex) + "?";

    dialogs->confirmOkCancel (revertTitle, message, whileAlive ([this] (bool ok)
    {
        if (! ok)
            return;

        if (! processor.loadPresetFile (pathToFile (menu.getPresetPath (menu.currentIndex))))
            return; // gone or not a preset: the changes stay, and so does the mark

        session.presetModified = false;
        menu.setPresetModified (false);
    }));
}

void PresetFlows::markModified()
{
    session.presetModified = true;
    menu.setPresetModified (true);
}
} // namespace brimlow
