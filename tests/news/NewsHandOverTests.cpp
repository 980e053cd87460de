// The editor's news duties between the feed and the bell, against a real server.
#include "LoopbackHttpServer.h"
#include "NewsTestSupport.h"

#include "news/NewsCache.h"
#include "news/NewsHandOver.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
namespace
{
const std::string twoItems = R"([
  {"id": 2, "title": "Ours", "url": "https://velmora.example/2", "tags": "VLMPLG12H"},
  {"id": 1, "title": "General", "url": "https://velmora.example/1", "tags": "news"}])";

std::unique_ptr<NewsFeed> readyFeed (const LoopbackHttpServer& server, const TempFolder& temp)
{
    NewsService service;
    service.baseAddress = server.getBaseAddress();
    service.path = "news";

    auto feed = std::make_unique<NewsFeed> (service);
    EXPECT_TRUE (feed->start (temp.path()));
    EXPECT_TRUE (pumpUntil ([&] { return feed->newsReady; }, 20000));
    return feed;
}

ScriptedResponse answer (const std::string& body)
{
    ScriptedResponse response;
    response.body = body;
    return response;
}

TEST (NewsHandOver, bellGetsTheNewsOnceAndASeenMenuMarksEverythingRead)
{
    LoopbackHttpServer server (answer (twoItems));
    TempFolder temp;
    auto feed = readyFeed (server, temp);
    const auto cacheFile = temp.folder.getChildFile ("newsfeed.xml");

    NewsBell bell (juce::Colour (0xfff0e9de));
    bool newsDelivered = false, newsReadSaved = false;

    EXPECT_FALSE (handOverNews (*feed, bell, newsDelivered, newsReadSaved));
    EXPECT_TRUE (newsDelivered);
    EXPECT_FALSE (newsReadSaved);
    ASSERT_EQ (bell.newsItems.size(), 2);
    EXPECT_EQ (bell.newsItems[0].title, "Ours");
    EXPECT_EQ (bell.icon.badgeCount, 2);
    ASSERT_EQ (bell.cacheEntries.size(), 2);
    EXPECT_FALSE (bell.cacheEntries[1].read);

    // Until the menu has been seen nothing more happens.
    const auto unreadCache = cacheFile.loadFileAsString();
    EXPECT_FALSE (handOverNews (*feed, bell, newsDelivered, newsReadSaved));
    EXPECT_EQ (cacheFile.loadFileAsString(), unreadCache);

    // The menu has been seen (the bell's own 2 s timer sets this): all read, badge cleared, and
    // the general item now shows in grey while ours keeps its star.
    bell.menuOpened = true;
    EXPECT_TRUE (handOverNews (*feed, bell, newsDelivered, newsReadSaved));
    EXPECT_TRUE (newsReadSaved);
    EXPECT_EQ (bell.icon.badgeCount, 0);
    EXPECT_FALSE (feed->hasUnread);

    for (const auto& entry : newscache::read (cacheFile))
        EXPECT_TRUE (entry.read);

    ASSERT_EQ (bell.cacheEntries.size(), 2);
    EXPECT_TRUE (bell.cacheEntries[0].read && bell.cacheEntries[1].read);

    const auto menu = bell.createNewsMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_NE (it.getItem().image, nullptr);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().image, nullptr);
    EXPECT_EQ (it.getItem().colour, juce::Colour (0xffacacac));

    // Once per editor: a later unread state is not marked again by this editor.
    feed->hasUnread = true;
    cacheFile.replaceWithText ("<NEWSFEED/>");
    EXPECT_FALSE (handOverNews (*feed, bell, newsDelivered, newsReadSaved));
    EXPECT_EQ (cacheFile.loadFileAsString(), "<NEWSFEED/>");
}

TEST (NewsHandOver, seenMenuWithNothingUnreadLeavesTheCacheUntouched)
{
    LoopbackHttpServer server (answer (twoItems));
    TempFolder temp;
    const auto cacheFile = temp.folder.getChildFile ("newsfeed.xml");

    // A cache that already knows both items as read, written an hour ago.
    NewsItem ours, general;
    ours.id = 2;
    ours.isForThisPlugin = true;
    general.id = 1;
    ASSERT_TRUE (newscache::write (cacheFile, { ours, general }, true));
    const auto written = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    ASSERT_TRUE (cacheFile.setLastModificationTime (written));

    auto feed = readyFeed (server, temp);
    EXPECT_EQ (feed->unreadCount, 0);

    NewsBell bell (juce::Colour (0xfff0e9de));
    bool newsDelivered = false, newsReadSaved = false;
    bell.menuOpened = true;

    EXPECT_TRUE (handOverNews (*feed, bell, newsDelivered, newsReadSaved));
    EXPECT_TRUE (newsDelivered && newsReadSaved);
    EXPECT_EQ (bell.icon.badgeCount, 0);
    EXPECT_EQ (bell.newsItems.size(), 2);
    EXPECT_EQ (cacheFile.getLastModificationTime().toMilliseconds() / 1000, written.toMilliseconds() / 1000);
}
} // namespace
} // namespace brimlow::test
