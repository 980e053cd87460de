// The bell in the editor: shown only with the feed switched on, fed by the editor's timer, and
// its links handed to the editor's browser launcher.
#include "LoopbackHttpServer.h"
#include "NewsTestSupport.h"
#include "SettingsFolder.h"

#include "editor/BrimlowEditor.h"
#include "news/NewsCache.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
namespace
{
// Notes each address instead of opening a browser. The list belongs to the fixture, because the
// launcher itself is moved into the editor, out of the test's reach.
struct RecordingBrowser : BrowserLauncher
{
    explicit RecordingBrowser (juce::StringArray& o) : opened (o) {}

    bool openWebPage (const juce::String& address) override
    {
        opened.add (address);
        return true;
    }

    juce::StringArray& opened;
};

// Runs a real processor and editor against a loopback news server. Settings and server are members
// initialised before the constructor body, so both exist when the processor is created with the
// server's address.
struct EditorWithNews
{
    EditorWithNews (bool newsfeedDisabled)
        : settings (newsfeedDisabled), server (twoItems())
    {
        NewsService service;
        service.baseAddress = server.getBaseAddress();
        service.path = "news";
        processor = std::make_unique<BrimlowProcessor> (service);

        EditorSeams seams;
        seams.browser = std::make_unique<RecordingBrowser> (opened);
        editor = std::make_unique<BrimlowEditor> (*processor, std::move (seams));
    }

    ~EditorWithNews()
    {
        // The editor holds a reference to the processor, so it has to go first.
        editor.reset();
        processor.reset();
    }

    static ScriptedResponse twoItems()
    {
        ScriptedResponse response;
        response.body = R"([{"id": 2, "title": "Ours", "url": "https://velmora.example/2", "tags": "VLMPLG12H"},
                            {"id": 1, "title": "General", "url": "https://velmora.example/1", "tags": "news"}])";
        return response;
    }

    NewsBell& bell() { return *editor->newsFeed; }

    SettingsFolder settings;
    LoopbackHttpServer server;
    juce::StringArray opened;
    std::unique_ptr<BrimlowProcessor> processor;
    std::unique_ptr<BrimlowEditor> editor;
};

TEST (NewsInTheEditor, timerFeedsTheBellAndASeenMenuMarksTheNewsRead)
{
    EditorWithNews e (false);
    EXPECT_TRUE (e.bell().isVisible());

    // Pumping the message loop lets the editor's timer run, which carries the downloaded items to
    // the bell.
    ASSERT_TRUE (pumpUntil ([&] { return e.bell().newsItems.size() == 2; }, 20000));
    EXPECT_EQ (e.bell().icon.badgeCount, 2);
    EXPECT_EQ (e.bell().cacheEntries.size(), 2);

    // Result 1 stands for the first item, id 2; its link is opened with the campaign parameters
    // appended.
    e.bell().handleMenuResult (1);
    ASSERT_EQ (e.opened.size(), 1);
    EXPECT_EQ (e.opened[0], "https://velmora.example/2?utm_source=VLMPLG12H&utm_medium=newsfeed&utm_campaign=plugin_newsfeed");

    // Setting the flag directly stands in for showing a menu; the editor's timer then clears the
    // badge and the cache entries become read.
    e.bell().menuOpened = true;
    ASSERT_TRUE (pumpUntil ([&] { return e.bell().icon.badgeCount == 0; }, 2000));

    for (const auto& entry : newscache::read (e.settings.cache()))
        EXPECT_TRUE (entry.read);

    // Opening a link and marking the news read cause no second download.
    EXPECT_EQ (e.server.getConnectionCount(), 1);
}

TEST (NewsInTheEditor, bellIsHiddenWhenTheFeedIsSwitchedOff)
{
    EditorWithNews e (true);
    EXPECT_FALSE (e.bell().isVisible());

    // Absence can't be waited for, so the loop runs for a fixed 800 ms, giving the timer the
    // chance to act before checking that nothing was fetched or written.
    pumpFor (800);
    EXPECT_TRUE (e.bell().newsItems.isEmpty());
    EXPECT_EQ (e.server.getConnectionCount(), 0);
    EXPECT_FALSE (e.settings.cache().exists());
}
} // namespace
} // namespace brimlow::test
