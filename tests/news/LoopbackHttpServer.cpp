/*
 * Serves one scripted HTTP answer on a loopback port, handling one connection at a time on a
 * background thread. The constructor opens the listener before starting that thread, so the port
 * is known once construction ends. run() accepts a client, counts it and hands it to serve(),
 * which records the request and then answers, stays silent, trickles or cuts the body short. Test
 * threads watch progress through two atomic counters and a request list guarded by a lock.
 */
#include "LoopbackHttpServer.h"

#include <csignal>
#include <cstdlib>

namespace brimlow::test
{
// Every server constructor calls this, so a test that needs the exemptions unset must unset them
// after creating its servers.
void bypassProxiesForLoopback()
{
    // A client that leaves mid-answer must not end the test run through SIGPIPE.
    std::signal (SIGPIPE, SIG_IGN);
    setenv ("NO_PROXY", "127.0.0.1,localhost", 1);
    setenv ("no_proxy", "127.0.0.1,localhost", 1);
}

LoopbackHttpServer::LoopbackHttpServer (ScriptedResponse scripted)
    : juce::Thread ("Loopback HTTP server"), response (std::move (scripted))
{
    bypassProxiesForLoopback();

    if (listener.createListener (0, "127.0.0.1"))
        port = listener.getBoundPort();

    startThread();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The thread must end before the listener closes, because run() polls it. The longest single
    // wait for input in serve() is 2000 ms, well within these 5000.
    stopThread (5000);
    listener.close();
}

juce::StringArray LoopbackHttpServer::getRequests() const
{
    const juce::ScopedLock sl (requestLock);
    return requests;
}

bool LoopbackHttpServer::waitForConnections (int count, int timeoutMs) const
{
    // The unsigned difference survives the counter's wrap: from 4294967290 to 4 it still gives 10
    // ms.
    for (auto start = juce::Time::getMillisecondCounter(); connections.load() < count;)
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

bool LoopbackHttpServer::waitForClientToLeave (int count, int timeoutMs) const
{
    for (auto start = juce::Time::getMillisecondCounter(); closedByClient.load() < count;)
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

void LoopbackHttpServer::run()
{
    while (! threadShouldExit())
    {
        // The short wait lets the loop notice a stop request within about 20 ms when nobody
        // connects.
        if (listener.waitUntilReady (true, 20) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

        if (client == nullptr)
            continue;

        // Counted before the request is read, so waitForConnections can return while getRequests()
        // still lacks this request.
        ++connections;
        serve (*client);
        client->close();
    }
}

bool LoopbackHttpServer::sendText (juce::StreamingSocket& client, const juce::String& text)
{
    // The length is in bytes, not characters: "é" counts as 2.
    const auto size = (int) text.getNumBytesAsUTF8();
    return client.write (text.toRawUTF8(), size) == size;
}

void LoopbackHttpServer::serve (juce::StreamingSocket& client)
{
    // The request head, up to the empty line.
    juce::MemoryBlock head;

    // The whole head is searched after each read because the empty line may arrive split over two.
    // At 64 KiB reading stops and the request is recorded and answered as it stands.
    while (! head.toString().contains ("\r\n\r\n") && head.getSize() < 65536 && ! threadShouldExit())
    {
        if (client.waitUntilReady (true, 2000) != 1)
            return;

        char buffer[1024];
        const auto numRead = client.read (buffer, (int) sizeof (buffer), false);

        if (numRead <= 0)
            return;

        head.append (buffer, (size_t) numRead);
    }

    const auto request = head.toString();
    {
        const juce::ScopedLock sl (requestLock);
        requests.add (request);
    }

    const auto waitForClientToLeave = [&] {
        while (! threadShouldExit())
        {
            const auto ready = client.waitUntilReady (true, 20);
            char byte;

            // Readable with nothing to read means the client closed; bytes it still sends are
            // discarded one at a time.
            if (ready < 0 || (ready == 1 && client.read (&byte, 1, false) <= 0))
            {
                ++closedByClient;
                return;
            }
        }
    };

    if (response.behaviour == ScriptedResponse::Behaviour::neverAnswer)
    {
        waitForClientToLeave();
        return;
    }

    auto status = response.status;
    const auto* body = &response.body;
    const std::string unauthorisedBody ("{\"error\":\"unauthorised\"}");

    // The line breaks on both sides make the whole header line match, so a longer value with the
    // same beginning still gets 401.
    if (response.requiredAuthorisation.isNotEmpty()
        && ! request.contains ("\r\nAuthorization: " + response.requiredAuthorisation + "\r\n"))
    {
        status = 401;
        body = &unauthorisedBody;
    }

    const auto bodySize = (int) body->size();
    juce::String headers;
    headers << "HTTP/1.1 " << status << " Scripted\r\n"
            << "Content-Type: application/json\r\n"
            << "Connection: close\r\n"
            << response.extraHeaders;

    // A 10-byte body is announced as 20, so the client is still expecting data when run() closes
    // the connection.
    if (response.behaviour == ScriptedResponse::Behaviour::cutMidTransfer)
        headers << "Content-Length: " << bodySize * 2 << "\r\n";
    else if (response.sendContentLength)
        headers << "Content-Length: " << bodySize << "\r\n";

    headers << "\r\n";

    if (! sendText (client, headers))
        return;

    if (response.behaviour == ScriptedResponse::Behaviour::trickle)
    {
        // A few bytes every 100 ms (or one byte at a time, slower), while watching for the
        // client to leave.
        const int chunk = juce::jmax (1, response.bytesPerSecond / 10);
        // At 250 bytes per second, 25 bytes go out every 100 ms; at 1, a single byte every 1000
        // ms.
        const int pauseMs = 1000 * chunk / juce::jmax (1, response.bytesPerSecond);

        for (int i = 0; i < bodySize && ! threadShouldExit(); i += chunk)
        {
            const int n = juce::jmin (chunk, bodySize - i);
            if (client.write (body->data() + i, n) != n)
            {
                ++closedByClient;
                return;
            }

            // The pause is split into 20 ms waits, so a departing client or a stop request is
            // noticed during it.
            for (int t = 0; t < pauseMs / 20 && ! threadShouldExit(); ++t)
            {
                const auto ready = client.waitUntilReady (true, 20);
                char byte;

                if (ready < 0 || (ready == 1 && client.read (&byte, 1, false) <= 0))
                {
                    ++closedByClient;
                    return;
                }
            }
        }

        return;
    }

    client.write (body->data(), bodySize);
}

juce::String refusedBaseAddress()
{
    // Port 0 makes the system pick a free port; its number must be read before the socket closes.
    juce::StreamingSocket socket;
    socket.createListener (0, "127.0.0.1");
    const auto port = socket.getBoundPort();
    socket.close();
    return "http://127.0.0.1:" + juce::String (port) + "/";
}
} // namespace brimlow::test
