/*
 * Sets up the state the fuzz targets share, through function-local statics: the first processor()
 * call makes the folder, then the session, and later calls return the same processor, so its state
 * carries over between inputs. writeInput puts files in that folder, and processAndCheck aborts on
 * a non-finite sample.
 */
#include "FuzzSupport.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <memory>

namespace fuzzing
{
namespace
{
// Removed by its destructor, after the session that uses it (made later, destroyed earlier).
struct Sandbox
{
    Sandbox()
    {
        folder.createDirectory();
        setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~Sandbox() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("brimlow-fuzz", "", false);
};

struct Session
{
    Session()
    {
        auto* p = new BrimlowProcessor();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        p->setBusesLayout (layout);
        p->prepareToPlay (48000.0, blockSize);
        audio.reset (p);
    }

    static constexpr int blockSize = 64;
    // Declared before the processor, so JUCE starts before it and shuts down after it.
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<BrimlowProcessor> audio;
};
} // namespace

const juce::File& sandbox()
{
    static const Sandbox instance;
    return instance.folder;
}

BrimlowProcessor& processor()
{
    // XDG_DATA_HOME must be set before the processor is constructed.
    sandbox();
    static Session session;
    return *session.audio;
}

void processAndCheck (BrimlowProcessor& p)
{
    static juce::AudioBuffer<float> buffer (2, Session::blockSize);
    juce::MidiBuffer midi;
    // The last call's output is still in the buffer, so refill it; the sine restarts at phase
    // zero, about 535 Hz at 48 kHz.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < Session::blockSize; ++i)
            buffer.setSample (ch, i, 0.5f * std::sin (0.07f * (float) i));
    p.processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < Session::blockSize; ++i)
            FUZZ_CHECK (std::isfinite (buffer.getSample (ch, i)));
}

juce::File writeInput (const juce::String& name, const std::uint8_t* data, std::size_t size)
{
    auto file = sandbox().getChildFile (name);
    // With size 0 JUCE deletes the file, so an empty input leaves none.
    file.replaceWithData (data, size);
    return file;
}
} // namespace fuzzing
