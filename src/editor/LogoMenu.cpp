#include "editor/LogoMenu.h"

#include "editor/WebAddresses.h"

namespace brimlow::logoMenu
{
void addItems (juce::ComboBox& box)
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
