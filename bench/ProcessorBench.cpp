// Cost of the whole processor per stereo frame at 48 kHz: per circuit type, HQ off and on (2x),
// blocks of 32, 64, 128 and 512; the same per mono frame (a mono bus runs one channel); each HQ
// factor; the block in which a type or HQ switch happens; silence against signal; the cost of
// prepareToPlay. Blocks are timed in runs of 16384 frames, so that reading the clock (a system
// call of a few microseconds, as much as a sleeping block of 512) is not counted as the blocks' cost.
//   build/bench/bench/processor_bench --benchmark_counters_tabular=true

#include "plugin/BrimlowProcessor.h"
#include "support/DataHome.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

using brimlow::BrimlowProcessor;
namespace
{
constexpr double rate = 48000.0;

struct Rig
{
    // hqFactor 0 is HQ off.
    Rig (int blockSize, int type, int hqFactor, int channels = 2) : block (blockSize), buffer (channels, blockSize)
    {
        if (channels == 1)
            processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } });
        // The first prepare announces the defaults, so the settings come after it.
        processor.prepareToPlay (rate, blockSize);
        setParameterRealValue (*processor.circuitTypeParam, (float) type);
        processor.hqParam->setValue (hqFactor != 0 ? 1.0f : 0.0f);
        if (hqFactor != 0)
            processor.setHqFactor (hqFactor);
    }

    // A guitar-like signal at DI level: a decaying chord of three partials, worked out once (its
    // sines would cost about as much as a block of 32 frames itself) and played round: 10 s hold
    // whole periods of every partial.
    static const std::vector<float>& chord()
    {
        static const std::vector<float> samples = []
        {
            std::vector<float> v ((size_t) (10.0 * rate));
            for (size_t i = 0; i < v.size(); ++i)
                v[i] = brimlow::test::decayingChord ((double) i / rate);
            return v;
        }();
        return samples;
    }

    // Copies the next block of the signal (or zeros) into each channel: well under a ns per frame.
    void fill (bool silent)
    {
        const auto& source = chord();
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            float* out = buffer.getWritePointer (ch);
            if (silent)
            {
                std::fill (out, out + block, 0.0f);
                continue;
            }
            for (size_t done = 0, from = n; done < (size_t) block;)
            {
                const size_t count = std::min ((size_t) block - done, source.size() - from);
                std::copy (source.begin() + (long) from, source.begin() + (long) (from + count), out + done);
                done += count;
                from = 0;
            }
        }
        n = (n + (size_t) block) % source.size();
    }

    // CPU time of this thread, so that other work on a shared machine does not count.
    static double threadSeconds()
    {
        timespec ts {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec + 1e-9 * (double) ts.tv_nsec;
    }

    double timeOneBlock (bool silent = false)
    {
        fill (silent);
        const double start = threadSeconds();
        processor.processBlock (buffer, midi);
        return threadSeconds() - start;
    }

    // Blocks in a run of at least 16384 frames, each filled before it is processed (the fill is
    // counted); returns the run's time and its number of blocks.
    double timeRun (bool silent, int& blocks)
    {
        blocks = std::max (1, 16384 / block);
        const double start = threadSeconds();
        for (int b = 0; b < blocks; ++b)
        {
            fill (silent);
            processor.processBlock (buffer, midi);
        }
        return threadSeconds() - start;
    }

    BrimlowProcessor processor;
    int block;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    size_t n = 0; // the next sample of the signal
};

void setCounters (benchmark::State& state, int block, double seconds, double blocks)
{
    const double frames = blocks * block;
    state.counters["ns/frame"] = 1e9 * seconds / frames;
    state.counters["xRealtime"] = (frames / rate) / seconds;
}

void steady (benchmark::State& state, bool silent, int channels = 2)
{
    const int block = (int) state.range (0);
    Rig rig (block, (int) state.range (1), (int) state.range (2), channels);
    for (int i = 0; i < 50; ++i)
        rig.timeOneBlock (silent);

    double total = 0.0, blocks = 0.0;
    for (auto _ : state)
    {
        int n = 0;
        const double t = rig.timeRun (silent, n);
        state.SetIterationTime (t);
        total += t;
        blocks += n;
    }
    setCounters (state, block, total, blocks);
}

void BM_Signal (benchmark::State& state) { steady (state, false); }
void BM_Silence (benchmark::State& state) { steady (state, true); }
void BM_MonoSignal (benchmark::State& state) { steady (state, false, 1); }

// Time of a block that switches the circuit type (or HQ), relative to the median steady block:
// the median, the 99.9th percentile and the worst switch block, and the same for steady blocks.
void switchBlock (benchmark::State& state, bool hqSwitch)
{
    const int block = (int) state.range (0);
    Rig rig (block, 0, 0);
    for (int i = 0; i < 50; ++i)
        rig.timeOneBlock();

    std::vector<double> switches, steadyBlocks;
    int type = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 8; ++i)
            steadyBlocks.push_back (rig.timeOneBlock());

        if (hqSwitch)
            rig.processor.hqParam->setValue (rig.processor.hqParam->getValue() != 0.0f ? 0.0f : 1.0f);
        else
            setParameterRealValue (*rig.processor.circuitTypeParam, (float) (type = (type + 1) % 3));

        const double t = rig.timeOneBlock();
        switches.push_back (t);
        state.SetIterationTime (t);
    }
    auto quantile = [] (std::vector<double> v, double q)
    {
        const auto k = (long) (q * (double) (v.size() - 1));
        std::nth_element (v.begin(), v.begin() + k, v.end());
        return v[(size_t) k];
    };
    const double steadyMedian = quantile (steadyBlocks, 0.5);
    state.counters["switch/steady"] = quantile (switches, 0.5) / steadyMedian;
    // The worst block also catches whatever else the machine did meanwhile (an interrupt, a page
    // fault); the 99.9th percentile and the same percentile of steady blocks put it in proportion.
    state.counters["p999Switch/steady"] = quantile (switches, 0.999) / steadyMedian;
    state.counters["p999Steady/steady"] = quantile (steadyBlocks, 0.999) / steadyMedian;
    state.counters["worstSwitch/steady"] = *std::max_element (switches.begin(), switches.end()) / steadyMedian;
    state.counters["worstSteady/steady"] = *std::max_element (steadyBlocks.begin(), steadyBlocks.end()) / steadyMedian;
}

void BM_TypeSwitchBlock (benchmark::State& state) { switchBlock (state, false); }
void BM_HqSwitchBlock (benchmark::State& state) { switchBlock (state, true); }

double processSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1e-9 * (double) ts.tv_nsec;
}

// prepareToPlay at 48 kHz: the first instance at a rate (it takes the clipper records for the rate
// and its HQ double from those the plug-in carries), an instance while another one holds them, a
// change from 44.1 kHz; and the first instance at 64 kHz, a rate whose records it solves.
void BM_Prepare (benchmark::State& state)
{
    enum { first, shared, rateChange, solved };
    const auto mode = state.range (0);
    std::unique_ptr<BrimlowProcessor> holder;
    if (mode == shared)
    {
        holder = std::make_unique<BrimlowProcessor>();
        holder->prepareToPlay (rate, 512);
    }

    // Wall time, since the tables may be built on more than one thread; the CPU time of every
    // thread of the process beside it.
    double total = 0.0, cpu = 0.0;
    for (auto _ : state)
    {
        auto processor = std::make_unique<BrimlowProcessor>();
        if (mode == rateChange)
            processor->prepareToPlay (44100.0, 512);
        const double cpuStart = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        processor->prepareToPlay (mode == solved ? 64000.0 : rate, 512);
        const double t = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        cpu += processSeconds() - cpuStart;
        state.SetIterationTime (t);
        total += t;
    }
    state.counters["ms"] = 1e3 * total / (double) state.iterations();
    state.counters["cpu_ms"] = 1e3 * cpu / (double) state.iterations();
}
} // namespace

// hq is the HQ factor, 0 for HQ off.
BENCHMARK (BM_Signal)
    ->ArgNames ({ "block", "type", "hq" })
    ->ArgsProduct ({ { 32, 64, 128, 512 }, { 0, 1, 2 }, { 0, 2 } })
    ->ArgsProduct ({ { 512 }, { 0 }, { 4, 8, 16 } })
    ->UseManualTime();
BENCHMARK (BM_MonoSignal)
    ->ArgNames ({ "block", "type", "hq" })
    ->ArgsProduct ({ { 32, 64, 128, 512 }, { 0, 1, 2 }, { 0, 2 } })
    ->ArgsProduct ({ { 512 }, { 0 }, { 4, 8, 16 } })
    ->UseManualTime();
BENCHMARK (BM_Silence)
    ->ArgNames ({ "block", "type", "hq" })
    ->ArgsProduct ({ { 64, 512 }, { 0, 1, 2 }, { 0 } })
    ->ArgsProduct ({ { 512 }, { 0 }, { 2, 16 } })
    ->UseManualTime();
BENCHMARK (BM_TypeSwitchBlock)->ArgNames ({ "block" })->Arg (64)->Arg (512)->UseManualTime();
BENCHMARK (BM_HqSwitchBlock)->ArgNames ({ "block" })->Arg (64)->Arg (512)->UseManualTime();
BENCHMARK (BM_Prepare)->ArgNames ({ "first0_shared1_rateChange2_solved3" })->DenseRange (0, 3)->UseManualTime()->Iterations (20);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempDataHome home; // the processors' settings and presets stay out of the user's folders
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
