#include "editor/PresetFlows.h"

#include "storage/PluginSettings.h"
#include "storage/PresetFiles.h"
#include "state/StateDocumentNames.h"
#include "storage/StorageFiles.h"

namespace brimlow
{
PresetFlows::PresetFlows (BrimlowProcessor& p, PresetMenu& m, std::shared_ptr<Dialogs> d)
    : processor (p), session (p.presets), menu (m), dialogs (std::move (d))
{
    jassert (dialogs != nullptr);
    menu.onChoice = [this] (int position) { choosePreset (position); };
}

PresetFlows::~PresetFlows()
{
    menu.onChoice = nullptr;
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

    // Shown, not loaded: the processor holds it already (or, without it, its defaults).
    menu.selectPosition (index);
    menu.setPresetModified (session.presetModified);
}

void PresetFlows::choosePreset (int position)
{
    loadPresetAt (position, 0);
}

void PresetFlows::loadPresetAt (int position, int step)
{
    const auto n = menu.getNumPresets();
    juce::StringArray failed;
    bool loaded = false;

    for (int tries = 0; tries < juce::jmax (1, n) && position >= 0; ++tries)
    {
        // Stepping has come round to the preset in use: it stays as it is, changes and all.
        if (tries > 0 && position == session.storedPresetIndex)
            break;

        const auto path = menu.getPresetPath (position);
        const auto file = pathToFile (path);
        if (processor.loadPresetFile (file))
        {
            session.currentPresetFile = file;
            session.storedPresetIndex = position;
            session.presetModified = false;
            shownPresetName = session.presetName;
            menu.selectPosition (position);
            menu.setPresetModified (false);
            loaded = true;
            break;
        }

        failed.add (path.isNotEmpty() ? path : menu.getPresetName (position));
        if (step == 0)
            break;
        position = step < 0 ? previousPosition (position, n) : nextPosition (position, n);
    }

    if (! loaded)
    {
        // The preset in use stays, shown as it was.
        menu.selectPosition (session.storedPresetIndex);
        menu.setPresetModified (session.presetModified);
    }

    if (! failed.isEmpty())
        dialogs->showMessage (loadTitle,
                              (failed.size() == 1 ? "This preset file could not be loaded"
                                                  : "These preset files could not be loaded")
                                  + juce::String (" (missing, unreadable or not a preset of ")
                                  + PluginSettings::pluginName + "):\n" + failed.joinIntoString ("\n"),
                              true);
}

void PresetFlows::selectPreviousPreset()
{
    const auto h = previousPosition (menu.currentIndex, menu.getNumPresets());
    if (h >= 0)
        loadPresetAt (h, -1);
}

void PresetFlows::selectNextPreset()
{
    const auto h = nextPosition (menu.currentIndex, menu.getNumPresets());
    if (h >= 0)
        loadPresetAt (h, +1);
}

void PresetFlows::presetsFolderChanged()
{
    const auto shownPath = menu.getPresetPath (menu.currentIndex);
    const bool shownIsLoaded = menu.currentIndex == session.storedPresetIndex;

    menu.setPresetsFolder (session.pluginSettings.presetsPath);

    const auto index = shownPath.isEmpty() ? -1 : menu.presetPaths.indexOf (shownPath);
    menu.nameOutsideList = shownPresetName;
    menu.currentIndex = index;
    if (shownIsLoaded)
        session.storedPresetIndex = index;
    menu.setPresetModified (session.presetModified);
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

    // Not every chooser adds the extension; a preset without it would not be listed. The
    // chooser's overwrite question was about the name as typed, so the real target is asked
    // about here, whichever chooser answered.
    if (chosen.hasFileExtension (presetFileExtension))
    {
        writePresetFile (chosen);
        return;
    }

    const auto file = chosen.getSiblingFile (chosen.getFileName() + presetFileExtension);
    if (! file.exists())
    {
        writePresetFile (file);
        return;
    }

    dialogs->confirmOkCancel ("Save Preset", file.getFileName() + " already exists in "
                                                 + file.getParentDirectory().getFullPathName()
                                                 + ". Do you want to replace it?",
                              whileAlive ([this, file] (bool ok)
                              {
                                  if (ok)
                                      writePresetFile (file);
                              }));
}

void PresetFlows::writePresetFile (const juce::File& file)
{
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
        dialogs->showMessage ("Save Preset", "The preset \"" + name + "\" could not be saved to "
                                                 + file.getParentDirectory().getFullPathName() + ".", true);
        return;
    }

    session.currentPresetFile = file;
    session.presetModified = false;
    shownPresetName = name;
    menu.setPresetsFolder (session.pluginSettings.presetsPath);

    // The saved file itself, not the first preset that happens to share its name, loaded back.
    if (const auto index = menu.presetPaths.indexOf (file.getFullPathName()); index >= 0)
    {
        loadPresetAt (index, 0);
        return;
    }

    // Saved outside the presets tree: the sound stays, shown under its new name, nothing ticked.
    menu.nameOutsideList = name;
    session.storedPresetIndex = -1;
    menu.selectPosition (-1);
}

void PresetFlows::deleteCurrentPreset()
{
    const auto file = pathToFile (menu.getPresetPath (menu.currentIndex));
    if (! file.existsAsFile())
        return; // already gone: nothing to delete, nothing changes

    if (session.pluginSettings.isFactoryPreset (file))
    {
        dialogs->showMessage (deleteTitle, "\"" + file.getFileNameWithoutExtension()
                                               + "\" is a factory preset and cannot be deleted.", true);
        return;
    }

    const auto message = "Do you want to permanently delete " + file.getFileNameWithoutExtension() + "?";

    dialogs->confirmOkCancel (deleteTitle, message, whileAlive ([this, file] (bool ok)
    {
        if (! ok || ! file.deleteFile())
            return;

        // The preset in use is gone from the list; what the rescan puts at its place is another.
        menu.nameOutsideList = shownPresetName;
        session.storedPresetIndex = -1;
        menu.setPresetsFolder (session.pluginSettings.presetsPath);

        const auto h = previousPosition (menu.currentIndex, menu.getNumPresets());
        if (h >= 0)
            loadPresetAt (h, -1);
    }));
}

void PresetFlows::revertCurrentPreset()
{
    // Nothing listed to go back to (the preset in use is not in the tree).
    if (menu.getPresetPath (menu.currentIndex).isEmpty())
        return;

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
