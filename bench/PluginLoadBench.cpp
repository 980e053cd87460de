// Loading the built VST3 as a host does, phase by phase: creating the instance (the processor's
// construction: parameters, settings file, presets folder, start-up preset, and the plug-in's
// message thread), prepareToPlay, the first block, and the shut-down. Each iteration is a fresh
// instance in a process that has the module loaded already. The data home is a temporary folder,
// empty (a first start: the settings file is written) or holding the factory presets and a
// settings file (a later start: the start-up preset is read).

#include "hostlib/PluginHost.h"
#include "support/DataHome.h"

#include <benchmark/benchmark.h>

namespace
{
// The VST3 binary sits in <bundle>/Contents/<architecture>/.
const juce::File bundle = juce::File (BRIMLOW_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
constexpr double rate = 48000.0;
constexpr int block = 512;

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

void BM_LoadToFirstBlock (benchmark::State& state)
{
    TempDataHome home;
    juce::String error;
    if (state.range (0) == 1)
    {
        juce::File (BRIMLOW_FACTORY_PRESETS_DIR).copyDirectoryTo (home.presetsFolder().getChildFile ("Factory"));
        brimlow::loadPlugin (bundle, "VST3", rate, block, error).reset(); // writes the settings file
    }

    if (brimlow::loadPlugin (bundle, "VST3", rate, block, error) == nullptr) // the module, once
    {
        state.SkipWithError (("cannot load " + bundle.getFullPathName() + ": " + error).toRawUTF8());
        return;
    }

    double create = 0.0, prepare = 0.0, firstBlock = 0.0, shutDown = 0.0;
    juce::AudioBuffer<float> io (2, block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        const auto t0 = nowMs();
        auto instance = brimlow::loadPlugin (bundle, "VST3", rate, block, error);
        const auto t1 = nowMs();
        instance->setNonRealtime (true);
        instance->prepareToPlay (rate, block);
        const auto t2 = nowMs();
        io.clear();
        instance->processBlock (io, midi);
        const auto t3 = nowMs();
        instance.reset();
        const auto t4 = nowMs();

        create += t1 - t0;
        prepare += t2 - t1;
        firstBlock += t3 - t2;
        shutDown += t4 - t3;
        state.SetIterationTime ((t4 - t0) * 0.001);
    }

    const auto average = [] (double value) { return benchmark::Counter (value, benchmark::Counter::kAvgIterations); };
    state.counters["create_ms"] = average (create);
    state.counters["prepare_ms"] = average (prepare);
    state.counters["first_block_ms"] = average (firstBlock);
    state.counters["shut_down_ms"] = average (shutDown);
}
} // namespace

BENCHMARK (BM_LoadToFirstBlock)
    ->ArgNames ({ "installed" })
    ->DenseRange (0, 1)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (20);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
