// The one way the editor and its windows open a web page; every address goes through
// makeSafeWebAddress first.
#pragma once

#include "news/WebAddress.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace brimlow
{
class BrowserLauncher
{
public:
    virtual ~BrowserLauncher() = default;

    // Opens the address in the default browser; false when it is refused or cannot be opened.
    virtual bool openWebPage (const juce::String& address) = 0;

    // A plain callback for widgets and windows that show links.
    std::function<void (const juce::String&)> asCallback();
};

// The system's default browser, through the desktop's opener (no shell). A failure to start it
// is told to reportFailure, with a message for the user.
class SystemBrowserLauncher final : public BrowserLauncher
{
public:
    explicit SystemBrowserLauncher (std::function<void (const juce::String& message)> reportFailure = {});
    bool openWebPage (const juce::String& address) override;

private:
    std::function<void (const juce::String&)> reportFailure;
};
} // namespace brimlow
