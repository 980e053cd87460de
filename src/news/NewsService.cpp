#include "news/NewsService.h"

#include "news/NewsBuildSettings.h"

namespace brimlow
{
namespace
{
bool isLoopbackHost (const juce::String& host)
{
    if (host.equalsIgnoreCase ("localhost") || host == "[::1]")
        return true;

    juce::StringArray parts;
    parts.addTokens (host, ".", {});

    if (parts.size() != 4 || parts[0] != "127")
        return false;

    for (const auto& part : parts)
        if (part.isEmpty() || ! part.containsOnly ("0123456789") || part.length() > 3 || part.getIntValue() > 255)
            return false;

    return true;
}

bool hasOnlyVisibleAscii (const juce::String& text)
{
    for (auto c : text)
        if (c <= 0x20 || c >= 0x7f)
            return false;

    return true;
}
} // namespace

NewsService NewsService::fromBuild()
{
    NewsService service;
    service.baseAddress = juce::String::fromUTF8 (newsbuild::baseAddress);
    service.path = juce::String::fromUTF8 (newsbuild::path);
    service.credential = juce::String::fromUTF8 (newsbuild::credential);
    return service;
}

juce::String NewsService::endpoint() const
{
    if (baseAddress.isEmpty() || ! hasOnlyVisibleAscii (baseAddress + path))
        return {};

    const auto scheme = baseAddress.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    const auto authority = baseAddress.fromFirstOccurrenceOf ("://", false, false)
                               .upToFirstOccurrenceOf ("/", false, false)
                               .upToFirstOccurrenceOf ("?", false, false)
                               .upToFirstOccurrenceOf ("#", false, false);

    if (! baseAddress.contains ("://") || authority.isEmpty() || authority.containsChar ('@'))
        return {};

    // The host without its port; an IPv6 literal keeps its brackets.
    const auto host = authority.startsWithChar ('[') ? authority.upToFirstOccurrenceOf ("]", true, false)
                                                     : authority.upToFirstOccurrenceOf (":", false, false);

    if (! (scheme == "https" || (scheme == "http" && isLoopbackHost (host))))
        return {};

    auto url = baseAddress.endsWithChar ('/') ? baseAddress : baseAddress + "/";
    return url + (path.startsWithChar ('/') ? path.substring (1) : path);
}

bool NewsService::httpLibraryIsAvailable() const
{
    // The functions the framework's HTTP streams take from the library.
    static constexpr const char* functions[] = {
        "curl_easy_init", "curl_easy_setopt", "curl_easy_cleanup", "curl_easy_getinfo",
        "curl_multi_add_handle", "curl_multi_cleanup", "curl_multi_fdset", "curl_multi_info_read",
        "curl_multi_init", "curl_multi_perform", "curl_multi_remove_handle", "curl_multi_timeout",
        "curl_slist_append", "curl_slist_free_all", "curl_version_info",
    };

    for (const auto& name : httpLibraryNames)
    {
        juce::DynamicLibrary library;
        if (! library.open (name))
            continue;

        bool complete = true;
        for (const auto* function : functions)
            complete = complete && library.getFunction (function) != nullptr;

        if (complete)
            return true;
    }

    return false;
}

juce::String NewsService::authorisationHeader() const
{
    return "Basic " + juce::Base64::toBase64 (credential);
}
} // namespace brimlow
