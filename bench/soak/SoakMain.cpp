// Soak: hours of audio through the processor as a busy session would send it, checking every block.
//   brimlow-soak [--minutes M] [--rate HZ] [--seed N] [--bound-ms MS]
// Default: 60 minutes of audio at 48 kHz. Every block gets new random values for all ten
// parameters (HQ and the circuit type switch every few blocks), a block size between 1 and 4096,
// and an input that is a guitar-like tone, silence, a full-scale burst or a burst of NaN and Inf.
// Checked: no NaN, Inf or subnormal in the output, no growth of the resident memory after the
// first audio minute, and no block slower than the bound. Prints its figures; exit status 1 when a
// check failed. Not part of the test suite: build with scripts/build.sh --release.

#include "plugin/BrimlowProcessor.h"

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include <unistd.h>

using brimlow::BrimlowProcessor;
namespace
{
struct Options
{
    double minutes = 60.0;
    double rate = 48000.0;
    juce::int64 seed = 1;
    double boundMs = 5.0;
};

bool parse (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--minutes" && hasValue) o.minutes = juce::String (argv[++i]).getDoubleValue();
        else if (arg == "--rate" && hasValue) o.rate = juce::String (argv[++i]).getDoubleValue();
        else if (arg == "--seed" && hasValue) o.seed = juce::String (argv[++i]).getLargeIntValue();
        else if (arg == "--bound-ms" && hasValue) o.boundMs = juce::String (argv[++i]).getDoubleValue();
        else return false;
    }
    return o.minutes > 0.0 && o.rate >= 8000.0 && o.boundMs > 0.0;
}

long residentKiB()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (long) (sysconf (_SC_PAGESIZE) / 1024);
}

// The input of one block: what kind, and a running phase so the tone continues across blocks.
enum class Input { tone, silence, fullScale, nonFinite };

Input pickInput (juce::Random& random)
{
    const int r = random.nextInt (1000);
    if (r < 850) return Input::tone;
    if (r < 930) return Input::silence;
    if (r < 990) return Input::fullScale;
    return Input::nonFinite;
}

void fillInput (juce::AudioBuffer<float>& buffer, int n, Input input, double& phase, double rate, juce::Random& random)
{
    for (int i = 0; i < n; ++i)
    {
        float v = 0.0f;
        switch (input)
        {
            case Input::tone:
                // A decaying pluck-like mix of a fundamental and two overtones.
                v = (float) (0.4 * std::sin (phase) + 0.2 * std::sin (2.0 * phase) + 0.1 * std::sin (3.0 * phase));
                phase += 2.0 * juce::MathConstants<double>::pi * 110.0 / rate;
                break;
            case Input::silence: v = 0.0f; break;
            case Input::fullScale: v = random.nextBool() ? 1.0f : -1.0f; break;
            case Input::nonFinite:
                v = i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN()
                               : (i % 4 == 1 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
                break;
        }
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample (ch, i, v);
    }
    if (phase > 1.0e6)
        phase = std::fmod (phase, 2.0 * juce::MathConstants<double>::pi);
}

struct Figures
{
    juce::int64 samples = 0, blocks = 0, hqSwitches = 0, typeSwitches = 0;
    juce::int64 nonFinite = 0, subnormal = 0, overBound = 0;
    double worstMs = 0.0;
    int worstBlockSize = 0;
    bool worstWasHq = false;
    double worstLoad = 0.0; // processing time over audio time, blocks of 256 samples and more
    long rssAfterWarmUp = 0, rssMax = 0;
};
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::fprintf (stderr, "usage: brimlow-soak [--minutes M] [--rate HZ] [--seed N] [--bound-ms MS]\n");
        return 2;
    }

    // The processor reads and writes its settings below XDG_DATA_HOME: keep that away from the user's.
    const auto dataHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("brimlow-soak", "", false);
    dataHome.createDirectory();
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    constexpr int maxBlock = 4096;
    Figures f;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        BrimlowProcessor processor;
        processor.prepareToPlay (options.rate, maxBlock);

        juce::AudioBuffer<float> buffer (2, maxBlock);
        juce::MidiBuffer midi;
        juce::Random random (options.seed);
        auto& parameters = processor.getParameters();
        const auto totalSamples = (juce::int64) (options.minutes * 60.0 * options.rate);
        const auto warmUp = (juce::int64) (60.0 * options.rate);
        auto nextReport = (juce::int64) (600.0 * options.rate);
        double phase = 0.0;
        bool hq = false;
        int type = 0;
        const auto wallStart = std::chrono::steady_clock::now();

        std::printf ("soak: %.1f min of audio at %.0f Hz, seed %" PRId64 ", bound %.2f ms per block\n",
                     options.minutes, options.rate, (std::int64_t) options.seed, options.boundMs);

        while (f.samples < totalSamples)
        {
            // Block sizes: mostly host-like powers of two, sometimes anything from 1 to 4096.
            const int n = random.nextInt (4) == 0 ? 1 + random.nextInt (maxBlock) : 1 << random.nextInt (13);
            const auto input = pickInput (random);
            fillInput (buffer, n, input, phase, options.rate, random);

            // Automation of all ten parameters; HQ and the circuit type switch every few blocks.
            for (auto* parameter : parameters)
                if (parameter != processor.hqParam && parameter != processor.circuitTypeParam)
                    parameter->setValue (random.nextFloat());
            if (random.nextInt (5) == 0)
            {
                hq = ! hq;
                ++f.hqSwitches;
                processor.hqParam->setValue (hq ? 1.0f : 0.0f);
            }
            if (random.nextInt (4) == 0)
            {
                type = random.nextInt (24);
                ++f.typeSwitches;
                processor.circuitTypeParam->setValue ((float) type / 23.0f);
            }

            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, n);
            const auto t0 = std::chrono::steady_clock::now();
            processor.processBlock (view, midi);
            const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - t0).count();

            if (ms > f.worstMs)
            {
                f.worstMs = ms;
                f.worstBlockSize = n;
                f.worstWasHq = hq;
            }
            if (n >= 256)
                f.worstLoad = std::max (f.worstLoad, ms / (1000.0 * n / options.rate));
            if (ms > options.boundMs)
                ++f.overBound;

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto* d = view.getReadPointer (ch);
                for (int i = 0; i < n; ++i)
                {
                    const auto c = std::fpclassify (d[i]);
                    f.nonFinite += (c == FP_NAN || c == FP_INFINITE) ? 1 : 0;
                    f.subnormal += c == FP_SUBNORMAL ? 1 : 0;
                }
            }

            f.samples += n;
            ++f.blocks;

            if (f.rssAfterWarmUp == 0 && f.samples >= warmUp)
                f.rssAfterWarmUp = residentKiB();
            if (f.rssAfterWarmUp != 0)
                f.rssMax = std::max (f.rssMax, residentKiB());

            if (f.samples >= nextReport)
            {
                const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
                std::printf ("  %6.1f min audio in %6.1f s: worst block %.3f ms, resident %ld KiB\n",
                             (double) f.samples / options.rate / 60.0, wall, f.worstMs, residentKiB());
                std::fflush (stdout);
                nextReport += (juce::int64) (600.0 * options.rate);
            }
        }

        const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        const double audioSeconds = (double) f.samples / options.rate;
        std::printf ("audio              %.1f s (%.2f min) in %.1f s wall, %.1fx real time\n", audioSeconds,
                     audioSeconds / 60.0, wall, audioSeconds / wall);
        std::printf ("blocks             %" PRId64 " (HQ switches %" PRId64 ", circuit-type writes %" PRId64 ")\n",
                     (std::int64_t) f.blocks, (std::int64_t) f.hqSwitches, (std::int64_t) f.typeSwitches);
        std::printf ("output NaN/Inf     %" PRId64 "\n", (std::int64_t) f.nonFinite);
        std::printf ("output subnormals  %" PRId64 "\n", (std::int64_t) f.subnormal);
        std::printf ("worst block        %.3f ms (%d samples, HQ %s); worst load %.3f of real time (>= 256 samples)\n",
                     f.worstMs, f.worstBlockSize, f.worstWasHq ? "on" : "off", f.worstLoad);
        std::printf ("blocks over bound  %" PRId64 " (bound %.2f ms)\n", (std::int64_t) f.overBound, options.boundMs);
        if (f.rssAfterWarmUp != 0)
            std::printf ("resident memory    %ld KiB after the first minute, at most %ld KiB after (growth %ld KiB)\n",
                         f.rssAfterWarmUp, f.rssMax, f.rssMax - f.rssAfterWarmUp);
    }

    dataHome.deleteRecursively();

    const long growth = f.rssAfterWarmUp != 0 ? f.rssMax - f.rssAfterWarmUp : 0;
    const bool ok = f.nonFinite == 0 && f.subnormal == 0 && f.overBound == 0 && growth <= 1024;
    std::printf ("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
