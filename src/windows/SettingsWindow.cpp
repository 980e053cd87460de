/*
 * Makes the settings panel and its desktop window on first use, then hides and shows the same two
 * objects again. open() fetches the panel through getPanel() and lends it to the window without
 * giving up ownership, so the panel has to outlive the window.
 */
#include "windows/SettingsWindow.h"

namespace brimlow
{
SettingsDocumentWindow::SettingsDocumentWindow()
    : juce::DocumentWindow ("Settings", juce::Colour (backgroundColour), juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    setVisible (false);
}

void SettingsDocumentWindow::closeButtonPressed()
{
    setVisible (false);
}

SettingsWindow::SettingsWindow (juce::Component& e, PluginSettings& s)
    : editor (e), settings (s), dialogs (std::make_shared<NativeDialogs>())
{
}

SettingsWindow::~SettingsWindow()
{
    // The window goes first because it still points at the panel as its content.
    window.reset();
    content.reset();
}

SettingsPanel& SettingsWindow::getPanel()
{
    if (content == nullptr)
    {
        content = std::make_unique<SettingsPanel> (settings, *dialogs);
        // The member is read when the callback fires, so the owner may assign it after the panel
        // exists.
        content->onPresetsFolderChanged = [this] (const juce::String& presetsPath)
        {
            if (onPresetsFolderChanged != nullptr)
                onPresetsFolderChanged (presetsPath);
        };
    }

    // Applied on every call, so a changed newsAvailable shows at the next open().
    content->showNewsToggle = newsAvailable;
    content->applyShowFlags();
    return *content;
}

void SettingsWindow::open()
{
    auto& panel = getPanel();
    if (window == nullptr)
        window = std::make_unique<SettingsDocumentWindow>();

    window->setAlwaysOnTop (true);
    window->setContentNonOwned (&panel, true);
    // Back to the content's own size, whatever a window manager made of the window meanwhile.
    window->setContentComponentSize (SettingsPanel::guiWidth, SettingsPanel::guiHeight);
    window->centreAroundComponent (&editor, window->getWidth(), window->getHeight());
    window->setVisible (true);
    window->toFront (true);
}

void SettingsWindow::close()
{
    if (window != nullptr)
        window->setVisible (false);
}

bool SettingsWindow::isOpen() const
{
    return window != nullptr && window->isVisible();
}

void SettingsWindow::setDialogs (std::shared_ptr<Dialogs> newDialogs)
{
    // getPanel() dereferences dialogs, so a null replacement is ignored and the current one stays.
    if (newDialogs == nullptr)
        return;

    dialogs = std::move (newDialogs);
    if (content != nullptr)
        content->setDialogs (*dialogs);
}
} // namespace brimlow
