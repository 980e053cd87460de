/*
 * Builds the main menu and routes each choice by its item id: first to a web page, then to an HQ
 * factor, else to the owner's chooseItem. The constructor adds no items, so showHqFactor has to be
 * called before the menu has anything to offer. The tick is part of the built items, which is why
 * a new factor means a rebuild.
 */
#include "editor/LogoMenu.h"

#include "editor/WebAddresses.h"
#include "dsp/Oversampler.h"

namespace brimlow::logoMenu
{
void addItems (juce::ComboBox& box, int hqFactor)
{
    // Filled through the root menu because ComboBox's own addItem cannot nest sub-menus.
    auto& menu = *box.getRootMenu();

    menu.addItem (visitWebsite, "Visit Velmora Website");
    menu.addItem (onlineManual, "Open Online Manual");
    menu.addSeparator();

    juce::PopupMenu online;
    online.addItem (videoChannel, "Velmora YouTube");
    online.addItem (socialPage, "Facebook Page");
    online.addItem (userGroup, "Facebook User Group");
    online.addItem (userArea, "Velmora User Area");
    menu.addSubMenu ("Velmora Online", online);
    menu.addSeparator();

    menu.addItem (about, "About");
    menu.addSeparator();
    menu.addItem (settings, "Settings");
    menu.addSeparator();

    juce::PopupMenu size;
    size.addItem (sizeSmall, "Small");
    size.addItem (sizeDefault, "Default");
    size.addItem (sizeBig, "Big");
    menu.addSubMenu ("Size", size);

    // The rate HQ runs the circuit at: higher factors alias less and cost more.
    menu.addSeparator();
    juce::PopupMenu factors;
    // Factor 8 becomes id 308 with the text "8x"; factor 2 becomes id 302 with "2x (standard)".
    for (int factor : oversamplingFactors)
        factors.addItem (hqFactorBase + factor, juce::String (factor) + "x" + (factor == 2 ? " (standard)" : ""), true,
                         factor == hqFactor);
    menu.addSubMenu ("HQ Factor", factors);
}

int hqFactorFor (int itemId)
{
    // Id 304 gives 4; about, id 4, gives -296, which is no factor and so ends as 0.
    const int factor = itemId - hqFactorBase;
    return oversamplingFactorIndex (factor) >= 0 ? factor : 0;
}

juce::String webAddressFor (int itemId)
{
    switch (itemId)
    {
        case visitWebsite: return webAddresses::home;
        case onlineManual: return webAddresses::manual;
        case videoChannel: return webAddresses::videoChannel;
        case socialPage: return webAddresses::socialPage;
        case userGroup: return webAddresses::userGroup;
        case userArea: return webAddresses::userArea;
        default: return {};
    }
}
} // namespace brimlow::logoMenu

namespace brimlow
{
LogoMenu::LogoMenu() : MenuBox ("logoMenu")
{
    addListener (this);
    setEditableText (false);
}

void LogoMenu::showHqFactor (int factor)
{
    // The ticked factor starts at 0, so the first call with a real factor fills the menu.
    if (factor == tickedHqFactor)
        return;
    tickedHqFactor = factor;
    clear (juce::dontSendNotification);
    logoMenu::addItems (*this, factor);
}

void LogoMenu::comboBoxChanged (juce::ComboBox*)
{
    // Read before the selection is cleared below; that clearing calls back here later with id 0,
    // which the next test drops.
    const auto itemId = getSelectedId();
    if (itemId == 0)
        return;

    // No selection between uses, so the same item can be chosen again.
    setSelectedId (0, juce::sendNotificationAsync);

    if (const auto address = logoMenu::webAddressFor (itemId); address.isNotEmpty())
    {
        if (openWebPage != nullptr)
            openWebPage (address);
    }
    else if (const int factor = logoMenu::hqFactorFor (itemId); factor > 0)
    {
        if (chooseHqFactor != nullptr)
            chooseHqFactor (factor);
        // Does nothing if chooseHqFactor already led the owner to call showHqFactor with this
        // factor.
        showHqFactor (factor); // again, with the new factor ticked
    }
    else if (chooseItem != nullptr)
    {
        chooseItem (itemId);
    }
}
} // namespace brimlow
