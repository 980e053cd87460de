#include "editor/LogoMenu.h"

#include "editor/WebAddresses.h"

namespace brimlow::logoMenu
{
void addItems (juce::ComboBox& box, int hqFactor)
{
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
    for (int factor : { 2, 4, 8, 16 })
        factors.addItem (hqFactorBase + factor, juce::String (factor) + "x" + (factor == 2 ? " (standard)" : ""), true,
                         factor == hqFactor);
    menu.addSubMenu ("HQ Factor", factors);
}

int hqFactorFor (int itemId)
{
    const int factor = itemId - hqFactorBase;
    return factor == 2 || factor == 4 || factor == 8 || factor == 16 ? factor : 0;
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
