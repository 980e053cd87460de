// Where the feed may connect, and that a build without a news address never goes online.
#include "LoopbackHttpServer.h"
#include "NewsTestSupport.h"

#include "news/NewsFeed.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brimlow::test
{
namespace
{
// Two of the tests use NewsService by itself: endpoint() joins base address and path, or returns
// an empty string to refuse them, isUsable() has to agree with that, and authorisationHeader()
// encodes the credential. The third starts a default NewsFeed and looks for traces in its thread,
// its timer, a proxy and a temporary folder. It changes the environment of the whole process, so
// it removes its proxy variables again at the end.
TEST (NewsService, endpointAllowsHttpsAndLoopbackHttpOnly)
{
    struct Case
    {
        const char* base;
        const char* path;
        const char* endpoint;
    };

    const Case cases[] = {
        { "https://news.velmora.example", "/api/news", "https://news.velmora.example/api/news" },
        { "https://news.velmora.example/", "api/news", "https://news.velmora.example/api/news" },
        { "https://news.velmora.example/v1", "//double", "https://news.velmora.example/v1//double" },
        { "http://127.0.0.1:8080", "/feed", "http://127.0.0.1:8080/feed" },
        { "http://127.1.2.3/", "", "http://127.1.2.3/" },
        { "http://localhost:9", "x", "http://localhost:9/x" },
        { "http://[::1]:9/", "x", "http://[::1]:9/x" },
        { "", "/api/news", "" },
        { "http://news.velmora.example", "/api/news", "" },
        { "http://127.0.0.1.velmora.example/", "x", "" },
        { "http://128.0.0.1/", "x", "" },
        { "https://user:pw@news.velmora.example/", "x", "" },
        { "http://user@127.0.0.1/", "x", "" },
        { "ftp://127.0.0.1/", "x", "" },
        { "file:///etc/", "passwd", "" },
        { "news.velmora.example", "x", "" },
        { "https://news.velmora.example/", "a b", "" },
        { "https://news.velmora.example/", "a\r\nHost: evil", "" },
    };

    for (const auto& c : cases)
    {
        NewsService service;
        service.baseAddress = c.base;
        service.path = c.path;
        EXPECT_EQ (service.endpoint(), juce::String (c.endpoint)) << c.base << " + " << c.path;
        EXPECT_EQ (service.isUsable(), juce::String (c.endpoint).isNotEmpty());
    }
}

TEST (NewsService, authorisationIsBasicWithTheBase64Credential)
{
    NewsService service;
    // The whole text is encoded in one piece, colon and space included: 19 bytes give 28
    // characters, the last two being padding.
    service.credential = "Aladdin:open sesame";
    EXPECT_EQ (service.authorisationHeader(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

// This build's settings: without a configured address the feed starts nothing at all. Every
// request curl could make is steered into a proxy on loopback, which must see no connection.
TEST (NewsService, unconfiguredBuildMakesNoNetworkCall)
{
    // Skipping returns at once, before the environment has been touched.
    if (NewsService::fromBuild().baseAddress.isNotEmpty())
        GTEST_SKIP() << "this build was configured with a news address";

    LoopbackHttpServer proxy ({});
    const auto proxyAddress = proxy.getBaseAddress();

    for (auto name : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy" })
        setenv (name, proxyAddress.toRawUTF8(), 1);

    // Hosts listed in these variables are reached directly, so a leftover entry would let a
    // request slip past the proxy unseen.
    unsetenv ("NO_PROXY");
    unsetenv ("no_proxy");

    TempFolder temp;
    {
        // The inner scope destroys the feed before connections and files are counted, so its
        // shutdown is covered too.
        NewsFeed feed;
        EXPECT_FALSE (feed.start (temp.path()));
        EXPECT_FALSE (feed.thread.isThreadRunning());
        EXPECT_FALSE (feed.isTimerRunning());

        // Gives a late timer or thread more than a second to show itself.
        pumpFor (1200);
        EXPECT_FALSE (feed.newsReady);
        EXPECT_EQ (feed.cacheFile, juce::File());
    }

    EXPECT_EQ (proxy.getConnectionCount(), 0);
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // The proxy ends with this test, so later tests in the same process must not be sent to it.
    for (auto name : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy" })
        unsetenv (name);

    bypassProxiesForLoopback();
}
} // namespace
} // namespace brimlow::test
