#include "news/NewsFeed.h"

#include "news/NewsCache.h"

#include <algorithm>

namespace brimlow
{
NewsFeed::NewsFeed (NewsService service)
    : thread (std::move (service))
{
}

NewsFeed::~NewsFeed()
{
    thread.stop();
    stopTimer();
}

bool NewsFeed::start (const juce::String& settingsPath)
{
    if (! thread.isServiceUsable() || thread.isThreadRunning() || isTimerRunning() || newsReady)
        return false;

    cacheFile = newscache::fileIn (settingsPath);
    thread.productTag = productTag;
    thread.startThread();
    startTimer (takeOverIntervalMs);
    return true;
}

void NewsFeed::timerCallback()
{
    if (! thread.done.load (std::memory_order_acquire))
        return;

    items = thread.downloaded;
    bool changed = false;

    if (! newscache::exists (cacheFile))
    {
        {
            const juce::ScopedLock sl (lock);
            newscache::write (cacheFile, items, false);
        }

        readCache();
    }
    else
    {
        readCache();
        const auto firstItemId = items.isEmpty() ? 0 : items.getReference (0).id;
        const auto firstCachedId = cached.isEmpty() ? 0 : cached.getReference (0).id;
        changed = firstItemId != firstCachedId || items.size() != cached.size();
    }

    countUnread (changed);
    newsReady = true;
    stopTimer();
}

void NewsFeed::readCache()
{
    const juce::ScopedLock sl (lock);

    if (newscache::exists (cacheFile))
        cached = newscache::read (cacheFile);
}

void NewsFeed::countUnread (bool changed)
{
    if (! newscache::exists (cacheFile))
        return;

    const auto isCached = [this] (const NewsItem& item) {
        return std::any_of (cached.begin(), cached.end(), [&] (const NewsCacheEntry& e) { return e.id == item.id; });
    };

    if (changed)
        unreadCount = (int) std::count_if (items.begin(), items.end(), [&] (const NewsItem& item) { return ! isCached (item); });
    else
        unreadCount = (int) std::count_if (cached.begin(), cached.end(), [] (const NewsCacheEntry& e) { return ! e.read; });

    hasUnread = unreadCount > 0;
}

void NewsFeed::markAllRead()
{
    {
        const juce::ScopedLock sl (lock);
        newscache::write (cacheFile, items, true);
    }

    hasUnread = false;
    readCache();
    countUnread (false);
}
} // namespace brimlow
