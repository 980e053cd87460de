/*
 * Runs audio through a hosted plug-in offline and writes the result as a WAV file, with an
 * optional plot. An AudioSource supplies the samples, from a reader, a WAV file or memory.
 * HostedPedal::create loads and configures the plug-in, render then pushes whole blocks through it
 * while BackgroundFileIo handles the reading, writing and analysis, and getPresetDocument reads
 * the resulting settings back. Settings travel by two routes: parameters by name, and the preset
 * and HQ factor through the plug-in's state, an XML document in JUCE's binary wrapping.
 */
#include "Render.h"

#include "BackgroundFileIo.h"
#include "OutputFile.h"
#include "Plot.h"
#include "SignalAnalysis.h"
#include "WavFileSource.h"
#include "hostlib/PluginHost.h"
#include "state/StateDocumentNames.h"

namespace brimlow
{
namespace
{
namespace names = brimlow::stateDocument;
const char* const stateTag = names::tag;

// Adapts a JUCE reader, which it owns, to the AudioSource interface. The reader must not be null,
// since every method dereferences it.
class ReaderSource final : public AudioSource
{
public:
    explicit ReaderSource (std::unique_ptr<juce::AudioFormatReader> r) : reader (std::move (r)) {}

    int getNumChannels() const override { return (int) reader->numChannels; }
    double getSampleRate() const override { return reader->sampleRate; }
    juce::int64 getLength() const override { return reader->lengthInSamples; }

    bool read (juce::AudioBuffer<float>& dest, int numSamples, juce::int64 position) override
    {
        return reader->read (&dest, 0, numSamples, position, true, true);
    }

private:
    std::unique_ptr<juce::AudioFormatReader> reader;
};

// Serves samples from memory. read does no range check: the caller must keep position + numSamples
// within getLength and pass a dest with at least as many channels as the buffer.
class BufferSource final : public AudioSource
{
public:
    BufferSource (juce::AudioBuffer<float> b, double r) : buffer (std::move (b)), rate (r) {}

    int getNumChannels() const override { return buffer.getNumChannels(); }
    double getSampleRate() const override { return rate; }
    juce::int64 getLength() const override { return buffer.getNumSamples(); }

    bool read (juce::AudioBuffer<float>& dest, int numSamples, juce::int64 position) override
    {
        // Narrowing position to int loses nothing within the buffer, whose length is itself an
        // int.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            dest.copyFrom (ch, 0, buffer, ch, (int) position, numSamples);
        return true;
    }

private:
    juce::AudioBuffer<float> buffer;
    double rate;
};

// Matches the displayed name exactly, including case, and returns the first hit or nullptr. The
// generous length limit keeps the plug-in from shortening a name before it is compared.
juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}

// The plug-in's state with the factor written in, handed back as a host restores a project.
bool setHqFactor (juce::AudioPluginInstance& instance, int factor, juce::String& error)
{
    juce::MemoryBlock state;
    if (! getPluginState (instance, state, error))
        return false;
    auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (document == nullptr || ! document->getTagName().equalsIgnoreCase (stateTag))
    {
        error = "the plug-in's state is not a " + juce::String (stateTag) + " document";
        return false;
    }
    // Changes one attribute in the complete document, so the other settings go back as they were
    // read.
    document->setAttribute (names::hqFactor, factor);
    state.reset();
    juce::AudioProcessor::copyXmlToBinary (*document, state);
    return setPluginState (instance, state, error);
}

// One input and one output bus of the same width; any channel count other than 1 is treated as
// stereo. False means the plug-in refused, which create uses to try stereo for a mono source.
bool setLayout (juce::AudioPluginInstance& instance, int channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return instance.setBusesLayout (layout);
}
} // namespace

std::unique_ptr<AudioSource> AudioSource::fromReader (std::unique_ptr<juce::AudioFormatReader> reader)
{
    return std::make_unique<ReaderSource> (std::move (reader));
}

std::unique_ptr<AudioSource> AudioSource::fromFile (const juce::File& file, std::unique_ptr<juce::AudioFormatReader> reader)
{
    // The reader is lent for this call and is destroyed on return if a WAV source comes back, so
    // that source must not hold on to it. Without one, the reader itself becomes the source.
    if (auto wav = openWavFileSource (file, *reader))
        return wav;
    return fromReader (std::move (reader));
}

std::unique_ptr<AudioSource> AudioSource::fromBuffer (juce::AudioBuffer<float> buffer, double sampleRate)
{
    return std::make_unique<BufferSource> (std::move (buffer), sampleRate);
}

// Checks that the file is XML with the expected root tag and converts it to the binary form that
// create passes to setPluginState. On failure state is left unchanged and error names the file.
bool readPresetFile (const juce::File& file, juce::MemoryBlock& state, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no preset file " + file.getFullPathName();
        return false;
    }

    juce::XmlDocument parser (file);
    auto document = parser.getDocumentElement();
    if (document == nullptr || parser.getLastParseError().isNotEmpty()
        || ! document->getTagName().equalsIgnoreCase (stateTag))
    {
        error = file.getFullPathName() + " is not a preset of The Brimlow (no " + stateTag + " document)";
        return false;
    }

    state.reset();
    juce::AudioProcessor::copyXmlToBinary (*document, state);
    return true;
}

//==============================================================================
HostedPedal::HostedPedal (const RenderSetup& s, std::unique_ptr<juce::AudioPluginInstance> i,
                          double rate, int sourceCh, int processCh)
    : setup (s), instance (std::move (i)), sampleRate (rate), sourceChannels (sourceCh), processChannels (processCh)
{
}

// The order of the steps matters: layout before prepareToPlay, then preset, HQ factor and single
// settings, so that the later ones override the earlier. On failure it returns nullptr with error
// filled, and the loaded instance is released.
std::unique_ptr<HostedPedal> HostedPedal::create (const RenderSetup& setup, double sampleRate, int numChannels,
                                                  juce::String& error)
{
    juce::String loadError;
    auto instance = loadPlugin (setup.bundle, setup.formatName, sampleRate, setup.blockSize, loadError);
    if (instance == nullptr)
    {
        error = "cannot load the " + setup.formatName + " plug-in at " + setup.bundle.getFullPathName() + ": " + loadError;
        return nullptr;
    }

    // A mono file goes through the mono layout; a plug-in format without one (LV2 declares fixed
    // stereo ports) gets the signal on both channels and the left output is kept.
    int processChannels = numChannels;
    if (! setLayout (*instance, numChannels))
    {
        processChannels = 2;
        // Only a mono source gets this second attempt; for stereo the layout just refused was
        // already the two-channel one.
        if (numChannels != 1 || ! setLayout (*instance, 2))
        {
            error = "the plug-in at " + setup.bundle.getFullPathName() + " does not process "
                    + (numChannels == 1 ? "mono" : "stereo") + " audio";
            return nullptr;
        }
    }

    // Unknown names are rejected here, before the plug-in is prepared, which is why the loop that
    // applies the settings can use the lookup result without a null check.
    for (const auto& s : setup.settings)
        if (findHostedParameter (*instance, s.parameter->name) == nullptr)
        {
            error = "the plug-in at " + setup.bundle.getFullPathName() + " has no parameter \"" + s.parameter->name + "\"";
            return nullptr;
        }

    instance->setNonRealtime (true);
    instance->prepareToPlay (sampleRate, setup.blockSize);

    // The preset comes first: it resets every parameter it carries, and HQ to off.
    if (! setup.presetState.isEmpty())
    {
        if (! setPluginState (*instance, setup.presetState, loadError))
        {
            error = "cannot apply the preset: " + loadError;
            return nullptr;
        }
    }

    // The HQ factor is no parameter: it lives in the host's project, so it goes in through the state.
    if (setup.hqFactor != 0 && ! setHqFactor (*instance, setup.hqFactor, loadError))
    {
        error = "cannot set the HQ factor: " + loadError;
        return nullptr;
    }

    // Applied last so that settings win over the preset. The plug-in takes normalised values: 70
    // in a range of 0 to 100 is passed as 0.7.
    for (const auto& s : setup.settings)
        findHostedParameter (*instance, s.parameter->name)->setValue (normalise (*s.parameter, s.value));

    return std::unique_ptr<HostedPedal> (new HostedPedal (setup, std::move (instance), sampleRate, numChannels, processChannels));
}

// Produces exactly as many samples as the source has, with the plug-in's latency removed from the
// start. The target is replaced as the last step that can fail, so an earlier error leaves the old
// file in place.
bool HostedPedal::render (AudioSource& source, const juce::File& output, const juce::File& plot,
                          const juce::String& plotTitle, const juce::String& plotSubtitle,
                          const std::function<void (double)>& progress, RenderReport& report, juce::String& error)
{
    const auto length = source.getLength();
    const int block = setup.blockSize;

    // Declared before the writer, so on an early return the writer closes its stream before the
    // temporary file is deleted.
    juce::TemporaryFile temp (output);
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* file = nullptr; // the writer's
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile(), 1 << 18);
        if (! stream->openedOk())
        {
            error = "cannot write " + output.getFullPathName() + ": " + stream->getStatus().getErrorMessage();
            return false;
        }
        // createWriterFor takes over the stream only when it succeeds. Until then the unique_ptr
        // keeps it, and it is released below after the null check.
        writer.reset (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, (unsigned int) sourceChannels,
                                                              setup.bitsPerSample, {}, 0));
        if (writer == nullptr)
        {
            error = "cannot write a " + juce::String (setup.bitsPerSample) + "-bit WAV file at "
                    + juce::String (sampleRate, 0) + " Hz";
            return false;
        }
        file = stream.release(); // owned by the writer now
    }

    // Without a plot no envelope columns are collected, but the analyses are still needed for the
    // peak and RMS values in the report.
    const int columns = plot == juce::File() ? 0 : plotWaveformColumns();
    SignalAnalysis inputAnalysis (length, sampleRate, columns), outputAnalysis (length, sampleRate, columns);

    // Declared after the writer and the analyses it is given, so it is destroyed before them on
    // every early return.
    BackgroundFileIo files (source, inputAnalysis, *writer, outputAnalysis);
    juce::AudioBuffer<float> io (processChannels, block);
    juce::MidiBuffer midi;
    juce::int64 readPosition = 0, written = 0, toSkip = 0;
    // -1 means not read yet; the first processed block sets it.
    int latency = -1;
    const LatencyReader latencyReader (*instance);
    double lastProgress = 0.0;

    const auto started = juce::Time::getMillisecondCounterHiRes();

    // Whole blocks throughout; past the end of the input the plug-in gets silence, which
    // flushes the latency's worth of tail that belongs to the input's last samples. Only that
    // silence is written into the block: the input overwrites the rest of the last output.
    while (written < length)
    {
        // With 1000 samples, blocks of 512 and a latency of 100, the input counts are 512, 488 and
        // 0 (1000 - 1024 is limited to 0), and the counts written are 412, 512 and 76, which add
        // up to 1000.
        const int fromInput = (int) juce::jlimit<juce::int64> (0, block, length - readPosition);
        if (fromInput < block)
            io.clear (fromInput, block - fromInput);
        if (fromInput > 0)
        {
            if (! files.read (io, fromInput))
            {
                error = "cannot read the input at sample " + juce::String (readPosition);
                return false;
            }
            // A mono source in a stereo layout fills just the first channel, so it is copied to
            // the second.
            if (processChannels > sourceChannels)
                io.copyFrom (1, 0, io, 0, 0, fromInput);
        }
        readPosition += block;

        instance->processBlock (io, midi);

        // The plug-in reports its latency for the settings in effect once it has seen a block.
        if (latency < 0)
        {
            latency = juce::jmax (0, latencyReader.read());
            toSkip = latency;
        }
        else if (juce::jmax (0, latencyReader.read()) != latency)
        {
            // Samples were already dropped for the first latency, so a different one would shift
            // the rest of the output against the input.
            error = "the plug-in changed its latency during the render";
            return false;
        }

        // A latency longer than a block is dropped over several: 1200 with blocks of 512 skips
        // 512, 512 and 176, and nothing is written for the first two.
        const int skipped = (int) juce::jmin<juce::int64> (toSkip, block);
        toSkip -= skipped;
        const int count = (int) juce::jmin<juce::int64> (block - skipped, length - written);
        if (count > 0)
        {
            // A view onto io's own channels, without a copy. Limiting it to sourceChannels keeps
            // the left output alone for a mono source processed in stereo.
            juce::AudioBuffer<float> outputView (io.getArrayOfWritePointers(), sourceChannels, block);
            if (! files.write (outputView, skipped, count))
            {
                error = "cannot write " + output.getFullPathName();
                return false;
            }
            written += count;
        }

        // length cannot be zero inside the loop. Progress is reported in steps of at least 2 %, so
        // the last call may come before 1.0.
        const double done = (double) written / (double) length;
        if (progress != nullptr && done - lastProgress >= 0.02)
        {
            progress (done);
            lastProgress = done;
        }
    }

    // Has to come before the writer is flushed and the analyses are read. It is also inside the
    // timed span, so the reported time includes waiting for the file work.
    const bool flushed = files.finish();
    report.processingSeconds = (juce::Time::getMillisecondCounterHiRes() - started) * 0.001;

    // The writer's flush writes the header and leaves nothing in the stream's buffer.
    if (! flushed || ! writer->flush() || ! reachedTheFile (*file))
    {
        error = "cannot write " + output.getFullPathName();
        return false;
    }
    // Closes the temporary file before it is moved into place. The writer owned the stream, so
    // file must not be used from here on.
    writer.reset();

    // Written before the audio target is replaced: if the plot fails, the previous audio file
    // stays. writePlot fills error itself.
    if (columns > 0 && ! writePlot (plot, inputAnalysis, outputAnalysis, plotTitle, plotSubtitle, error))
        return false;

    if (! replaceTargetWithTemporary (temp))
    {
        error = "cannot replace " + output.getFullPathName();
        return false;
    }

    report.inputPeak = inputAnalysis.getPeak();
    report.inputRms = inputAnalysis.getRms();
    report.outputPeak = outputAnalysis.getPeak();
    report.outputRms = outputAnalysis.getRms();
    // An empty source never enters the loop and leaves latency at -1, which is reported as 0.
    report.latencySamples = juce::jmax (0, latency);
    report.audioSeconds = (double) length / sampleRate;
    return true;
}

// Returns the plug-in's current settings as a preset document, or nullptr with error filled. It
// sends a block of silence through the plug-in, so it must not be called in the middle of a
// render.
std::unique_ptr<juce::XmlElement> HostedPedal::getPresetDocument (juce::String& error)
{
    // Parameter values set from here reach the plug-in with the next block it processes.
    juce::AudioBuffer<float> silence (processChannels, setup.blockSize);
    silence.clear();
    juce::MidiBuffer midi;
    instance->processBlock (silence, midi);

    juce::MemoryBlock state;
    if (! getPluginState (*instance, state, error))
        return nullptr;

    auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (document == nullptr || ! document->getTagName().equalsIgnoreCase (stateTag))
    {
        error = "the plug-in's state is not a " + juce::String (stateTag) + " document";
        return nullptr;
    }

    // Window size, HQ (and its factor) and the modified mark belong to a host project, never to a
    // preset.
    for (auto* name : names::projectOnly)
        document->removeAttribute (name);
    return document;
}
} // namespace brimlow
