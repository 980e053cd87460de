// The news request when the service is plain http on this machine (a loopback address), made
// over a socket of its own.
//
// The HTTP library reads proxy settings from the environment (http_proxy, HTTP_PROXY,
// all_proxy) and the framework gives no way to exempt an address from them, so a request meant
// for this machine, credential included, could be handed to whatever proxy the environment
// names. This request always goes straight to the address.
#pragma once

#include "news/NewsService.h"

#include <functional>

namespace brimlow
{
// GETs the service's endpoint, which must be a plain-http address, as HTTP/1.0 with the given
// header lines (each ending in "\r\n"). True when the status is 200 and the whole body arrived
// within the service's bounds: connection and longest stall within connectTimeoutMs, everything
// within deadlineMs, at most maxBodyBytes, exactly the length announced if one was. Redirects are
// not followed. shouldStop is asked about ten times a second; true ends the request at once.
bool getFromLoopback (const NewsService& service, const juce::String& headerLines,
                      const std::function<bool()>& shouldStop, juce::MemoryBlock& body);
} // namespace brimlow
