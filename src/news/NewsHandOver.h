#pragma once

#include "news/NewsBell.h"
#include "news/NewsFeed.h"

namespace brimlow
{
// The editor's two one-shot news duties, run from its timer on the message thread:
//  1. once the feed is ready: the bell gets the items, the unread count and the cache entries;
//  2. once the bell's menu has been seen: everything is marked read (only when there is
//     something unread, so the cache stays untouched otherwise) and the bell gets the new count
//     and cache entries.
// Each step runs once per editor; the flags belong to the editor. Returns true when step 2 ran
// (the editor repaints then).
bool handOverNews (NewsFeed& feed, NewsBell& bell, bool& newsDelivered, bool& newsReadSaved);
} // namespace brimlow
