// A small HTTP server on 127.0.0.1 (port chosen by the system) for the news tests: every
// connection gets the same scripted answer; requests and connections are recorded.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>

namespace brimlow::test
{
struct ScriptedResponse
{
    enum class Behaviour
    {
        answer,          // status line, headers and the whole body, then close
        neverAnswer,     // read the request, then say nothing until the client leaves
        trickle,         // headers, then the body at bytesPerSecond
        cutMidTransfer,  // announce twice the body's length, send the body, close
    };

    int status = 200;
    std::string body;                    // bytes, sent as they are
    Behaviour behaviour = Behaviour::answer;
    bool sendContentLength = true;
    int bytesPerSecond = 1;              // trickle's pace
    juce::String extraHeaders;           // each line ending in "\r\n"
    juce::String requiredAuthorisation;  // when set, any other Authorization value gets 401
};

// Keeps loopback requests away from any proxy configured in the environment.
void bypassProxiesForLoopback();

class LoopbackHttpServer : private juce::Thread
{
public:
    explicit LoopbackHttpServer (ScriptedResponse response);
    ~LoopbackHttpServer() override;

    int getPort() const { return port; }
    juce::String getBaseAddress() const { return "http://127.0.0.1:" + juce::String (port) + "/"; }

    int getConnectionCount() const { return connections.load(); }
    int getClosedByClientCount() const { return closedByClient.load(); }
    juce::StringArray getRequests() const;

    // Pumps nothing: waits on this thread for the count to be reached (false on time-out).
    bool waitForConnections (int count, int timeoutMs) const;
    bool waitForClientToLeave (int count, int timeoutMs) const;

private:
    void run() override;
    void serve (juce::StreamingSocket& client);
    bool sendText (juce::StreamingSocket& client, const juce::String& text);

    const ScriptedResponse response;
    juce::StreamingSocket listener;
    int port = 0;

    std::atomic<int> connections { 0 }, closedByClient { 0 };
    juce::CriticalSection requestLock;
    juce::StringArray requests;
};

// A loopback address where nothing listens.
juce::String refusedBaseAddress();
} // namespace brimlow::test
