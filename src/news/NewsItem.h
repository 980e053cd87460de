#pragma once

#include <juce_core/juce_core.h>

namespace brimlow
{
// One downloaded news entry, copied by value.
struct NewsItem
{
    int id = 0;
    juce::String title;
    juce::String url;  // the server's link with the campaign query appended
    juce::String tags;
    bool read = false;
    bool isForThisPlugin = false;
};

// One entry of the news cache "newsfeed.xml": the read state of a known item.
struct NewsCacheEntry
{
    int id = 0;
    bool read = false;
    bool isForThisPlugin = false;
};
} // namespace brimlow
