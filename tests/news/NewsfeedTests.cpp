// The news feed against a real HTTP server on 127.0.0.1: one request per start, the items kept,
// the cache and the unread count, and every way the server or the settings folder can let it down.
#include "LoopbackHttpServer.h"
#include "NewsTestSupport.h"

#include "news/NewsFeed.h"
#include "news/NewsCache.h"
#include "news/WebAddress.h"
#include "news/NewsParsing.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
namespace
{
using Behaviour = ScriptedResponse::Behaviour;

// A table of server answers and settings folder states drives one parameterised test. It scripts a
// LoopbackHttpServer from a FeedCase, starts a NewsFeed, runs the message loop until newsReady,
// then compares items, unread count, request and cache with the case. The feed has to become ready
// even when the answer is refused, so a failed download shows as an empty list and not as a
// time-out. Two further tests check the exact content of kept items and the destruction of a feed
// in mid-request. This credential serves the client and the server's check alike.
const juce::String credential = "reader:s3cret";
// Built from the credential while the program starts, in order of definition, so it has to stay
// below it.
const juce::String goodAuthorisation = "Basic " + juce::Base64::toBase64 (credential);
const juce::String suffix = "?utm_source=VLMPLG12H&utm_medium=newsfeed&utm_campaign=plugin_newsfeed";

// Tags mixed: two kept (this plug-in first, then general news), the rest filtered out.
const std::string mixedTags = R"([
  {"id": 41, "title": "For this pedal", "url": "https://velmora.example/pedal", "tags": "VLMPLG12H"},
  {"id": 40, "title": "General news", "url": "https://velmora.example/news?ref=a", "tags": "news"},
  {"id": 39, "title": "Another product", "url": "https://velmora.example/other", "tags": "VLMPLG99X"},
  {"id": 38, "title": "Wrong case", "url": "https://velmora.example/case", "tags": "News"},
  {"id": 37, "title": "Tag array", "url": "https://velmora.example/array", "tags": ["news"]},
  {"id": 36, "title": "No tags", "url": "https://velmora.example/none"}
])";

// Takes an address instead of a server, so that a case can also point at a port where nothing
// listens. The path is the one the request line is compared with later.
NewsService serviceFor (const juce::String& baseAddress, const juce::String& serviceCredential = credential)
{
    NewsService service;
    service.baseAddress = baseAddress;
    service.path = "/api/news";
    service.credential = serviceCredential;
    return service;
}

std::string repeated (const std::string& text, int times)
{
    std::string result;
    // The largest body is built from 80000 copies, so the room is reserved once instead of growing
    // step by step.
    result.reserve (text.size() * (size_t) times);

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

// The ids rise from 1 in list order, so a cap on the number of items shows as a list that breaks
// off: 150 sent, 1 to 100 kept.
std::string manyItems (int count, int titleLength)
{
    std::string list = "[";

    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? "," : "") + std::string ("{\"id\": ") + std::to_string (i) + ", \"title\": \"" + repeated ("t", titleLength)
                + "\", \"url\": \"https://velmora.example/" + std::to_string (i) + "\", \"tags\": \"news\"}";

    return list + "]";
}

enum class Folder
{
    empty,            // an empty settings folder
    corruptCache,     // "newsfeed.xml" holds no XML
    folderNamedCache, // "newsfeed.xml" is a folder
    readOnly,         // the settings folder cannot be written
    missing,          // the settings folder does not exist
};

// The table fills these members by position, so their order matters; a case names only as many as
// it needs and takes the defaults for the rest.
struct FeedCase
{
    const char* name;
    ScriptedResponse response;
    std::vector<int> expectedIds;
    // Not simply the number of kept items: where the cache cannot be written, two items are kept
    // but none counts as unread.
    int expectedUnread = 0;
    Folder folder = Folder::empty;
    juce::String serviceCredential = credential;
    bool refused = false;  // nothing listens on the address
};

// Google Test finds this by the argument's namespace; without it, a failing case would be printed
// as raw bytes.
void PrintTo (const FeedCase& c, std::ostream* os) { *os << c.name; }

ScriptedResponse answer (std::string body, int status = 200)
{
    ScriptedResponse r;
    r.status = status;
    r.body = std::move (body);
    // Every answer built here demands the right credential, so a case with another one is refused
    // although its body is perfectly good.
    r.requiredAuthorisation = goodAuthorisation;
    return r;
}

// Works on a copy, so the answer passed in can be used again with another behaviour.
ScriptedResponse withBehaviour (ScriptedResponse r, Behaviour behaviour)
{
    r.behaviour = behaviour;
    return r;
}

std::vector<FeedCase> feedCases()
{
    // The redirect carries a full, valid list as its body and points back to the same server.
    // Following it would show as a second connection, reading its body as two items.
    auto redirect = answer (mixedTags, 302);
    redirect.extraHeaders = "Location: /api/moved\r\n";

    const std::string element = R"({"id": 1, "title": "x", "url": "https://velmora.example/", "tags": "news"})";
    // 80001 elements of 74 bytes come to about six million bytes. The list is valid JSON, so it is
    // its size that must get it refused.
    auto unbounded = answer ("[" + repeated (element + ",", 80000) + element + "]");
    // Without an announced length, the size is known only by counting what arrives.
    unbounded.sendContentLength = false;

    auto invalidUtf8 = answer ({});
    // 0xe9 begins a sequence that the following space breaks off, and 0xff and 0xfe do not occur
    // in UTF-8 at all. The whole answer is refused, not just the title.
    invalidUtf8.body = "[{\"id\": 1, \"title\": \"caf\xe9 \xff\xfe\", \"tags\": \"news\"}]";

    // Broken JSON costs the whole list: several cases hold a good item 5 and still expect nothing.
    // Odd elements in valid JSON are merely passed over. Kept items stay in the server's order, so
    // in oddFields 7 follows 0 although it is for this plug-in. An id is kept once, at its first
    // place: the later 5 in duplicateIds is dropped even though its tag is the plug-in's own.
    return {
        { "mixedTags", answer (mixedTags), { 41, 40 }, 2 },
        { "wrongCredential", answer (mixedTags), {}, 0, Folder::empty, "reader:wrong" },
        { "missingCredential", answer (mixedTags), {}, 0, Folder::empty, "" },
        { "notFoundWithBody", answer (mixedTags, 404), {}, 0 },
        { "serverErrorWithBody", answer (mixedTags, 500), {}, 0 },
        { "redirectNotFollowed", redirect, {}, 0 },
        { "notJson", answer ("<html>news</html>"), {}, 0 },
        { "emptyObject", answer ("{}"), {}, 0 },
        { "null", answer ("null"), {}, 0 },
        { "emptyBody", answer (""), {}, 0 },
        { "truncatedJson", answer (mixedTags.substr (0, 200)), {}, 0 },
        { "cutMidTransfer", withBehaviour (answer (mixedTags), Behaviour::cutMidTransfer), {}, 0 },
        { "fiveMegabytesWithoutLength", unbounded, {}, 0 },
        { "deepNesting", answer (repeated ("[", 100000) + repeated ("]", 100000)), {}, 0 },
        { "invalidUtf8", invalidUtf8, {}, 0 },
        { "neverAnswers", withBehaviour (answer (mixedTags), Behaviour::neverAnswer), {}, 0 },
        { "connectionRefused", {}, {}, 0, Folder::empty, credential, true },
        { "oddFields", answer (R"([
            {"id": "12", "title": "id as text", "tags": "news"},
            {"id": 3.7, "title": "fraction", "tags": "news"},
            {"id": 1e30, "title": "huge", "tags": "news"},
            {"id": 2147483648, "title": "past int", "tags": "news"},
            {"id": 12.0, "title": "whole double", "tags": "news"},
            {"title": "no id", "url": "https://velmora.example/0", "tags": "news"},
            {"id": 7, "tags": "VLMPLG12H"},
            {"id": 8, "title": 42, "url": null, "tags": "news"},
            "a string", 17, null, [1, 2]
          ])"), { 12, 0, 7, 8 }, 4 },
        { "twentyFiveDigitId", answer (R"([{"id": 5, "title": "fine", "tags": "news"},
                                           {"id": 1234567890123456789012345, "title": "long", "tags": "news"}])"), {}, 0 },
        { "tenDigitExponent", answer (R"([{"id": 5, "title": "fine", "tags": "news", "x": 888e8888888888}])"), {}, 0 },
        { "minusBeforeAQuote", answer (R"([{"id": 5, "title": "fine", "x": -", "tags": "news"}])"), {}, 0 },
        { "singleQuotedString", answer (R"([{"id": 5, "title": 'fine', "tags": "news"}])"), {}, 0 },
        { "controlCharacterInATitle", answer ("[{\"id\": 5, \"title\": \"fi\x06ne\", \"tags\": \"news\"}]"), {}, 0 },
        { "tenDigitExponentAfterAPoint", answer (R"([{"id": 5, "title": "fine", "tags": "news", "x": 8.e8888888829}])"), {}, 0 },
        { "duplicateIds", answer (R"([{"id": 5, "title": "first", "tags": "news"},
                                      {"id": 6, "title": "other", "tags": "news"},
                                      {"id": 5, "title": "second", "tags": "VLMPLG12H"}])"), { 5, 6 }, 2 },
        { "shellCharactersInLinks", answer (R"([{"id": 9, "title": "$(touch /tmp/pwned) `id` \"q\"",
                                                "url": "https://velmora.example/a\"b'c$(reboot)`id`", "tags": "news"}])"), { 9 }, 1 },
        { "capsOnTitlesAndItems", answer (manyItems (150, 500)), [] { std::vector<int> ids; for (int i = 1; i <= 100; ++i) ids.push_back (i); return ids; }(), 100 },
        { "corruptCache", answer (mixedTags), { 41, 40 }, 2, Folder::corruptCache },
        { "folderNamedCache", answer (mixedTags), { 41, 40 }, 0, Folder::folderNamedCache },
        { "readOnlyFolder", answer (mixedTags), { 41, 40 }, 0, Folder::readOnly },
        { "missingFolder", answer (mixedTags), { 41, 40 }, 0, Folder::missing },
    };
}

class NewsfeedTable : public ::testing::TestWithParam<FeedCase>
{
};

// Prepares the folder, then the server, then the feed, and checks from the inside out: the feed's
// own state, what the server received, and what is on disk.
TEST_P (NewsfeedTable, takesOverWhatTheServerAnswersWithinItsBounds)
{
    const auto& c = GetParam();
    TempFolder temp;
    // A folder inside the temporary one, so that it can be missing or read-only while the
    // temporary folder itself stays usable.
    auto settingsFolder = temp.folder.getChildFile ("Settings");
    const auto cache = settingsFolder.getChildFile ("newsfeed.xml");

    if (c.folder != Folder::missing)
        settingsFolder.createDirectory();

    if (c.folder == Folder::corruptCache)
        cache.replaceWithText ("<<< not xml");

    if (c.folder == Folder::folderNamedCache)
        cache.createDirectory();

    if (c.folder == Folder::readOnly)
    {
        settingsFolder.setReadOnly (true);

        // A privileged user may write despite the read-only flag, and the case would then prove
        // nothing. The attempt is the only dependable test of that.
        if (settingsFolder.getChildFile ("probe").create().wasOk())
            GTEST_SKIP() << "this user can write into read-only folders";
    }

    std::unique_ptr<LoopbackHttpServer> server;
    // Stays in use only for the refused case; otherwise the running server's address replaces it.
    juce::String baseAddress = refusedBaseAddress();

    if (! c.refused)
    {
        server = std::make_unique<LoopbackHttpServer> (c.response);
        baseAddress = server->getBaseAddress();
    }

    // Declared after the server, so it is destroyed first and its request cannot outlive the
    // server it talks to.
    NewsFeed feed (serviceFor (baseAddress, c.serviceCredential));
    // True means that the download was started, not that it succeeded: the refused address and the
    // missing folder must give true as well.
    ASSERT_TRUE (feed.start (settingsFolder.getFullPathName() + "/"));
    // The neverAnswers case becomes ready only when the request's own deadline runs out, so this
    // limit has to stay above that deadline.
    ASSERT_TRUE (pumpUntil ([&] { return feed.newsReady; }, 20000));

    EXPECT_FALSE (feed.isTimerRunning());

    std::vector<int> ids;
    for (const auto& item : feed.items)
        ids.push_back (item.id);

    EXPECT_EQ (ids, c.expectedIds);
    EXPECT_EQ (feed.unreadCount, c.expectedUnread);
    EXPECT_EQ (feed.hasUnread, c.expectedUnread > 0);

    for (const auto& item : feed.items)
    {
        // The unread count comes from the cache; the flag in the item itself stays false even
        // where nothing counts as unread.
        EXPECT_FALSE (item.read);
        EXPECT_EQ (item.isForThisPlugin, item.tags == "VLMPLG12H");
        EXPECT_TRUE (item.url.endsWith (suffix)) << item.url;
        EXPECT_LE (item.title.length(), newslimits::maxTitleLength);

        // An item without a usable web address gives an empty link, which passes the checks below.
        const auto link = makeSafeWebAddress (item.url);
        for (auto unsafe : { "\"", "'", "`", "$", "(", ")", " " })
            EXPECT_FALSE (link.contains (unsafe)) << link;
    }

    // One GET per start, with the two headers, and no second connection (no redirect, no retry).
    if (server != nullptr)
    {
        EXPECT_EQ (server->getConnectionCount(), 1);
        const auto requests = server->getRequests();
        ASSERT_EQ (requests.size(), 1);
        EXPECT_TRUE (requests[0].startsWith ("GET /api/news HTTP/1.0\r\n")) << requests[0];
        // Matched together with the line breaks on both sides, so that it has to be a complete
        // header line of exactly this content.
        EXPECT_TRUE (requests[0].contains ("\r\nContent-Type: application/json\r\n"));
        EXPECT_TRUE (requests[0].contains ("\r\nAuthorization: Basic " + juce::Base64::toBase64 (c.serviceCredential) + "\r\n"));
    }

    // The cache: written fresh with every kept item unread, or left exactly as it was.
    switch (c.folder)
    {
        case Folder::empty:
        {
            const auto entries = newscache::read (cache);
            // Must stop the test on a mismatch, because the loop below uses one index for the
            // cache, the expected ids and the feed's items. For refused answers both sides are
            // zero.
            ASSERT_EQ ((int) entries.size(), (int) c.expectedIds.size());

            for (int i = 0; i < entries.size(); ++i)
            {
                EXPECT_EQ (entries[i].id, c.expectedIds[(size_t) i]);
                EXPECT_FALSE (entries[i].read);
                EXPECT_EQ (entries[i].isForThisPlugin, feed.items[i].isForThisPlugin);
            }
            break;
        }
        case Folder::corruptCache:
            // A cache that cannot be read is kept byte for byte and not replaced, even though its
            // items count as unread.
            EXPECT_EQ (cache.loadFileAsString(), "<<< not xml");
            break;
        case Folder::folderNamedCache:
            EXPECT_TRUE (cache.isDirectory());
            break;
        case Folder::readOnly:
        case Folder::missing:
            // For the missing folder this also means that the feed did not create it in order to
            // write its cache.
            EXPECT_FALSE (cache.exists());
            break;
    }

    // No temporary file is left behind by the cache write.
    EXPECT_EQ (settingsFolder.findChildFiles (juce::File::findFiles, false, "*_temp*").size(), 0);
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P (Answers, NewsfeedTable, ::testing::ValuesIn (feedCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

// What the kept items hold: the suffix appended as is, even after an existing query.
TEST (Newsfeed, keptItemsCarryTitleTagAndLinkWithCampaignQuery)
{
    LoopbackHttpServer server (answer (mixedTags));
    TempFolder temp;
    NewsFeed feed (serviceFor (server.getBaseAddress()));
    ASSERT_TRUE (feed.start (temp.path()));
    ASSERT_TRUE (pumpUntil ([&] { return feed.newsReady; }, 20000));

    // Stops the test here if an item is missing, since the lines below index the list directly.
    ASSERT_EQ (feed.items.size(), 2);
    EXPECT_EQ (feed.items[0].title, "For this pedal");
    EXPECT_EQ (feed.items[0].tags, "VLMPLG12H");
    EXPECT_TRUE (feed.items[0].isForThisPlugin);
    EXPECT_EQ (feed.items[0].url, "https://velmora.example/pedal" + suffix);
    EXPECT_EQ (feed.items[1].url, "https://velmora.example/news?ref=a" + suffix);
    EXPECT_FALSE (feed.items[1].isForThisPlugin);
}

// A server that stalls: destroying the feed cancels the request instead of waiting it out.
TEST (Newsfeed, destroyingTheFeedDuringAStalledRequestIsQuick)
{
    // The two behaviours hold the request at different stages, waiting for any answer and waiting
    // for the rest of one; cancelling has to work in both.
    for (auto behaviour : { Behaviour::neverAnswer, Behaviour::trickle })
    {
        SCOPED_TRACE ((int) behaviour);
        auto response = withBehaviour (answer (mixedTags), behaviour);
        LoopbackHttpServer server (response);
        TempFolder temp;

        auto service = serviceFor (server.getBaseAddress());
        // Both limits lie far above the three seconds allowed below, so a quick end can only come
        // from the cancellation and not from a time-out.
        service.connectTimeoutMs = 30000;
        service.deadlineMs = 60000;
        auto feed = std::make_unique<NewsFeed> (service);
        ASSERT_TRUE (feed->start (temp.path()));
        // Without this wait the feed might be destroyed before its request is under way, and the
        // test would pass without cancelling anything.
        ASSERT_TRUE (server.waitForConnections (1, 5000));
        // Gives the download thread time to get from connecting to waiting for data.
        juce::Thread::sleep (300);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        feed.reset();
        const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;

        EXPECT_LT (elapsedMs, 3000.0);  // about a second, far from the 14 s stop time-out
        EXPECT_TRUE (server.waitForClientToLeave (1, 3000));
        // A cancelled request must not be treated as an empty answer and written to the cache.
        EXPECT_FALSE (temp.folder.getChildFile ("newsfeed.xml").exists());
    }
}
} // namespace
} // namespace brimlow::test
