// News server answers through the JSON reader: the list obeys its limits whatever arrives.

#include "FuzzSupport.h"

#include "news/NewsParsing.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto items = brimlow::parseNewsList (juce::MemoryBlock (data, size), "VLMPLG12H");

    FUZZ_CHECK (items.size() <= brimlow::newslimits::maxItems);
    std::set<int> ids;
    for (const auto& item : items)
    {
        FUZZ_CHECK (item.title.length() <= brimlow::newslimits::maxTitleLength);
        FUZZ_CHECK (ids.insert (item.id).second);
    }
    return 0;
}
