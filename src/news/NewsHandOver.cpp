#include "news/NewsHandOver.h"

namespace brimlow
{
bool handOverNews (NewsFeed& feed, NewsBell& bell, bool& newsDelivered, bool& newsReadSaved)
{
    if (feed.newsReady && ! newsDelivered)
    {
        bell.newsItems = feed.items;
        bell.repaint();
        bell.icon.badgeCount = feed.unreadCount;
        bell.icon.repaint();
        bell.cacheEntries = feed.cached;
        newsDelivered = true;
    }

    if (! bell.menuOpened || newsReadSaved)
        return false;

    if (feed.hasUnread)
        feed.markAllRead();

    bell.icon.badgeCount = feed.unreadCount;
    bell.icon.repaint();
    newsReadSaved = true;
    bell.cacheEntries = feed.cached;
    return true;
}
} // namespace brimlow
