#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace brimlow
{
// Where and how the news feed asks for its list, and the bounds of that one request.
struct NewsService
{
    // The values this build was configured with (all empty unless the build set them).
    static NewsService fromBuild();

    // Base address with a "/" appended when missing, then the path without its leading "/".
    // Empty when the base address is empty or not allowed: only https, or plain http on a
    // loopback host; no user part, no spaces or control characters.
    juce::String endpoint() const;
    bool isUsable() const { return endpoint().isNotEmpty(); }
    // The endpoint is plain http, which endpoint() allows only on a loopback host.
    bool isPlainHttp() const { return endpoint().startsWithIgnoreCase ("http://"); }

    // "Basic " + the Base64 encoding of the credential.
    juce::String authorisationHeader() const;

    juce::String baseAddress, path, credential;

    int connectTimeoutMs = 3000;            // connection, and the longest stall of the transfer
    int deadlineMs = 10000;                 // the whole request
    std::size_t maxBodyBytes = 1024 * 1024; // a longer answer is dropped

    // Where the HTTP library (libcurl) is looked for, as the framework looks for it: the
    // framework opens it on first use and does not check that it found it, so the request is
    // made only when one of these names opens with every function the framework needs.
    juce::StringArray httpLibraryNames { "libcurl.so", "libcurl.so.4", "libcurl.so.3" };
    bool httpLibraryIsAvailable() const;
};
} // namespace brimlow
