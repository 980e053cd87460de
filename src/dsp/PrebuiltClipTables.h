#pragma once

// The clipper records the build solves ahead of time (tools/tablegen writes them into a source file
// of the build tree, library brimlow_prebuilt_tables), for the design rates hosts ask for most:
// 44.1 and 48 kHz and their doubles for HQ. See ClipTableBank::usePrebuilt.

#include <cstddef>

namespace brimlow
{
inline constexpr double prebuiltDesignRates[] = { 44100.0, 88200.0, 48000.0, 96000.0 };

struct PrebuiltClipTables
{
    const void* data;
    std::size_t size;
};

PrebuiltClipTables prebuiltClipTables();
} // namespace brimlow
