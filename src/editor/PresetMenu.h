#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

// The preset selector. A combo box whose popup is built from the presets folder tree on
// every opening; its own item list stays empty, only its text shows the current preset.
namespace brimlow
{
class PresetMenu : public juce::ComboBox
{
public:
    PresetMenu();

    // The menu ignores all keys: arrow and return keys neither change nor open it.
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void showPopup() override;
    juce::String getTooltip() override;

    // folder := the argument, then a rescan into a menu that is thrown away.
    void setPresetsFolder (const juce::String& newFolder);

    // Adds the folder's presets and sub-menus to the menu and records them in the lists (recursive).
    void buildPresetMenu (juce::PopupMenu& menu, const juce::String& folderToScan);

    // Shows presetNames[currentIndex] (nameOutsideList when currentIndex is outside the list) with
    // "*" when modified (asynchronous change notification, only when the text differs).
    void setPresetModified (bool isModified);

    // What showPopup shows: a fresh scan, a separator, "Open presets folder" and the notice.
    juce::PopupMenu createPopupMenu();

    // The end of showPopup once the menu has closed: r > 0 chooses position r - 1 (onChoice).
    void handlePopupResult (int result);

    // Shows a position without loading anything: currentIndex := position and the text := its
    // name (nameOutsideList when outside the list), with an asynchronous change notification.
    void selectPosition (int position);

    juce::String getPresetName (int position) const { return presetNames[position]; }
    juce::String getPresetPath (int position) const { return presetPaths[position]; }
    int getNumPresets() const noexcept { return itemCount; }

    // A preset chosen in the popup, by position: whoever loads presets sets it (the preset flows).
    // Without it a choice is only shown.
    std::function<void (int position)> onChoice;

    // The name shown while the preset in use is not in the list (saved elsewhere, or its folder
    // was replaced); empty by default.
    juce::String nameOutsideList;

    // The action of "Open presets folder", with the menu's folder; nothing happens while empty.
    std::function<void (const juce::File& folder)> onOpenFolder;

    int currentIndex = 1;
    juce::String folder;
    int itemCount = 0;
    juce::StringArray presetPaths;
    juce::StringArray presetNames;
    bool modified = false;
    juce::String notice; // shown greyed out below "Open presets folder" when not empty
    int menuItemHeight = 20; // the popup's row height, set by the editor with its size

private:
    juce::String nameAt (int position) const;
    bool currentIsOnTopLevel = false; // the last scan met the current preset outside any folder

    struct Walk;
    void scanFolder (juce::PopupMenu& menu, const juce::File& dir, int depth, Walk& walk);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenu)
};
} // namespace brimlow
