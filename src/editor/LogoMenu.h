// The logo menu: the invisible combo box over the painted logo that serves as the main menu.
#pragma once

#include "widgets/MenuBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brimlow::logoMenu
{
enum ItemId
{
    visitWebsite = 1,
    onlineManual = 2,
    about = 4,
    settings = 5,
    videoChannel = 100,
    socialPage = 101,
    userGroup = 102,
    userArea = 103,
    sizeSmall = 203,
    sizeDefault = 204,
    sizeBig = 205,
    hqFactorBase = 300, // + the factor: 302, 304, 308, 316
};

// Adds the items, sub-menus and separators in display order, with the HQ factor in effect ticked.
void addItems (juce::ComboBox& box, int hqFactor);

// The HQ factor an item chooses, or 0 for an item that chooses none.
int hqFactorFor (int itemId);

// The web address behind an item (a build setting), or empty text for an item that is no link.
juce::String webAddressFor (int itemId);
} // namespace brimlow::logoMenu

namespace brimlow
{
// The box itself: it opens the web pages, sets the HQ factor and hands every other choice (About,
// Settings, the sizes) to its owner. The selection goes back to none after each choice, so the
// same item can be chosen again.
class LogoMenu : public MenuBox,
                 private juce::ComboBox::Listener
{
public:
    LogoMenu();

    // The items, with this HQ factor ticked (rebuilt only when another factor is to be ticked).
    void showHqFactor (int factor);

    std::function<void (const juce::String& address)> openWebPage;
    std::function<void (int factor)> chooseHqFactor;
    std::function<void (int itemId)> chooseItem; // logoMenu::about, settings, sizeSmall ...

private:
    void comboBoxChanged (juce::ComboBox*) override;

    int tickedHqFactor = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoMenu)
};
} // namespace brimlow
