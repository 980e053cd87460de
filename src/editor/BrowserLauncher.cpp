/*
 * Runs an address through makeSafeWebAddress, hands the result to the desktop's opener, and
 * reports a failed start through an optional callback.
 */
#include "editor/BrowserLauncher.h"

#include "editor/DesktopOpener.h"

namespace brimlow
{
std::function<void (const juce::String&)> BrowserLauncher::asCallback()
{
    // Captures a bare this, so the launcher must outlive each copy of the callback.
    return [this] (const juce::String& address) { openWebPage (address); };
}

SystemBrowserLauncher::SystemBrowserLauncher (std::function<void (const juce::String&)> report)
    : reportFailure (std::move (report))
{
}

bool SystemBrowserLauncher::openWebPage (const juce::String& address)
{
    const auto safe = makeSafeWebAddress (address);
    if (safe.isEmpty())
        return false;

    const auto result = openWithDesktop (safe);
    if (result != OpenResult::started && reportFailure != nullptr)
        reportFailure (describeOpenFailure (result));

    return result == OpenResult::started;
}
} // namespace brimlow
