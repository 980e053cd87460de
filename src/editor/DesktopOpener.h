// Handing a folder or a web address to the desktop: the opener (xdg-open) started with an
// argument vector, never through a shell, so that nothing in a name or an address can run.
#pragma once

#include <juce_core/juce_core.h>

namespace brimlow
{
enum class OpenResult
{
    started,  // the opener runs (whether it finds a program for the target is its business)
    noOpener, // no opener on PATH
    failed    // it could not be started
};

// Starts the opener on one argument and returns at once. The opener runs detached (it is a
// grandchild handed to init), so no child of the host is left to reap, however long it runs.
OpenResult openWithDesktop (const juce::String& target);

// What the user is told when the opener is missing or fails to start.
juce::String describeOpenFailure (OpenResult result);
} // namespace brimlow
