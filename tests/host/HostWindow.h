// The plug-in's own window as a DAW shows it: the editor of a loaded instance on the desktop.
#pragma once

#include "BuiltBundles.h"

#include <X11/Xlib.h>

#include <memory>

namespace brimlow::test::hosttest
{
inline void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// Like every DAW's toolkit, the host keeps Xlib errors from ending the process (JUCE installs its
// own handler only in a JUCE application). Without a window manager some atoms do not exist yet,
// and JUCE's window set-up then provokes harmless errors.
inline void tolerateXErrors()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

struct HostWindow
{
    // settleMs: how long the new window is given to appear and draw.
    explicit HostWindow (juce::AudioPluginInstance& instance, int settleMs = 150)
    {
        tolerateXErrors();
        editor.reset (instance.createEditorIfNeeded());
        if (editor == nullptr)
            return;
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (settleMs);
    }

    ~HostWindow()
    {
        // JUCE's X11 embedding answers a configure event with an asynchronous call on its own
        // this: let the pending ones run while the host window still exists.
        if (editor != nullptr)
        {
            pump (100);
            editor->removeFromDesktop();
        }
        editor.reset();
        pump (50);
    }

    // A point of the window on the screen.
    juce::Point<int> at (int x, int y) const { return editor->getScreenPosition() + juce::Point<int> (x, y); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace brimlow::test::hosttest
