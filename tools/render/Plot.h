#pragma once

#include "SignalAnalysis.h"

#include <juce_graphics/juce_graphics.h>

namespace brimlow
{
// Width in pixels of the waveform panels: the number of envelope columns to collect.
int plotWaveformColumns();

// Draws the input and output waveforms and their spectra into a PNG file (written to a
// temporary file and renamed). Returns false and fills error when the file cannot be written.
bool writePlot (const juce::File& file, const SignalAnalysis& input, const SignalAnalysis& output,
                const juce::String& title, const juce::String& subtitle, juce::String& error);
} // namespace brimlow
