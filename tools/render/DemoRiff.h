#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brimlow
{
// A guitar riff at DI level, synthesised with a plucked-string model: two bars of power chords
// with palm-muted chugs, a single-note line in E minor pentatonic and a final ringing chord.
// Mono, about nine seconds, peaking near -9 dBFS; the same samples on every run and machine.
juce::AudioBuffer<float> synthesiseDemoRiff (double sampleRate);
} // namespace brimlow
