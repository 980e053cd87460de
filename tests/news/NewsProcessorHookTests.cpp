// The processor's news feed: started at construction unless the stored settings switch it off,
// and stopped first when the processor goes.
#include "LoopbackHttpServer.h"
#include "NewsTestSupport.h"
#include "SettingsFolder.h"

#include "plugin/BrimlowProcessor.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
namespace
{
ScriptedResponse oneItem (ScriptedResponse::Behaviour behaviour = ScriptedResponse::Behaviour::answer)
{
    ScriptedResponse response;
    response.body = R"([{"id": 1, "title": "One", "url": "https://velmora.example/1", "tags": "VLMPLG12H"}])";
    response.behaviour = behaviour;
    return response;
}

TEST (NewsProcessorHook, disabledFeedMakesNoRequestAndLeavesTheCacheAlone)
{
    SettingsFolder settings (true);
    LoopbackHttpServer server (oneItem());

    {
        BrimlowProcessor processor (serviceFor (server));
        EXPECT_FALSE (processor.newsEnabled);
        pumpFor (1200);
        EXPECT_FALSE (processor.newsfeed->newsReady);
        EXPECT_FALSE (processor.newsfeed->thread.isThreadRunning());
    }

    EXPECT_EQ (server.getConnectionCount(), 0);
    EXPECT_FALSE (settings.cache().exists());
}

TEST (NewsProcessorHook, enabledFeedDownloadsOnceIntoTheSettingsFolder)
{
    SettingsFolder settings (false);
    LoopbackHttpServer server (oneItem());

    BrimlowProcessor processor (serviceFor (server));
    EXPECT_TRUE (processor.newsEnabled);
    ASSERT_TRUE (pumpUntil ([&] { return processor.newsfeed->newsReady; }, 20000));

    EXPECT_EQ (processor.newsfeed->items.size(), 1);
    EXPECT_EQ (processor.newsfeed->unreadCount, 1);
    EXPECT_TRUE (settings.cache().existsAsFile());
    EXPECT_EQ (server.getConnectionCount(), 1);
}

TEST (NewsProcessorHook, processorGoesQuicklyWhileTheServerStalls)
{
    SettingsFolder settings (false);
    LoopbackHttpServer server (oneItem (ScriptedResponse::Behaviour::neverAnswer));

    auto processor = std::make_unique<BrimlowProcessor> (serviceFor (server));
    ASSERT_TRUE (server.waitForConnections (1, 5000));

    // The request is cancelled: the processor does not wait for the request's 10 s deadline (the
    // bound leaves room for a loaded machine; a three-second bound failed once under ctest -j2).
    const auto start = juce::Time::getMillisecondCounterHiRes();
    processor.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 0.8 * NewsService().deadlineMs);
    EXPECT_TRUE (server.waitForClientToLeave (1, 3000));
}
} // namespace
} // namespace brimlow::test
