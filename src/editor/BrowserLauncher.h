// The one way the editor and its windows open a web page.
//
// On Linux the framework hands the address to a shell inside double quotes, so an address from
// a build setting or a downloaded news item must never carry anything a shell would act on.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace velmora
{
// The address as it may be handed to the system: only "http" and "https" addresses with a host
// are accepted (empty result otherwise); surrounding white space is dropped, and every byte
// outside the unreserved and reserved characters of URI syntax is percent-encoded, as are "$",
// "'", "(" and ")". A "%" already followed by two hex digits stays as it is.
juce::String makeSafeWebAddress (const juce::String& address);

class BrowserLauncher
{
public:
    virtual ~BrowserLauncher() = default;

    // Opens the address in the default browser; false when it is refused or cannot be opened.
    virtual bool openWebPage (const juce::String& address) = 0;

    // A plain callback for widgets and windows that show links.
    std::function<void (const juce::String&)> asCallback();
};

// The system's default browser, through the framework.
class SystemBrowserLauncher final : public BrowserLauncher
{
public:
    bool openWebPage (const juce::String& address) override;
};
} // namespace velmora
