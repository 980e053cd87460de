#include "news/NewsDownloadThread.h"

#include "news/LoopbackHttp.h"
#include "news/NewsParsing.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace brimlow
{
namespace
{
// Runs onDeadline on a thread of its own when the time is up, unless destroyed before.
class DeadlineWatch
{
public:
    DeadlineWatch (int milliseconds, std::function<void()> onDeadline)
        : worker ([this, milliseconds, onDeadline = std::move (onDeadline)]
          {
              std::unique_lock<std::mutex> lock (mutex);
              if (! wake.wait_for (lock, std::chrono::milliseconds (milliseconds), [this] { return finished; }))
                  onDeadline();
          })
    {
    }

    ~DeadlineWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        wake.notify_all();
        worker.join();
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::thread worker; // last: it starts once the members above exist
};

void logMissingHttpLibraryOnce()
{
    static std::atomic<bool> logged { false };
    if (! logged.exchange (true))
        juce::Logger::writeToLog ("The Brimlow: no news, libcurl could not be loaded");
}
} // namespace

NewsDownloadThread::NewsDownloadThread (NewsService newsService)
    : juce::Thread ("Newsfeed Thread"), service (std::move (newsService))
{
}

NewsDownloadThread::~NewsDownloadThread()
{
    stop();
}

void NewsDownloadThread::run()
{
    while (! threadShouldExit())
    {
        if (done.load (std::memory_order_acquire))
            return;

        fetchNews();
        wait (500);
    }
}

void NewsDownloadThread::fetchNews()
{
    downloaded.clear();
    juce::MemoryBlock body;

    if (download (body))
        downloaded = parseNewsList (body, productTag);

    done.store (true, std::memory_order_release);
}

void NewsDownloadThread::stop()
{
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (streamLock);

        if (activeStream != nullptr)
            activeStream->cancel();
    }

    // The request is bounded well below this time-out, so the thread is never killed.
    stopThread (stopTimeoutMs);
}

bool NewsDownloadThread::download (juce::MemoryBlock& body)
{
    const auto endpoint = service.endpoint();

    if (endpoint.isEmpty())
        return false;

    const auto headerLines = "Content-Type: application/json\r\nAuthorization: " + service.authorisationHeader() + "\r\n";

    // Plain http is only ever allowed to this machine: straight there, past any proxy.
    if (service.isPlainHttp())
        return getFromLoopback (service, headerLines, [this] { return threadShouldExit(); }, body);

    if (! service.httpLibraryIsAvailable())
    {
        logMissingHttpLibraryOnce();
        return false;
    }

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) service.deadlineMs;
    const auto pastDeadline = [deadline] { return (juce::int32) (juce::Time::getMillisecondCounter() - deadline) >= 0; };

    juce::WebInputStream stream (juce::URL (endpoint), false);
    stream.withExtraHeaders (headerLines.trimEnd())
          .withConnectionTimeout (service.connectTimeoutMs)
          .withNumRedirectsToFollow (0);

    {
        const juce::ScopedLock sl (streamLock);

        if (threadShouldExit())
            return false;

        activeStream = &stream;
    }

    const auto forget = [this] {
        const juce::ScopedLock sl (streamLock);
        activeStream = nullptr;
    };

    // A read returns only when its buffer is full, so a server that trickles bytes just fast
    // enough for the stall limit would hold this thread far past the deadline: at the deadline
    // the stream is cancelled from outside, which ends a read within about a second.
    const DeadlineWatch watch (service.deadlineMs, [this] {
        const juce::ScopedLock sl (streamLock);
        if (activeStream != nullptr)
            activeStream->cancel();
    });

    bool ok = stream.connect (nullptr) && stream.getStatusCode() == 200
              && stream.getTotalLength() <= (juce::int64) service.maxBodyBytes;

    char chunk[8192];

    while (ok && ! stream.isExhausted())
    {
        if (threadShouldExit() || pastDeadline())
        {
            ok = false;
            break;
        }

        const auto numRead = stream.read (chunk, (int) sizeof (chunk));

        if (numRead <= 0)
            break;

        body.append (chunk, (size_t) numRead);
        ok = body.getSize() <= service.maxBodyBytes;
    }

    // A transfer cut short, refused or cancelled ends in an error rather than an exhausted body.
    ok = ok && ! stream.isError() && ! threadShouldExit();
    forget();
    return ok;
}
} // namespace brimlow
