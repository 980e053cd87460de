// The news cache across starts: what counts as unread, what markAllRead writes, and how a
// cache file written elsewhere is read.
#include "LoopbackHttpServer.h"
#include "NewsTestSupport.h"

#include "news/NewsFeed.h"
#include "news/NewsCache.h"
#include "storage/StorageFiles.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimlow::test
{
namespace
{
juce::String newsList (std::initializer_list<int> ids)
{
    juce::StringArray elements;

    for (auto id : ids)
        elements.add ("{\"id\": " + juce::String (id) + ", \"title\": \"item " + juce::String (id)
                      + "\", \"url\": \"https://velmora.example/" + juce::String (id) + "\", \"tags\": \""
                      + (id == 3 ? "VLMPLG12H" : "news") + "\"}");

    return "[" + elements.joinIntoString (",") + "]";
}

// One processor start against a server answering `body` with `status`.
std::unique_ptr<NewsFeed> startWith (const juce::String& settingsPath, const juce::String& body, int status = 200)
{
    ScriptedResponse response;
    response.status = status;
    response.body = body.toStdString();
    LoopbackHttpServer server (response);

    NewsService service;
    service.baseAddress = server.getBaseAddress();
    service.path = "news";

    auto feed = std::make_unique<NewsFeed> (service);
    EXPECT_TRUE (feed->start (settingsPath));
    EXPECT_TRUE (pumpUntil ([&] { return feed->newsReady; }, 20000));
    EXPECT_EQ (server.getConnectionCount(), 1);
    return feed;
}

struct Entry
{
    int id;
    bool read;
    bool forThisPlugin;

    bool operator== (const Entry& o) const { return id == o.id && read == o.read && forThisPlugin == o.forThisPlugin; }
};

std::ostream& operator<< (std::ostream& os, const Entry& e)
{
    return os << "{" << e.id << ", " << e.read << ", " << e.forThisPlugin << "}";
}

std::vector<Entry> entriesOf (const juce::Array<NewsCacheEntry>& entries)
{
    std::vector<Entry> result;

    for (const auto& e : entries)
        result.push_back ({ e.id, e.read, e.isForThisPlugin });

    return result;
}

std::vector<Entry> cacheIn (const TempFolder& temp)
{
    return entriesOf (newscache::read (temp.folder.getChildFile ("newsfeed.xml")));
}

TEST (NewsCache, unreadCountsAcrossStartsFollowTheCache)
{
    TempFolder temp;
    const auto cacheFile = temp.folder.getChildFile ("newsfeed.xml");

    // First start: every kept item is new; the cache is written in the usual XML text format.
    {
        auto feed = startWith (temp.path(), newsList ({ 3, 2, 1 }));
        EXPECT_EQ (feed->unreadCount, 3);
        EXPECT_TRUE (feed->hasUnread);
        EXPECT_EQ (cacheFile.loadFileAsString(),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<NEWSFEED>\r\n"
                   "  <NEWS_ITEM newsID=\"3\" newsRead=\"0\" isForThisPlugin=\"1\"/>\r\n"
                   "  <NEWS_ITEM newsID=\"2\" newsRead=\"0\" isForThisPlugin=\"0\"/>\r\n"
                   "  <NEWS_ITEM newsID=\"1\" newsRead=\"0\" isForThisPlugin=\"0\"/>\r\n"
                   "</NEWSFEED>\r\n");
    }

    // Same download: not changed, the unread entries of the cache count; then all marked read.
    {
        auto feed = startWith (temp.path(), newsList ({ 3, 2, 1 }));
        EXPECT_EQ (feed->unreadCount, 3);
        EXPECT_EQ (entriesOf (feed->cached), (std::vector<Entry> { { 3, false, true }, { 2, false, false }, { 1, false, false } }));

        feed->markAllRead();
        EXPECT_EQ (feed->unreadCount, 0);
        EXPECT_FALSE (feed->hasUnread);
        EXPECT_EQ (cacheIn (temp), (std::vector<Entry> { { 3, true, true }, { 2, true, false }, { 1, true, false } }));
        EXPECT_EQ (entriesOf (feed->cached), cacheIn (temp));
    }

    // One item added at the front: only that one is unread, and the cache stays until marked.
    {
        auto feed = startWith (temp.path(), newsList ({ 4, 3, 2, 1 }));
        EXPECT_EQ (feed->unreadCount, 1);
        EXPECT_TRUE (feed->hasUnread);
        EXPECT_EQ (cacheIn (temp).size(), 3u);

        feed->markAllRead();
        EXPECT_EQ (cacheIn (temp), (std::vector<Entry> { { 4, true, false }, { 3, true, true }, { 2, true, false }, { 1, true, false } }));
    }

    // Same count and first id, a later item replaced: not changed, so the newcomer is not unread.
    {
        auto feed = startWith (temp.path(), newsList ({ 4, 3, 2, 9 }));
        EXPECT_EQ (feed->unreadCount, 0);
        EXPECT_FALSE (feed->hasUnread);

        // Marking drops the entry of the item that left the download.
        feed->markAllRead();
        EXPECT_EQ (cacheIn (temp), (std::vector<Entry> { { 4, true, false }, { 3, true, true }, { 2, true, false }, { 9, true, false } }));
    }

    // A failed download against an existing cache: changed, nothing unread, cache untouched.
    {
        const auto before = cacheFile.loadFileAsString();
        auto feed = startWith (temp.path(), newsList ({ 5 }), 500);
        EXPECT_TRUE (feed->items.isEmpty());
        EXPECT_EQ (feed->unreadCount, 0);
        EXPECT_EQ (cacheFile.loadFileAsString(), before);
    }
}

TEST (NewsCache, failedFirstDownloadWritesAnEmptyCache)
{
    TempFolder temp;
    auto feed = startWith (temp.path(), "not json");
    EXPECT_EQ (feed->unreadCount, 0);
    EXPECT_TRUE (temp.folder.getChildFile ("newsfeed.xml").existsAsFile());
    EXPECT_TRUE (cacheIn (temp).empty());
}

TEST (NewsCache, readsTagsInAnyCaseAndLenientValues)
{
    struct Case
    {
        const char* text;
        std::vector<Entry> expected;
    };

    const Case cases[] = {
        { "<newsfeed><news_item newsID=\"12\" newsRead=\"yes\" isForThisPlugin=\"True\"/></newsfeed>", { { 12, true, true } } },
        { "<NewsFeed><News_Item newsID=\" 7abc\" newsRead=\" 1\"/><NEWS_ITEM/></NewsFeed>", { { 7, true, false }, { 0, false, false } } },
        { "<NEWSFEED><NEWS_ITEM newsID=\"-3\" newsRead=\"0\" isForThisPlugin=\"no\"/><OTHER newsID=\"4\"/></NEWSFEED>", { { -3, false, false } } },
        { "<NEWSFEED><NEWS_ITEM newsid=\"5\" newsread=\"1\"/></NEWSFEED>", { { 0, false, false } } },  // attribute names are exact
        { "<OTHERROOT><NEWS_ITEM newsID=\"1\"/></OTHERROOT>", {} },
        { "<NEWSFEED><NEWS_ITEM newsID=\"1\"", {} },
        { "", {} },
        // Ids beyond the int range stop at its ends, as atoi reads them.
        { "<NEWSFEED><NEWS_ITEM newsID=\"-2147483648\"/><NEWS_ITEM newsID=\"99999999999\"/></NEWSFEED>",
          { { std::numeric_limits<int>::min(), false, false }, { std::numeric_limits<int>::max(), false, false } } },
        // An instruction followed by text inside an element: refused (JUCE's parser would never return).
        { "<NEWSFEED><NEWS_ITEM newsID=\"1\"/><?pi?>text</NEWSFEED>", {} },
    };

    TempFolder temp;
    const auto file = temp.folder.getChildFile ("newsfeed.xml");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        file.replaceWithText (c.text);
        EXPECT_EQ (entriesOf (newscache::read (file)), c.expected);
    }
}

TEST (NewsCache, oversizedOrInvalidCacheReadsAsEmpty)
{
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("newsfeed.xml");

    std::string big ("<NEWSFEED>");

    while (big.size() <= (size_t) maxReadFileBytes)
        big += "<NEWS_ITEM newsID=\"1\" newsRead=\"1\" isForThisPlugin=\"0\"/>";

    big += "</NEWSFEED>";
    file.replaceWithData (big.data(), big.size());
    EXPECT_TRUE (newscache::read (file).isEmpty());

    const char invalid[] = "<NEWSFEED><NEWS_ITEM newsID=\"1\" newsRead=\"\xff\"/></NEWSFEED>";
    file.replaceWithData (invalid, sizeof (invalid) - 1);
    EXPECT_TRUE (newscache::read (file).isEmpty());
}

TEST (NewsCache, noCacheWithoutAnAbsoluteSettingsPath)
{
    for (auto path : { "", "Settings/", "./" })
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (newscache::fileIn (path), juce::File());
        EXPECT_FALSE (newscache::write (newscache::fileIn (path), {}, false));
    }

    // A feed started with an empty settings path still delivers its items, writing nothing into
    // the working folder.
    TempFolder temp;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    temp.folder.setAsCurrentWorkingDirectory();

    auto feed = startWith ("", newsList ({ 2, 1 }));
    EXPECT_EQ (feed->items.size(), 2);
    EXPECT_EQ (feed->unreadCount, 0);
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    previous.setAsCurrentWorkingDirectory();
}
} // namespace
} // namespace brimlow::test
