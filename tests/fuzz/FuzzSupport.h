#pragma once

// Shared by the fuzz targets: a private data folder, a prepared processor kept across inputs, and
// a check that stops the run (libFuzzer reports it as a crash with the input that caused it).

#include "plugin/BrimlowProcessor.h"

#include <cstdio>
#include <cstdlib>

using brimlow::BrimlowProcessor;
#define FUZZ_CHECK(condition)                                                                      \
    do                                                                                             \
    {                                                                                              \
        if (! (condition))                                                                         \
        {                                                                                          \
            std::fprintf (stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzzing
{
// A folder of this run below the temporary folder, with XDG_DATA_HOME pointed at it so that the
// processor's settings and presets live there; removed when the program ends normally.
const juce::File& sandbox();

// One processor for the whole run (stereo, 48 kHz, 64-sample blocks), made on first use after
// the sandbox and JUCE's message manager.
BrimlowProcessor& processor();

// Runs a block of a sine through the processor and checks that every sample is finite.
void processAndCheck (BrimlowProcessor& p);

// The bytes as the contents of a file in the sandbox.
juce::File writeInput (const juce::String& name, const std::uint8_t* data, std::size_t size);
} // namespace fuzzing
