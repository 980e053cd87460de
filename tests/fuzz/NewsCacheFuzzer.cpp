// The news cache "newsfeed.xml": whatever entries a file gives, writing them and reading them
// back gives the same entries.

#include "FuzzSupport.h"

#include "news/NewsCache.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzzing::writeInput ("newsfeed.xml", data, size);
    const auto entries = brimlow::newscache::read (file);

    juce::Array<brimlow::NewsItem> items;
    for (const auto& entry : entries)
    {
        brimlow::NewsItem item;
        item.id = entry.id;
        item.read = entry.read;
        item.isForThisPlugin = entry.isForThisPlugin;
        items.add (item);
    }
    FUZZ_CHECK (brimlow::newscache::write (file, items, false));

    const auto again = brimlow::newscache::read (file);
    FUZZ_CHECK (again.size() == entries.size());
    for (int i = 0; i < entries.size(); ++i)
        FUZZ_CHECK (again[i].id == entries[i].id && again[i].read == entries[i].read
                    && again[i].isForThisPlugin == entries[i].isForThisPlugin);
    return 0;
}
