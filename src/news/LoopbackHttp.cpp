/*
 * Fetches the news over a raw socket in one blocking call on the caller's thread. getFromLoopback
 * splits the endpoint with parseTarget, connects, sends one request through sendAll and then polls
 * for the answer. Bytes gather in head until the blank line turns up; readHead then judges status
 * and length, and what follows goes into body. A refusal or an expired limit returns false,
 * possibly with part of an answer in body, so body counts only when the result is true.
 */
#include "news/LoopbackHttp.h"

#include <algorithm>
#include <string>

#include <sys/socket.h>

namespace brimlow
{
namespace
{
// Longest single wait for data, so that shouldStop and the time limits are looked at again while
// the server is silent.
constexpr int pollMs = 100;
constexpr size_t maxHeadBytes = 64 * 1024;

struct Target
{
    juce::String host;          // as the resolver takes it: an IPv6 literal without brackets
    int port = 80;
    juce::String authority;     // for the Host header
    juce::String pathAndQuery;  // starts with "/", no fragment
};

// The parts of an endpoint that NewsService::endpoint() let through as plain http.
bool parseTarget (const juce::String& address, Target& target)
{
    if (! address.startsWithIgnoreCase ("http://"))
        return false;

    const auto rest = address.substring (7);
    const auto end = rest.indexOfAnyOf ("/?#");
    target.authority = end < 0 ? rest : rest.substring (0, end);
    const auto tail = end < 0 ? juce::String() : rest.substring (end).upToFirstOccurrenceOf ("#", false, false);
    target.pathAndQuery = tail.startsWithChar ('/') ? tail : "/" + tail;

    // The port: nothing, or ":" and digits after the host.
    juce::String port;
    if (target.authority.startsWithChar ('['))
    {
        // "[::1]:8080" gives the host "::1" and the port text ":8080"; the colons inside the
        // brackets must not be taken for the port separator.
        target.host = target.authority.substring (1).upToFirstOccurrenceOf ("]", false, false);
        port = target.authority.fromFirstOccurrenceOf ("]", false, false);
    }
    else
    {
        target.host = target.authority.upToFirstOccurrenceOf (":", false, false);
        port = target.authority.substring (target.host.length());
    }

    if (port.isNotEmpty())
    {
        if (! port.startsWithChar (':'))
            return false;
        port = port.substring (1);
        // At most five digits keeps getIntValue clear of overflow; a value such as 99999 still
        // passes here and is refused by the range check below.
        if (port.isEmpty() || port.length() > 5 || ! port.containsOnly ("0123456789"))
            return false;
        target.port = port.getIntValue();
    }

    return target.host.isNotEmpty() && target.port > 0 && target.port < 65536;
}

// What the response head says: false when the answer is not a whole, plain 200.
bool readHead (const juce::String& head, juce::int64& announcedLength)
{
    juce::StringArray lines;
    // Splits at each "\r" and each "\n", which leaves empty strings between the pairs, hence their
    // removal. Without any line left, lines[0] is an empty string and fails the status test.
    lines.addTokens (head, "\r\n", {});
    lines.removeEmptyStrings();

    const auto statusLine = lines[0];
    if (! statusLine.startsWith ("HTTP/1.") || statusLine.fromFirstOccurrenceOf (" ", false, false).getIntValue() != 200)
        return false;

    // -1 means no length was announced; 0 is a real length, an empty body.
    announcedLength = -1;
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto name = lines[i].upToFirstOccurrenceOf (":", false, false).trim();
        const auto value = lines[i].fromFirstOccurrenceOf (":", false, false).trim();

        // Not expected from an HTTP/1.0 request; a body in chunks is not taken.
        if (name.equalsIgnoreCase ("Transfer-Encoding"))
            return false;

        if (name.equalsIgnoreCase ("Content-Length"))
        {
            // Eighteen digits always fit into an int64. A repeated Content-Length passes if it
            // agrees with the first and is refused if it differs.
            if (value.isEmpty() || value.length() > 18 || ! value.containsOnly ("0123456789")
                || (announcedLength >= 0 && announcedLength != value.getLargeIntValue()))
                return false;
            announcedLength = value.getLargeIntValue();
        }
    }

    return true;
}

// The head as text; a byte outside printable ASCII (none belongs in the fields read here)
// becomes "?".
juce::String asciiText (const char* begin, const char* end)
{
    std::string text (begin, end);
    for (auto& c : text)
        if ((c < 0x20 || c > 0x7e) && c != '\r' && c != '\n' && c != '\t')
            c = '?';
    return juce::String (text.c_str(), text.size());
}

bool sendAll (juce::StreamingSocket& socket, const juce::String& text)
{
    const auto* data = text.toRawUTF8();
    auto remaining = text.getNumBytesAsUTF8();

    // send may take fewer bytes than offered, so the rest is offered again from where it stopped.
    while (remaining > 0)
    {
        // MSG_NOSIGNAL: a server that has gone must not end the host with SIGPIPE.
        const auto sent = ::send (socket.getRawSocketHandle(), data, remaining, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        remaining -= (size_t) sent;
    }

    return true;
}
} // namespace

bool getFromLoopback (const NewsService& service, const juce::String& headerLines,
                      const std::function<bool()>& shouldStop, juce::MemoryBlock& body)
{
    body.reset();

    Target target;
    if (! parseTarget (service.endpoint(), target))
        return false;

    const auto start = juce::Time::getMillisecondCounter();
    // Unsigned subtraction stays right when the 32-bit millisecond counter wraps round to 0.
    const auto elapsedSince = [] (juce::uint32 t) { return (int) (juce::Time::getMillisecondCounter() - t); };
    const auto timeLeft = [&] { return service.deadlineMs - elapsedSince (start); };

    juce::StreamingSocket socket;
    if (! socket.connect (target.host, target.port, juce::jmax (1, juce::jmin (service.connectTimeoutMs, timeLeft()))))
        return false;

    // The last "\r\n" forms the blank line that ends the request, which is why each header line
    // must bring its own line end.
    if (! sendAll (socket, "GET " + target.pathAndQuery + " HTTP/1.0\r\nHost: " + target.authority + "\r\n"
                               + headerLines + "\r\n"))
        return false;

    juce::MemoryBlock head;
    bool headRead = false;
    juce::int64 announcedLength = -1;
    auto lastArrival = juce::Time::getMillisecondCounter();
    char chunk[8192];

    for (;;)
    {
        if (shouldStop() || timeLeft() <= 0 || elapsedSince (lastArrival) >= service.connectTimeoutMs)
            return false;

        const auto ready = socket.waitUntilReady (true, juce::jlimit (1, pollMs, timeLeft()));
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;

        // With false the read returns whatever has arrived instead of waiting for a full chunk,
        // which would get past the checks at the top of the loop.
        const auto numRead = socket.read (chunk, (int) sizeof (chunk), false);
        if (numRead < 0)
            return false;
        if (numRead == 0)
            break; // the server closed the connection

        lastArrival = juce::Time::getMillisecondCounter();

        if (headRead)
        {
            body.append (chunk, (size_t) numRead);
        }
        else
        {
            head.append (chunk, (size_t) numRead);
            const auto* bytes = static_cast<const char*> (head.getData());
            const auto* bytesEnd = bytes + head.getSize();
            const char blankLine[] = "\r\n\r\n";
            // The whole head is searched again after each read, because the four bytes of the
            // blank line may be split between two reads.
            const auto* headEnd = std::search (bytes, bytesEnd, blankLine, blankLine + 4);

            if (headEnd == bytesEnd)
            {
                if (head.getSize() > maxHeadBytes)
                    return false;
                continue;
            }

            // The size is tested again because the read that completes the head may also have
            // carried it past the limit. An announced length above maxBodyBytes is refused before
            // more of the body is read.
            if ((size_t) (headEnd - bytes) > maxHeadBytes || ! readHead (asciiText (bytes, headEnd), announcedLength)
                || announcedLength > (juce::int64) service.maxBodyBytes)
                return false;

            headRead = true;
            // The same read may already hold the start of the body behind the blank line.
            body.append (headEnd + 4, (size_t) (bytesEnd - (headEnd + 4)));
        }

        if (body.getSize() > service.maxBodyBytes)
            return false;
        // Once the announced length is there, the request ends without waiting for the server to
        // close.
        if (announcedLength >= 0 && (juce::int64) body.getSize() >= announcedLength)
            break;
    }

    // Without an announced length the closed connection marks the end of the body. With 500
    // announced, 300 bytes before the close fail, and so do 510.
    return headRead && (announcedLength < 0 || (juce::int64) body.getSize() == announcedLength);
}
} // namespace brimlow
