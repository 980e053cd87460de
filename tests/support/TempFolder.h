#pragma once

#include <juce_core/juce_core.h>

#include <stdlib.h>

#include <string>

namespace brimlow::test
{
// A new, empty folder below the system's temporary folder, named <prefix>-XXXXXX by mkdtemp: test
// processes that run at the same time (ctest -j, or several checkouts on one machine) never get
// the same one. File() when it could not be made.
inline juce::File createUniqueTempFolder (const juce::String& prefix)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    base.createDirectory();
    std::string pattern = base.getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (pattern.c_str()));
}
} // namespace brimlow::test
