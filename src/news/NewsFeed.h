#pragma once

#include "news/NewsDownloadThread.h"

#include <juce_events/juce_events.h>

namespace brimlow
{
// The plug-in's news feed: runs the download once, takes its result over on the message thread,
// compares it with the cache "newsfeed.xml" in the settings folder and counts unread items.
// With a service that is not configured (empty base address) it stays inert: no thread, no
// timer, no cache access.
class NewsFeed : public juce::Timer
{
public:
    explicit NewsFeed (NewsService service = NewsService::fromBuild());
    ~NewsFeed() override;

    // Starts the download and the 500 ms take-over timer. The cache lives in settingsPath;
    // without an absolute path there is no cache. Does nothing (result false) when the service
    // is not usable.
    bool start (const juce::String& settingsPath);

    // Whether this build (or test) names a usable news service at all.
    bool hasService() const { return thread.isServiceUsable(); }

    // Takes the download over once the thread is done; then stops.
    void timerCallback() override;

    // Reloads `cached` from the cache file when it exists; otherwise `cached` stays.
    void readCache();

    // Recounts the unread items when the cache exists: with `changed` the items missing from
    // the cache, otherwise the cache entries not read.
    void countUnread (bool changed);

    // Rewrites the cache with every current item read and recounts (giving 0). Message thread.
    void markAllRead();

    static constexpr int takeOverIntervalMs = 500;

    juce::CriticalSection lock;  // guards the cache file and `cached`; never held over the request
    NewsDownloadThread thread;

    // Final for this start once newsReady is true; read by the editor on the message thread.
    juce::Array<NewsItem> items;
    juce::Array<NewsCacheEntry> cached;
    juce::File cacheFile;
    juce::String productTag { "VLMPLG12H" };
    bool newsReady = false;
    int unreadCount = 0;
    bool hasUnread = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewsFeed)
};
} // namespace brimlow
