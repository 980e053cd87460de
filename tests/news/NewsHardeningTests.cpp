// The news feed against hosts and servers that misbehave: a server that trickles its answer, a
// machine without libcurl, a build without a news service, an editor closed with the bell's menu
// open, and a credential that must never show.
#include "LoopbackHttpServer.h"
#include "NewsTestSupport.h"
#include "SettingsFolder.h"

#include "editor/BrimlowEditor.h"
#include "news/NewsDownloadThread.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
namespace
{
double secondsToFetch (NewsDownloadThread& thread)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    thread.fetchNews();
    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

// Collects what is logged while it exists.
struct LogCapture : juce::Logger
{
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};
} // namespace

// A server that sends just over the stall limit (150 bytes a second) keeps the news thread no
// longer than the deadline and a second.
TEST (NewsHardening, aTricklingServerIsCutOffAtTheDeadline)
{
    ScriptedResponse slow;
    slow.body = "[" + std::string (20000, ' ') + "]";
    slow.behaviour = ScriptedResponse::Behaviour::trickle;
    slow.bytesPerSecond = 150;
    LoopbackHttpServer server (slow);

    auto service = serviceFor (server);
    service.deadlineMs = 2000;
    NewsDownloadThread thread (service);
    EXPECT_LT (secondsToFetch (thread), 3.0);
    EXPECT_TRUE (thread.done.load());
    EXPECT_TRUE (thread.downloaded.isEmpty());
}

// Where libcurl cannot be loaded the framework would call through a null table: an https feed
// makes no request and ends at once, and the processor carries on. A feed on this machine over
// plain http does not need the library.
TEST (NewsHardening, noHttpLibraryMeansNoRequestAndNoCrash)
{
    SettingsFolder settings (false);
    LoopbackHttpServer server ({});
    auto plain = serviceFor (server);
    plain.httpLibraryNames = { "libbrimlow-hidden-curl.so" };
    EXPECT_FALSE (plain.httpLibraryIsAvailable());

    auto https = plain;
    https.baseAddress = "https://127.0.0.1:" + juce::String (server.getPort()) + "/";
    NewsDownloadThread secure (https);
    EXPECT_LT (secondsToFetch (secure), 1.0);
    EXPECT_TRUE (secure.done.load());
    {
        BrimlowProcessor processor (https);
        ASSERT_TRUE (pumpUntil ([&] { return processor.newsfeed->newsReady; }, 5000));
        EXPECT_EQ (processor.newsfeed->unreadCount, 0);
    }
    EXPECT_EQ (server.getConnectionCount(), 0);

    NewsDownloadThread direct (plain);
    direct.fetchNews();
    EXPECT_EQ (server.getConnectionCount(), 1);
}

// A build without a news address shows neither the bell nor "Disable Newsfeed"; with one, both.
TEST (NewsHardening, withoutANewsServiceThereIsNoBellAndNoNewsSwitch)
{
    SettingsFolder settings (false);
    LoopbackHttpServer server ({});

    for (const bool configured : { false, true })
    {
        SCOPED_TRACE (configured ? "configured" : "no news address");
        BrimlowProcessor processor (configured ? serviceFor (server) : NewsService {});
        EXPECT_EQ (processor.newsEnabled, configured);

        BrimlowEditor editor (processor);
        EXPECT_EQ (editor.newsFeed->isVisible(), configured);
        EXPECT_EQ (editor.settingsWindow.getPanel().newsToggle.isVisible(), configured);
    }
}

// The bell's menu goes with the editor, at once: it draws with the editor's look-and-feel.
TEST (NewsHardening, closingTheEditorTakesTheBellsMenuWithIt)
{
    tolerateMissingWindowManager();
    SettingsFolder settings (false);
    LoopbackHttpServer server ({});
    BrimlowProcessor processor (serviceFor (server));
    auto editor = std::make_unique<BrimlowEditor> (processor);
    editor->setVisible (true);
    editor->addToDesktop (0);
    editor->newsFeed->showNewsMenu();
    pumpUntil ([] { return false; }, 100);

    // A dismissed menu leaves the modal state at once and is deleted a moment later, so what
    // counts is whether a menu is still open (modal). Without a window manager nothing holds the
    // focus and the menu closes by itself: ctest runs this through with-window-manager.sh.
    auto& modal = *juce::ModalComponentManager::getInstance();
    if (modal.getNumModalComponents() == 0)
        GTEST_SKIP() << "the menu closed by itself before the editor (run through tests/widgets/with-window-manager.sh)";

    editor.reset();
    EXPECT_EQ (modal.getNumModalComponents(), 0) << "a menu was left open";
}

// The credential goes out in the request and nowhere else: not into the log, the cache or
// anything the feed keeps, whether the server refuses it or answers nonsense.
TEST (NewsHardening, theCredentialNeverShows)
{
    const juce::String credential = "brimlow-user:s3cret-Credential";
    const auto encoded = juce::Base64::toBase64 (credential);

    for (const bool refuse : { true, false })
    {
        SCOPED_TRACE (refuse ? "refused" : "nonsense answer");
        SettingsFolder settings (false);
        ScriptedResponse response;
        response.body = refuse ? "[]" : "<html>not the news</html>";
        response.requiredAuthorisation = refuse ? "Basic bm9ib2R5" : "";
        LoopbackHttpServer server (response);
        LogCapture log;

        auto service = serviceFor (server);
        service.credential = credential;
        {
            BrimlowProcessor processor (service);
            ASSERT_TRUE (pumpUntil ([&] { return processor.newsfeed->newsReady; }, 10000));
            for (const auto& item : processor.newsfeed->items)
                EXPECT_FALSE (item.title.contains ("s3cret") || item.url.contains ("s3cret"));
        }

        ASSERT_EQ (server.getRequests().size(), 1);
        EXPECT_TRUE (server.getRequests()[0].contains ("Authorization: Basic " + encoded));
        const auto cache = settings.cache().loadFileAsString();
        for (const auto& text : { cache, log.lines.joinIntoString ("\n") })
        {
            EXPECT_FALSE (text.contains ("s3cret")) << text;
            EXPECT_FALSE (text.contains (encoded)) << text;
        }
    }
}
} // namespace brimlow::test
