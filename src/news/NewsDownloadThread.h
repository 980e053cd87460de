#pragma once

#include "news/NewsItem.h"
#include "news/NewsService.h"

#include <atomic>

namespace brimlow
{
// The "Newsfeed Thread": asks the news service for its list once, keeps the items for this
// plug-in and the general news in `downloaded`, then sets `done` and ends.
class NewsDownloadThread : public juce::Thread
{
public:
    explicit NewsDownloadThread (NewsService service);
    ~NewsDownloadThread() override;

    void run() override;

    // One request; `downloaded` holds the kept items (empty on any failure); sets `done`.
    void fetchNews();

    // Asks the thread to end, cancels a request in flight and waits for the thread.
    void stop();

    bool isServiceUsable() const { return service.isUsable(); }

    static constexpr int stopTimeoutMs = 14000;

    juce::Array<NewsItem> downloaded;            // written by this thread until `done`
    juce::String productTag { "VLMPLG12H" };
    std::atomic<bool> done { false };           // release on this thread, acquire by readers

private:
    // The answer's body when the status is 200 and the whole body arrived within the bounds.
    bool download (juce::MemoryBlock& body);

    const NewsService service;

    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;  // guarded by streamLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewsDownloadThread)
};
} // namespace brimlow
