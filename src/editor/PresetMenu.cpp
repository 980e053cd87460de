#include "editor/PresetMenu.h"

#include "storage/FolderListing.h"
#include "storage/PresetFiles.h"
#include "storage/StorageFiles.h"

#include <algorithm>

namespace brimlow
{
namespace
{
// File::NaturalFileComparator (folders-first off) compares case-sensitively where file names
// are (Linux); the menu wants the full paths compared naturally ignoring case on every system.
struct NaturalPathComparator
{
    bool operator() (const juce::File& a, const juce::File& b) const
    {
        return a.getFullPathName().compareNatural (b.getFullPathName(), false) < 0;
    }
};
} // namespace

PresetMenu::PresetMenu() : juce::ComboBox ("presetMenu")
{
}

juce::String PresetMenu::getTooltip()
{
    // The tooltip of the combo box's text label (ComboBox::setTooltip gives it the same text).
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getTooltip();

    return juce::ComboBox::getTooltip();
}

void PresetMenu::setPresetsFolder (const juce::String& newFolder)
{
    folder = newFolder;
    itemCount = 0;
    presetPaths.clear();
    presetNames.clear();

    juce::PopupMenu thrownAway;
    buildPresetMenu (thrownAway, folder);
}

// One walk through the tree: its bounds, its root and the folders it is in (canonical paths).
struct PresetMenu::Walk
{
    FolderWalkLimits limits;
    std::string root;
    std::vector<std::string> ancestors;
};

void PresetMenu::buildPresetMenu (juce::PopupMenu& menu, const juce::String& folderToScan)
{
    // An empty presetsPath gives an empty menu; adding the "/" first would scan the root of the
    // file system.
    if (folderToScan.isEmpty())
        return;

    auto dirPath = folderToScan;
    if (! dirPath.endsWith ("/"))
        dirPath << "/";

    const auto dir = pathToFile (dirPath);
    if (! dir.isDirectory())
        return;

    Walk walk;
    walk.root = canonicalPath (dir);
    if (walk.root.empty())
        return;

    walk.ancestors.push_back (walk.root);
    scanFolder (menu, dir, 1, walk);
}

void PresetMenu::scanFolder (juce::PopupMenu& menu, const juce::File& dir, int depth, Walk& walk)
{
    auto children = listFolder (dir, walk.limits);
    std::stable_sort (children.begin(), children.end(),
                      [] (const FolderEntry& a, const FolderEntry& b) { return NaturalPathComparator() (a.file, b.file); });

    for (const auto& child : children)
    {
        if (child.isFolder)
        {
            // A folder the walk may not enter (too deep, or a link that leaves the tree or leads
            // back up) is listed, empty.
            juce::PopupMenu subMenu;
            if (mayEnterFolder (child, depth, walk.root, walk.ancestors))
            {
                walk.ancestors.push_back (canonicalPath (child.file));
                scanFolder (subMenu, child.file, depth + 1, walk);
                walk.ancestors.pop_back();
            }
            menu.addSubMenu (child.file.getFileName(), subMenu, true);
        }
        else if (child.file.hasFileExtension (presetFileExtension))
        {
            const auto isCurrent = itemCount == currentIndex;
            currentIsOnTopLevel = currentIsOnTopLevel || (isCurrent && depth == 1);
            menu.addItem (itemCount + 1, child.file.getFileNameWithoutExtension(), true, isCurrent);
            presetNames.set (itemCount, child.file.getFileNameWithoutExtension());
            presetPaths.set (itemCount, child.file.getFullPathName());
            ++itemCount;
        }
    }
}

void PresetMenu::setPresetModified (bool isModified)
{
    modified = isModified;

    const auto text = nameAt (currentIndex) + (modified ? "*" : "");
    if (text != getText())
        setText (text, juce::sendNotificationAsync);
}

juce::PopupMenu PresetMenu::createPopupMenu()
{
    juce::PopupMenu menu;
    itemCount = 0;
    currentIsOnTopLevel = false;
    presetPaths.clear();
    presetNames.clear();
    buildPresetMenu (menu, folder);

    menu.addSeparator();
    menu.addItem ("Open presets folder", [presetsFolder = folder, open = onOpenFolder]
    {
        if (auto dir = pathToFile (presetsFolder); dir.isDirectory() && open != nullptr)
            open (dir);
    });

    if (notice.isNotEmpty())
        menu.addItem (juce::PopupMenu::Item (notice).setEnabled (false));

    return menu;
}

void PresetMenu::showPopup()
{
    auto menu = createPopupMenu();
    menu.setLookAndFeel (&getLookAndFeel());

    // JUCE hands the menu's options down to its sub-menus, and a sub-menu holding the item that
    // must be visible scrolls it beside the row that opened it: a folder whose current preset is
    // its last row would open at its end. Only a current preset on the top level is scrolled to;
    // a sub-menu opens at its first rows.
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (this)
                       .withMinimumWidth (getWidth())
                       .withMaximumNumColumns (1)
                       .withStandardItemHeight (menuItemHeight);
    if (currentIsOnTopLevel)
        options = options.withItemThatMustBeVisible (currentIndex + 1);

    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<PresetMenu> (this)] (int result)
    {
        if (safeThis == nullptr)
            return;

        safeThis->hidePopup();
        safeThis->repaint();
        safeThis->handlePopupResult (result);
    });
}

void PresetMenu::handlePopupResult (int result)
{
    // 0: dismissed. "Open presets folder" carries an action and no result id (JUCE gives -1).
    if (result <= 0)
        return;

    if (onChoice != nullptr)
        onChoice (result - 1);
    else
        selectPosition (result - 1);
}

void PresetMenu::selectPosition (int position)
{
    currentIndex = position;
    setText (nameAt (position), juce::sendNotificationAsync);
}

juce::String PresetMenu::nameAt (int position) const
{
    return juce::isPositiveAndBelow (position, presetNames.size()) ? presetNames[position] : nameOutsideList;
}
} // namespace brimlow
