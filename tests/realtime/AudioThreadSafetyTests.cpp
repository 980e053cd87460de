// The audio thread must never wait on the heap or on a lock: processBlock is driven here the way
// hosts drive it (automation written on the audio thread, HQ and circuit-type switches, blocks
// from one sample to several times the prepared size, silence, full scale and non-finite input)
// while every allocation, free and mutex lock of the calling thread is counted.

#include "AudioThreadProbe.h"

#include "plugin/BrimlowProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace brimlow::test
{

namespace
{
using audiothread::Counts;
using audiothread::ScopedProbe;

// The probe itself must see what it is there to catch, or the tests below prove nothing.
TEST (AudioThreadProbe, SeesAllocationsFreesAndLocks)
{
    struct Case
    {
        const char* what;
        void (*action)();
        bool viaOperatorNew;
    };
    const Case cases[] = {
        { "new/delete", [] { delete new volatile int (1); }, true },
        { "std::vector growth", [] { std::vector<float> v; v.push_back (1.0f); }, true },
        { "juce::String concatenation", [] { juce::String s ("a"); s << juce::String (12345678) << "bcdefghijklmnop"; }, false },
        { "malloc/free", [] { std::free (std::malloc (16)); }, false },
        { "std::mutex", [] { static std::mutex m; std::lock_guard<std::mutex> g (m); }, false },
        { "juce::CriticalSection", [] { static juce::CriticalSection cs; const juce::ScopedLock sl (cs); }, false },
    };

    for (const auto& c : cases)
    {
        if (! c.viaOperatorNew && ! audiothread::countsCAllocatorAndLocks())
            continue;

        Counts seen;
        {
            ScopedProbe probe;
            c.action();
            seen = probe.counts();
        }
        EXPECT_FALSE (seen.isZero()) << c.what;
    }

    // Only the armed thread is counted.
    std::atomic<int> stage { 0 };
    std::thread other ([&stage]
    {
        while (stage.load() == 0) {}
        delete new volatile int (2);
        stage = 2;
    });
    Counts seen;
    {
        ScopedProbe probe;
        stage = 1;
        while (stage.load() != 2) {}
        seen = probe.counts();
    }
    other.join();
    EXPECT_TRUE (seen.isZero());
}

struct HostSetup
{
    int channels;
    double rate;
    int preparedBlock;
};

// One host block: its length, the input it carries, and the automation written before it.
struct HostBlock
{
    int length;
    enum Input { sine, silence, fullScale, nonFinite } input;
    bool bypassed;
};

std::vector<HostBlock> hostScript (int preparedBlock)
{
    const int lengths[] = { preparedBlock, 1, 7, preparedBlock / 2 + 1, 4 * preparedBlock, 4096, 33 };
    std::vector<HostBlock> script;
    for (int i = 0; i < 96; ++i)
    {
        const auto input = static_cast<HostBlock::Input> ((i / 5) % 4);
        script.push_back ({ lengths[(size_t) i % std::size (lengths)], input, i % 17 == 16 });
    }
    return script;
}

void fill (juce::AudioBuffer<float>& buffer, int length, HostBlock::Input input, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* d = buffer.getWritePointer (ch);
        for (int i = 0; i < length; ++i)
        {
            switch (input)
            {
                case HostBlock::sine: d[i] = 0.3f * std::sin (0.05f * (float) i + (float) ch); break;
                case HostBlock::silence: d[i] = 0.0f; break;
                case HostBlock::fullScale: d[i] = random.nextBool() ? 1.0f : -1.0f; break;
                case HostBlock::nonFinite:
                    d[i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                      : (i % 3 == 1 ? std::numeric_limits<float>::infinity() : 0.5f);
                    break;
            }
        }
    }
}

TEST (AudioThreadSafety, ProcessBlockNeitherAllocatesNorLocks)
{
    const HostSetup setups[] = {
        { 2, 48000.0, 512 },
        { 1, 44100.0, 64 },
        { 2, 96000.0, 4096 },
    };

    for (const auto& setup : setups)
    {
        SCOPED_TRACE (juce::String (setup.channels) + " ch, " + juce::String (setup.rate) + " Hz, block "
                      + juce::String (setup.preparedBlock));

        BrimlowProcessor processor;
        const auto set = setup.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (setup.rate, setup.preparedBlock);

        const auto script = hostScript (setup.preparedBlock);
        juce::AudioBuffer<float> storage (setup.channels, 4 * setup.preparedBlock + 4096);
        juce::MidiBuffer midi;
        juce::Random random (42);
        auto& parameters = processor.getParameters();
        const auto circuitTypes = { 0.0f, 1.0f, 2.0f, 23.0f, 1.4f };

        int block = 0;
        for (const auto& step : script)
        {
            fill (storage, step.length, step.input, random);
            juce::AudioBuffer<float> view (storage.getArrayOfWritePointers(), setup.channels, 0, step.length);

            // Automation as a host delivers it: on the audio thread, right before the block.
            std::vector<float> values ((size_t) parameters.size());
            for (auto& v : values)
                v = random.nextFloat();
            values[7] = (block / 3) % 2 == 0 ? 0.0f : 1.0f;                                   // HQ
            values[8] = block % 4 == 0 ? 0.0f : values[8];                                    // gate off now and then
            values[9] = circuitTypes.begin()[(size_t) block % circuitTypes.size()] / 23.0f;   // circuit type

            Counts seen;
            {
                ScopedProbe probe;
                for (int i = 0; i < parameters.size(); ++i)
                    parameters[i]->setValue (values[(size_t) i]);
                if (step.bypassed)
                    processor.processBlockBypassed (view, midi);
                else
                    processor.processBlock (view, midi);
                seen = probe.counts();
            }

            EXPECT_TRUE (seen.isZero()) << "block " << block << " (" << step.length << " samples, HQ "
                                        << (values[7] != 0.0f ? "on" : "off") << ", type " << values[9] * 23.0f
                                        << "): " << seen.allocations << " allocations, " << seen.frees
                                        << " frees, " << seen.locks << " locks";
            if (! seen.isZero())
                break;

            // Bypass hands the input on as it is; a processed block is always finite.
            for (int ch = 0; ch < setup.channels && ! step.bypassed; ++ch)
                for (int i = 0; i < step.length; ++i)
                    ASSERT_TRUE (std::isfinite (view.getSample (ch, i))) << "block " << block;
            ++block;
        }
        EXPECT_EQ (block, (int) script.size());
    }
}
} // namespace

} // namespace brimlow::test
