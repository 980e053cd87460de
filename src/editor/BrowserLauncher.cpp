#include "editor/BrowserLauncher.h"

namespace brimlow
{
std::function<void (const juce::String&)> BrowserLauncher::asCallback()
{
    return [this] (const juce::String& address) { openWebPage (address); };
}

bool SystemBrowserLauncher::openWebPage (const juce::String& address)
{
    const auto safe = makeSafeWebAddress (address);
    if (safe.isEmpty())
        return false;

    // Without parsing: the framework's parser would decode the query and the anchor again.
    return juce::URL::createWithoutParsing (safe).launchInDefaultBrowser();
}
} // namespace brimlow
