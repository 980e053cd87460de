// Helpers shared by the news tests: a temporary folder and a message loop pump.
#pragma once

#include "LoopbackHttpServer.h"
#include "support/XErrorTolerance.h"
#include "support/TempFolder.h"

#include "news/NewsService.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace brimlow::test
{
// A fresh folder below the temporary folder, removed again with everything in it.
struct TempFolder
{
    TempFolder()
    {
        folder = createUniqueTempFolder ("brimlow-news");
    }

    ~TempFolder()
    {
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    // The folder as a settings path: absolute, ending in "/".
    juce::String path() const { return folder.getFullPathName() + "/"; }

    juce::File folder;
};

// The news service of a loopback server, at its path "news".
inline NewsService serviceFor (const LoopbackHttpServer& server)
{
    NewsService service;
    service.baseAddress = server.getBaseAddress();
    service.path = "news";
    return service;
}

// Runs the message loop until the condition holds or the time is up; returns the condition.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}


inline void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace brimlow::test
