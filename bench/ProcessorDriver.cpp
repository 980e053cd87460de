// Runs the processor over a fixed signal without timing, for instruction counts under callgrind:
//   valgrind --tool=callgrind --toggle-collect='BrimlowProcessor::processBlock*'
//            build/bench/bench/processor_driver TYPE HQ BLOCKS [CHANNELS [baseline]]
// HQ: 0 off, 1 on at 2x, or the HQ factor (2, 4, 8, 16). "baseline" keeps the circuit on its
// baseline x86-64 build where the AVX2 one would run (for comparing them under perf stat).
// Instructions inside processBlock divided by BLOCKS * 512 give the cost per frame (stereo, or mono
// with CHANNELS 1).

#include "dsp/Avx2Build.h"
#include "plugin/BrimlowProcessor.h"
#include "support/DataHome.h"
#include "support/Signals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using brimlow::BrimlowProcessor;
int main (int argc, char** argv)
{
    const int type = argc > 1 ? std::atoi (argv[1]) : 0;
    const int hq = argc > 2 ? std::atoi (argv[2]) : 0;
    const int blocks = argc > 3 ? std::atoi (argv[3]) : 200;
    const int channels = argc > 4 && std::atoi (argv[4]) == 1 ? 1 : 2;
    if (argc > 5 && std::strcmp (argv[5], "baseline") == 0)
        brimlow::allowAvx2Build (false);
    constexpr int block = 512;
    constexpr double rate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juce;
    TempDataHome home; // the processor's settings and presets stay out of the user's folders
    BrimlowProcessor processor;
    if (channels == 1)
        processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } });
    processor.prepareToPlay (rate, block);
    setParameterRealValue (*processor.circuitTypeParam, (float) type);
    processor.hqParam->setValue (hq != 0 ? 1.0f : 0.0f);
    if (hq > 1)
        processor.setHqFactor (hq);

    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    long n = 0;
    double sum = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        // The benchmark's signal: a decaying chord of three partials at DI level.
        for (int i = 0; i < block; ++i, ++n)
        {
            const auto v = brimlow::test::decayingChord ((double) n / rate);
            for (int ch = 0; ch < channels; ++ch)
                buffer.setSample (ch, i, v);
        }
        processor.processBlock (buffer, midi);
        sum += (double) buffer.getSample (0, block - 1);
    }
    std::printf ("type %d hq %d blocks %d checksum %.9g\n", type, hq, blocks, sum);
    return 0;
}
