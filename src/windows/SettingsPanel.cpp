/*
 * Lets the user edit a working copy of the settings and commits it on Save. The rows and toggles
 * are that copy: showSavedValues() loads them from the shared record, a folder chooser changes a
 * row, and saveAndClose() writes them back to the record and to storage. Cancel reloads them from
 * the record. The panel uses the record and the dialogs through pointers it does not own, so both
 * must outlive it. Hiding the window leaves the panel alive for its next use.
 */
#include "windows/SettingsPanel.h"

#include "windows/Dialogs.h"

#include <filesystem>

#include "storage/StorageFiles.h"

namespace brimlow
{
namespace
{
const juce::Colour white { 0xffffffffu };
} // namespace

// The dialogs are kept as a plain pointer, so that setDialogs() can swap them later; the row never
// deletes them.
FolderRow::FolderRow (Dialogs& d) : dialogs (&d)
{
    label.setFont (juce::Font (15.0f, juce::Font::bold));
    label.setColour (juce::Label::textColourId, white);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    addAndMakeVisible (label);

    box.setMultiLine (false);
    // Typing is blocked because a folder has to pass folderSettingFromChosenPath(), which runs on
    // the chooser's answer only.
    box.setReadOnly (true);
    addAndMakeVisible (box);

    browse.addListener (this);
    addAndMakeVisible (browse);

    setSize (rowWidth, rowHeight);
}

FolderRow::~FolderRow()
{
    browse.removeListener (this);
}

void FolderRow::setCaption (const juce::String& caption)
{
    label.setText (caption, juce::dontSendNotification);
}

void FolderRow::setPath (const juce::String& newPath)
{
    // path is the value that Save reads; the box merely displays it. Set both together, or the
    // user would see one folder and save another.
    path = newPath;
    box.setText (path, false);
}

void FolderRow::paint (juce::Graphics& g)
{
    // Uses the panel's own background colour, so the rows do not stand out as separate blocks.
    g.fillAll (juce::Colour (SettingsPanel::backgroundColour));
}

void FolderRow::resized()
{
    label.setBounds (8, 8, 64, 24);
    box.setBounds (80, 8, 240, 24);
    browse.setBounds (336, 8, 31, 24);
}

void FolderRow::buttonClicked (juce::Button* button)
{
    // Only the browse button opens a chooser.
    if (button != &browse)
        return;

    // Starts in the row's folder (the home folder when that is gone). Nothing is written until "Save".
    const auto current = pathToFile (path);
    // The call may return before the user has answered, so the lambda holds a SafePointer instead
    // of a bare this.
    dialogs->chooseFolder (chooserTitle,
                           current.isDirectory() ? current : juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                           [row = juce::Component::SafePointer<FolderRow> (this)] (const juce::String& chosen)
                           {
                               // The pointer turns null when the row is deleted while the chooser
                               // is open; the answer is then dropped.
                               if (row == nullptr)
                                   return;

                               // Brings the path to its stored form: "/srv/presets" comes back as
                               // "/srv/presets/", and "/" comes back empty.
                               const auto folder = folderSettingFromChosenPath (chosen);
                               if (folder.isEmpty())
                                   return; // not a usable folder: the row keeps what it had

                               row->path = folder;
                               // The true requests a change notification, so a listener on the box
                               // would hear of a user's choice but not of a setPath() call.
                               row->box.setText (folder, true);
                           });
}

SettingsPanel::SettingsPanel (PluginSettings& record, Dialogs& d)
    : settings (&record), settingsRow (d), presetsRow (d), samplesRow (d), irRow (d), dialogs (&d)
{
    setLookAndFeel (nullptr);

    title.setText ("PATHS", juce::dontSendNotification);
    title.setFont (juce::Font (12.0f, juce::Font::bold));
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, white);
    addAndMakeVisible (title);

    note.setName ("noteLabel");
    note.setText ("(Please restart the plugin after saving)", juce::dontSendNotification);
    note.setFont (juce::Font (10.0f, juce::Font::italic));
    note.setJustificationType (juce::Justification::centred);
    note.setColour (juce::Label::textColourId, white);
    addAndMakeVisible (note);

    const std::pair<FolderRow*, const char*> rows[] = {
        { &settingsRow, "Settings:" }, { &presetsRow, "Presets:" }, { &samplesRow, "Samples:" }, { &irRow, "IR:" },
    };
    // The rows are added hidden; applyShowFlags() below decides which of them appear.
    for (const auto& [row, caption] : rows)
    {
        row->setCaption (caption);
        addChildComponent (*row);
    }

    // The controls start out equal to the record, so a Save without any edits writes back the same
    // values.
    showSavedValues();
    addChildComponent (legacyToggle);
    addChildComponent (newsToggle);

    save.setName ("saveButton");
    cancel.setName ("cancelButton");
    for (auto* button : { &save, &cancel })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    // Uses the flags' default values here. Code that changes a flag later must call
    // applyShowFlags() again for it to take effect.
    applyShowFlags();
    // Triggers resized(), so it follows the creation of the children.
    setSize (guiWidth, guiHeight);
}

SettingsPanel::~SettingsPanel()
{
    save.removeListener (this);
    cancel.removeListener (this);
}

void SettingsPanel::applyShowFlags()
{
    // Visibility is all that changes: a hidden row or toggle keeps its value and still takes part
    // in Save.
    settingsRow.setVisible (showSettingsPath);
    presetsRow.setVisible (showPresetsPath);
    samplesRow.setVisible (showSamplesPath);
    irRow.setVisible (showIRPath);
    legacyToggle.setVisible (showLegacyParameters);
    newsToggle.setVisible (showNewsToggle);
}

void SettingsPanel::setDialogs (Dialogs& newDialogs)
{
    // The panel and its four rows each hold their own pointer. A row left out here would go on
    // using the old dialogs, which the caller may be about to delete.
    dialogs = &newDialogs;
    for (auto* row : { &settingsRow, &presetsRow, &samplesRow, &irRow })
        row->setDialogs (newDialogs);
}

void SettingsPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void SettingsPanel::resized()
{
    const auto w = getWidth();
    title.setBounds (0, 10, w, 15);
    note.setBounds (0, 25, w, 15);

    // The tops are fixed per row, so a hidden row leaves a gap instead of moving the others up.
    // The two arrays must stay in the same order: index 1 puts the presets row at y = 80.
    const int rowTops[] = { 50, 80, 140, 170 };
    FolderRow* rows[] = { &settingsRow, &presetsRow, &samplesRow, &irRow };
    for (int i = 0; i < 4; ++i)
        rows[i]->setBounds (0, rowTops[i], rows[i]->getWidth(), rows[i]->getHeight());

    legacyToggle.setBounds (10, 190, 200, 20);
    newsToggle.setBounds (10, 220, 200, 20);
    save.setBounds (110, 260, 80, 24);
    // Placed relative to Save, which is 80 px wide: 110 + 90 = 200 leaves 10 px between the
    // buttons.
    cancel.setBounds (save.getX() + 90, 260, 80, 24);
}

void SettingsPanel::buttonClicked (juce::Button* button)
{
    if (button == &save)
        saveAndClose();
    else if (button == &cancel)
    {
        // Reloaded before hiding, because the same panel is shown again next time and would
        // otherwise still hold the dropped edits.
        showSavedValues(); // what the user set and did not save is dropped
        hideWindow();
    }
}

void SettingsPanel::showSavedValues()
{
    settingsRow.setPath (settings->settingsPath);
    presetsRow.setPath (settings->presetsPath);
    samplesRow.setPath (settings->samplesPath);
    irRow.setPath (settings->irFilesPath);
    // The toggles are set without notification, since this is a reload and not a click by the
    // user.
    legacyToggle.setToggleState (settings->usingLegacyParameters, juce::dontSendNotification);
    newsToggle.setToggleState (settings->newsfeedDisabled, juce::dontSendNotification);
}

void SettingsPanel::saveAndClose()
{
    // A full copy with two uses: it restores the record if saving fails, and it tells afterwards
    // which settings changed.
    const auto before = *settings;

    // All four rows are written back, hidden ones included. Those still hold what
    // showSavedValues() gave them, so settings the user cannot see are carried over.
    settings->settingsPath = settingsRow.path;
    settings->presetsPath = presetsRow.path;
    settings->samplesPath = samplesRow.path;
    settings->irFilesPath = irRow.path;
    settings->newsfeedDisabled = newsToggle.getToggleState();
    settings->usingLegacyParameters = legacyToggle.getToggleState();

    // saveSettings() takes the record itself, so the new values have to be in it before the call.
    if (! saveSettings (*settings))
    {
        // The record keeps mirroring the file; the window stays open with the user's choices.
        *settings = before;
        dialogs->showMessage (messageTitle, failedMessage, true);
        // Leaves before hideWindow() and the presets callback, so a failed save neither closes the
        // window nor announces a new folder.
        return;
    }

    hideWindow();

    // Only the presets folder applies at once (the preset menu rescans it); everything else is
    // read when the plug-in starts.
    const bool needsRestart = settings->settingsPath != before.settingsPath
                              || settings->samplesPath != before.samplesPath
                              || settings->irFilesPath != before.irFilesPath
                              || settings->newsfeedDisabled != before.newsfeedDisabled
                              || settings->usingLegacyParameters != before.usingLegacyParameters;
    // Kept apart from needsRestart: changing the presets folder alone does not ask for a restart.
    const bool presetsFolderChanged = settings->presetsPath != before.presetsPath;

    // With only the presets folder changed, the user reads savedMessage and the callback below
    // runs. With the newsfeed toggle changed as well, it is restartMessage and the callback still
    // runs. With nothing changed, it is savedMessage and no callback.
    dialogs->showMessage (messageTitle, needsRestart ? restartMessage : savedMessage, false);

    // Runs after the record and the stored settings both hold the new path, so a listener can read
    // either. An unset callback is skipped.
    if (presetsFolderChanged && onPresetsFolderChanged != nullptr)
        onPresetsFolderChanged (settings->presetsPath);
}

void SettingsPanel::hideWindow()
{
    // Looks up through the parents for the window, so the panel needs no pointer to it; without
    // such a parent nothing happens. The window is hidden and not deleted, which is why
    // saveAndClose() can go on using the panel's members afterwards.
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setVisible (false);
}
juce::String folderSettingFromChosenPath (const juce::String& chosenPath)
{
    // Has to come first, because juce::File expects an absolute path; an empty string is refused
    // here too.
    if (! juce::File::isAbsolutePath (chosenPath))
        return {};

    const juce::File folder (chosenPath);
    // isDirectory() is false for a missing path as well as for a plain file. The parent test
    // catches the root, whose parent is itself.
    if (! folder.isDirectory() || folder.getParentDirectory() == folder)
        return {};

    // Also catches "/tmp/..", "/." and links that lead to the root.
    std::error_code error;
    // Compares what the two paths lead to on disk and not their spelling. On an error it returns
    // false instead of throwing, so the folder then counts as not being the root.
    if (std::filesystem::equivalent (std::filesystem::path (folder.getFullPathName().toStdString()),
                                     std::filesystem::path ("/"), error))
        return {};

    // Existing slashes are trimmed before one is added, so "/srv/presets" and "/srv/presets/" are
    // stored alike. The comparison of old and new paths in saveAndClose() relies on one spelling
    // per folder.
    return folder.getFullPathName().trimCharactersAtEnd ("/") + "/";
}
} // namespace brimlow
