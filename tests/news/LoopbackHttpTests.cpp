// A news service on this machine over plain http: the request goes straight to it, whatever
// proxy the environment names, and answers the client cannot take whole are dropped.
#include "LoopbackHttpServer.h"
#include "NewsTestSupport.h"

#include "news/NewsDownloadThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace brimlow::test
{
namespace
{
const std::string direct = R"([{"id": 7, "title": "straight from the service", "tags": "news"}])";
const std::string viaProxy = R"([{"id": 666, "title": "from the proxy", "tags": "news"}])";

ScriptedResponse answer (const std::string& body)
{
    ScriptedResponse response;
    response.body = body;
    return response;
}

// Sets environment variables for its lifetime (nullopt: unset), then puts the old values back.
class ScopedEnvironment
{
public:
    explicit ScopedEnvironment (const std::map<std::string, std::optional<std::string>>& values)
    {
        for (const auto& [name, value] : values)
        {
            const auto* old = std::getenv (name.c_str());
            saved[name] = old != nullptr ? std::optional<std::string> (old) : std::nullopt;
            set (name, value);
        }
    }

    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved)
            set (name, value);
    }

private:
    static void set (const std::string& name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            setenv (name.c_str(), value->c_str(), 1);
        else
            unsetenv (name.c_str());
    }

    std::map<std::string, std::optional<std::string>> saved;
};

std::vector<int> fetchIds (const NewsService& service)
{
    NewsDownloadThread thread (service);
    thread.fetchNews();
    std::vector<int> ids;
    for (const auto& item : thread.downloaded)
        ids.push_back (item.id);
    return ids;
}
} // namespace

// Every proxy variable the HTTP library reads points at a second loopback server, and no
// exemption is set: the request still reaches the service, and the proxy sees no connection.
TEST (LoopbackHttp, proxyVariablesLeaveLoopbackRequestsAlone)
{
    LoopbackHttpServer service (answer (direct));
    LoopbackHttpServer proxy (answer (viaProxy));
    const std::string proxyAddress = "http://127.0.0.1:" + std::to_string (proxy.getPort());
    const ScopedEnvironment environment ({
        { "http_proxy", proxyAddress }, { "HTTP_PROXY", proxyAddress },
        { "all_proxy", proxyAddress }, { "ALL_PROXY", proxyAddress },
        { "no_proxy", std::nullopt }, { "NO_PROXY", std::nullopt },
    });

    for (const auto& base : { service.getBaseAddress(),
                              "http://localhost:" + juce::String (service.getPort()) })
    {
        SCOPED_TRACE (base);
        auto news = serviceFor (service);
        news.baseAddress = base;
        EXPECT_EQ (fetchIds (news), std::vector<int> ({ 7 }));
    }

    EXPECT_EQ (service.getConnectionCount(), 2);
    EXPECT_EQ (proxy.getConnectionCount(), 0);

    const auto request = service.getRequests()[0];
    EXPECT_TRUE (request.startsWith ("GET /news HTTP/1.0\r\nHost: 127.0.0.1:" + juce::String (service.getPort()) + "\r\n"))
        << request;
}

// Answers that a plain reader could mistake for a whole body are dropped, quickly.
TEST (LoopbackHttp, answersThatCannotBeTakenWholeAreDropped)
{
    struct Case
    {
        const char* name;
        juce::String extraHeaders;
        bool sendContentLength = true;
        std::size_t maxBodyBytes = 1024 * 1024;
    };

    const Case cases[] = {
        { "in chunks", "Transfer-Encoding: chunked\r\n", false },
        { "two lengths that differ", "Content-Length: 5\r\n" },
        { "announced length over the limit", {}, true, direct.size() - 1 },
        { "body over the limit, no length", {}, false, direct.size() - 1 },
        { "a head without end", "X-Filler: " + juce::String::repeatedString ("x", 70000) + "\r\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto response = answer (direct);
        response.extraHeaders = c.extraHeaders;
        response.sendContentLength = c.sendContentLength;
        LoopbackHttpServer server (response);

        auto service = serviceFor (server);
        service.maxBodyBytes = c.maxBodyBytes;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (fetchIds (service).empty());
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0);
        EXPECT_EQ (server.getConnectionCount(), 1);
    }

    // The same answer within the limit, with or without its length, is taken.
    for (const bool withLength : { true, false })
    {
        auto response = answer (direct);
        response.sendContentLength = withLength;
        LoopbackHttpServer server (response);
        auto service = serviceFor (server);
        service.maxBodyBytes = direct.size();
        EXPECT_EQ (fetchIds (service), std::vector<int> ({ 7 }));
    }
}
} // namespace brimlow::test
