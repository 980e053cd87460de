/*
 * Opens, hides and reuses one settings window for an editor. The first open() builds the content
 * and the window around it; later calls size, centre and show the same pair again. Closing only
 * hides them, so both last until the destructor. A change of the presets folder travels from the
 * content through this class to whoever set its callback.
 */
#include "windows/KD_SettingsWindow.h"

namespace velmora
{
KD_SettingsDocumentWindow::KD_SettingsDocumentWindow()
    : juce::DocumentWindow ("Settings", juce::Colour (backgroundColour), juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    setVisible (false);
}

void KD_SettingsDocumentWindow::closeButtonPressed()
{
    setVisible (false);
}

KD_SettingsWindow::KD_SettingsWindow (juce::Component& e, PluginSettings& s)
    : editor (e), settings (s), dialogs (std::make_unique<NativeSettingsDialogs>())
{
}

KD_SettingsWindow::~KD_SettingsWindow()
{
    // The window points at content it does not own, so it has to go first.
    window.reset();
    content.reset();
}

void KD_SettingsWindow::open()
{
    if (window == nullptr)
    {
        content = std::make_unique<SettingsGUI> (settings, *dialogs);
        // The outer callback is looked up at call time, so it may be set or replaced after the
        // window was built.
        content->onPresetsFolderChanged = [this] (const juce::String& presetsPath)
        {
            if (onPresetsFolderChanged != nullptr)
                onPresetsFolderChanged (presetsPath);
        };
        window = std::make_unique<KD_SettingsDocumentWindow>();
    }

    window->setAlwaysOnTop (true);
    window->setContentNonOwned (content.get(), true);
    // Back to the content's own size, whatever a window manager made of the window meanwhile.
    window->setContentComponentSize (SettingsGUI::guiWidth, SettingsGUI::guiHeight);
    // Centred only after the size is final, since the position depends on it.
    window->centreAroundComponent (&editor, window->getWidth(), window->getHeight());
    window->setVisible (true);
    window->toFront (true);
}

void KD_SettingsWindow::close()
{
    if (window != nullptr)
        window->setVisible (false);
}

bool KD_SettingsWindow::isOpen() const
{
    return window != nullptr && window->isVisible();
}

void KD_SettingsWindow::setDialogs (std::unique_ptr<SettingsDialogs> newDialogs)
{
    // A null replacement is ignored, so the dialogs already in place stay usable.
    if (newDialogs == nullptr)
        return;

    // This destroys the object the content was built with, so existing content is handed the new
    // one straight away.
    dialogs = std::move (newDialogs);
    if (content != nullptr)
        content->setDialogs (*dialogs);
}
} // namespace velmora
