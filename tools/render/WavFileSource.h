#pragma once

#include "Render.h"

namespace brimlow
{
// A RIFF WAV file of 16 or 24-bit integers or 32-bit floats, mono or stereo, read in large pieces
// and decoded straight from its bytes to floats. JUCE's WAV reader gives the same floats (an
// integer sample is the top of a 32-bit one, over 0x7fffffff) but reads a few kilobytes per system
// call and goes through a buffer of 32-bit integers, a sample at a time: for a 16-bit file that
// costs more than the render of its silence.
//
// Gives nullptr for any other file, where its reading of the header differs from that of the
// reader JUCE opened the file with, or where the file is shorter than its header says (JUCE's
// reader reads the missing end as silence): those files keep that reader. A file cut short while
// it renders fails the render with a read error, where JUCE's reader would read silence.
std::unique_ptr<AudioSource> openWavFileSource (const juce::File& file, const juce::AudioFormatReader& reader);
} // namespace brimlow
