// brimlow-render and scripts/install.sh end to end: the built tool, the built bundles and the
// generated factory bank, on short generated files in a temporary folder.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <map>
#include <set>

namespace brimlow::test
{

namespace
{
// These paths come from the build as macros, so the tests run against the tool, bundles and
// presets of this build tree and not against installed copies.
const juce::File tool (BRIMLOW_RENDER_TOOL);
// The VST3 binary sits in <bundle>/Contents/<architecture>/.
const juce::File vst3Bundle = juce::File (BRIMLOW_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
const juce::File lv2Bundle (BRIMLOW_LV2_BUNDLE);
const juce::File factoryPresets (BRIMLOW_FACTORY_PRESETS_DIR);

// What a child process left behind. The exit code stays -1 when the process could not be started,
// so a test that expects 0 fails and prints the reason held in output.
struct Result
{
    int exitCode = -1;
    juce::String output; // stdout and stderr together
};

Result runProcess (const juce::StringArray& args)
{
    juce::ChildProcess process;
    Result r;
    if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        r.output = "could not start " + args[0];
        return r;
    }
    // The output is drained before the wait: a child that fills the pipe blocks until someone
    // reads it, and waiting first could then hang for good. The -1 sets no time limit, and the
    // exit code is only meaningful once the process has ended.
    r.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (-1);
    r.exitCode = (int) process.getExitCode();
    return r;
}

// The tool with the built VST3 unless the arguments name a plug-in themselves.
Result render (juce::StringArray args)
{
    juce::StringArray command { tool.getFullPathName() };
    // The check looks for the exact argument "--plugin". A test that asks for the LV2 format
    // therefore has to name the LV2 bundle as well, or it would be handed the VST3 path here.
    if (! args.contains ("--plugin"))
        command.addArray ({ "--plugin", vst3Bundle.getFullPathName() });
    command.addArray (args);
    return runProcess (command);
}

// A whole audio file in memory, with the sample format it had on disk. Once it is loaded the file
// may be overwritten, which tests that reuse one output name depend on.
struct Audio
{
    juce::AudioBuffer<float> buffer;
    double rate = 0.0;
    int bits = 0;
    bool isFloat = false;
};

Audio readAudio (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    Audio a;
    // A file that no registered format can read leaves the defaults in place: no channels, no
    // samples and a rate of 0.
    if (std::unique_ptr<juce::AudioFormatReader> reader { formats.createReaderFor (file) })
    {
        a.buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        // Integer samples are converted to floats around -1..1 while reading, so files of
        // different bit depths can be compared sample by sample.
        reader->read (&a.buffer, 0, (int) reader->lengthInSamples, 0, true, true);
        a.rate = reader->sampleRate;
        a.bits = (int) reader->bitsPerSample;
        a.isFloat = reader->usesFloatingPointData;
    }
    return a;
}

// A few plucked notes with decaying harmonics at DI level; the right channel plays other notes.
juce::AudioBuffer<float> guitarLike (int channels, double rate, double seconds)
{
    juce::AudioBuffer<float> b (channels, (int) (rate * seconds));
    b.clear();
    const double notes[2][3] = { { 82.4, 110.0, 146.8 }, { 196.0, 246.9, 329.6 } };
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const double t = i / rate;
            // The duration is split into three equal notes. With 0.5 seconds, t = 0.2 gives 1.2,
            // so note 1, which began 0.033 s earlier. The jmin keeps the index inside the table
            // should rounding near the end ever yield 3.
            const int note = juce::jmin (2, (int) (t * 3.0 / seconds));
            const double since = t - note * seconds / 3.0;
            double v = 0.0;
            // Harmonic h starts at 1/h and decays at 2 + h per second, so the top of the spectrum
            // fades first, as on a string. The twelve amplitudes add up to about 3.10, and the
            // factor 0.25 below holds the sum under 0.78, so an integer file never clips it.
            for (int h = 1; h <= 12; ++h)
                v += std::sin (2.0 * juce::MathConstants<double>::pi * h * notes[ch][note] * t) / h
                     * std::exp (-since * (2.0 + h));
            b.setSample (ch, i, (float) (0.25 * v));
        }
    return b;
}

bool writeAudio (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate, int bits,
                 bool aiff = false)
{
    std::unique_ptr<juce::AudioFormat> format;
    if (aiff)
        format = std::make_unique<juce::AiffAudioFormat>();
    else
        format = std::make_unique<juce::WavAudioFormat>();

    // JUCE opens an existing file for appending, so callers pass a name that is not in use yet.
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), bits, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream from here on, because createWriterFor takes it over only when it
    // succeeds. Releasing it earlier would leak it on failure; not releasing it would delete it
    // twice.
    stream.release();
    // The writer is destroyed on return, which completes the header and closes the file. A caller
    // can therefore hand the file to the tool straight away.
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

// The lag (within +-maxLag) at which b best matches a, over channel 0.
int crossCorrelationPeak (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int maxLag = 16)
{
    // A positive result means that b is late: a at i matches b at i + lag. The start value lets
    // the first lag set the result, and ties keep the earlier lag. Two silent buffers thus give
    // -maxLag and not 0, so silence cannot pass for perfect alignment.
    int best = 0;
    double bestValue = -1.0e300;
    const int n = juce::jmin (a.getNumSamples(), b.getNumSamples());
    for (int lag = -maxLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        // The margin at both ends keeps i + lag inside the buffer. With maxLag 16, i runs from 16
        // to n - 17, and the largest lag then reaches n - 1. It also gives each lag the same
        // number of products, so the sums can be compared.
        for (int i = maxLag; i < n - maxLag; ++i)
            sum += (double) a.getSample (0, i) * b.getSample (0, i + lag);
        if (sum > bestValue)
        {
            bestValue = sum;
            best = lag;
        }
    }
    return best;
}

// Every file below a folder with its size and modification time, to see that nothing was written.
std::map<juce::String, std::pair<juce::int64, juce::int64>> snapshot (const juce::File& folder)
{
    // Keyed by relative path and sorted by the map, so two snapshots compare with a plain ==.
    // Folders are listed too, so a new empty folder shows up as a difference.
    std::map<juce::String, std::pair<juce::int64, juce::int64>> files;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
        files[f.getRelativePathFrom (folder)] = { f.getSize(), f.getLastModificationTime().toMilliseconds() };
    return files;
}

// One preset of the table. Each setting is already in the ID=VALUE form that --set takes, so a row
// can be passed to the tool without knowing the parameters.
struct TableRow
{
    juce::String name;
    juce::StringArray settings; // "GAIN=55", ...
};

// presets/factory.csv, read on its own terms: the header names the columns.
std::vector<TableRow> readFactoryTable()
{
    juce::StringArray lines;
    juce::File (BRIMLOW_FACTORY_TABLE).readLines (lines);
    std::vector<TableRow> rows;
    juce::StringArray header;
    for (auto line : lines)
    {
        line = line.trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        juce::StringArray cells;
        cells.addTokens (line, ",", {});
        cells.trim();
        // The first line that is neither blank nor a comment is the header; all later ones are
        // presets. A header "name,GAIN" followed by "Lead,55" gives the name "Lead" and the
        // setting "GAIN=55".
        if (header.isEmpty())
        {
            header = cells;
            continue;
        }
        TableRow row;
        for (int c = 0; c < cells.size(); ++c)
        {
            if (header[c].equalsIgnoreCase ("name"))
                row.name = cells[c];
            else
                row.settings.add (header[c] + "=" + cells[c]);
        }
        rows.push_back (row);
    }
    return rows;
}

// Gives each test a temporary folder of its own and helpers to name and fill files in it.
// GoogleTest makes a new fixture object for each test, so no file or state carries over from one
// to the next.
class RenderToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Unique per process: ctest runs tests of this program side by side.
        dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("brimlow-render-test-" + juce::String::toHexString (juce::Random().nextInt64()), "");
        // A fatal failure in SetUp keeps the test body from running, so no test works in a folder
        // that does not exist.
        ASSERT_TRUE (dir.createDirectory());
    }

    // Runs after a failed test too, so the files are gone by the time someone looks. That is why
    // the assertions print the tool's output.
    void TearDown() override { dir.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return dir.getChildFile (name); }

    juce::File makeInput (const juce::String& name, int channels, double rate, int bits, double seconds = 0.5)
    {
        auto f = file (name);
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions can only be used in functions
        // that return void. The ending of the name picks the container: ".aif" gives AIFF,
        // anything else WAV.
        EXPECT_TRUE (writeAudio (f, guitarLike (channels, rate, seconds), rate, bits, name.endsWith (".aif")));
        return f;
    }

    juce::File dir;
};
} // namespace

//==============================================================================
TEST_F (RenderToolTest, OutputKeepsTheInputsLengthChannelsAndRate)
{
    struct Case
    {
        const char* name;
        int channels;
        double rate;
        int bits;
        juce::StringArray options;
        int outputBits;
        bool outputFloat;
    };
    // Rows without --bits expect 24 bits whatever the input has: the 16-bit mono file comes out as
    // 24. Asking for 32 bits means float samples. The rows also vary the rate, block size,
    // container and plug-in format.
    const Case cases[] = {
        { "mono16.wav", 1, 44100.0, 16, {}, 24, false },
        { "stereo24.wav", 2, 48000.0, 24, { "--set", "HQ=on" }, 24, false },
        { "stereofloat.wav", 2, 96000.0, 32, { "--bits", "32", "--block", "100" }, 32, true },
        { "mono24.aif", 1, 22050.0, 24, { "--set", "HQ=on", "--block", "4096", "--bits", "16" }, 16, false },
        { "monolv2.wav", 1, 48000.0, 16, { "--format", "lv2", "--plugin", lv2Bundle.getFullPathName() }, 24, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto input = makeInput (c.name, c.channels, c.rate, c.bits);
        // The suffix is added to the full input name, so "mono24.aif" becomes "out-mono24.aif.wav"
        // and the AIFF input is expected to give a WAV output.
        const auto output = file (juce::String ("out-") + c.name + ".wav");

        auto args = c.options;
        args.addArray ({ input.getFullPathName(), "-o", output.getFullPathName() });
        const auto r = render (args);
        ASSERT_EQ (r.exitCode, 0) << r.output;
        EXPECT_TRUE (r.output.contains ("real-time factor")) << r.output;

        const auto in = readAudio (input);
        const auto out = readAudio (output);
        EXPECT_EQ (out.buffer.getNumChannels(), c.channels);
        EXPECT_EQ (out.buffer.getNumSamples(), in.buffer.getNumSamples());
        EXPECT_EQ (out.rate, c.rate);
        EXPECT_EQ (out.bits, c.outputBits);
        EXPECT_EQ (out.isFloat, c.outputFloat);
        // A silent file of the right shape would pass all the checks above; this one asks for
        // actual sound.
        EXPECT_GT (out.buffer.getMagnitude (0, out.buffer.getNumSamples()), 0.001f);
    }

    // Inputs and outputs only: no temporary file is left behind.
    juce::StringArray names;
    for (const auto& f : dir.findChildFiles (juce::File::findFiles, false))
        names.add (f.getFileName());
    // Folder listings come in no fixed order, so both lists are sorted the same way before they
    // are compared. Five cases must leave exactly ten files.
    names.sort (false);
    juce::StringArray expected;
    for (const auto& c : cases)
        expected.addArray ({ c.name, juce::String ("out-") + c.name + ".wav" });
    expected.sort (false);
    EXPECT_EQ (names, expected);
}

TEST_F (RenderToolTest, Vst3AndLv2BundlesRenderTheSameSamples)
{
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        const auto input = makeInput ("in" + juce::String (channels) + ".wav", channels, 48000.0, 24);
        const auto viaVst3 = file ("vst3-" + juce::String (channels) + ".wav");
        const auto viaLv2 = file ("lv2-" + juce::String (channels) + ".wav");
        const auto preset = factoryPresets.getChildFile ("10 - Fat Stack.aup").getFullPathName();
        // The settings come after the preset, so GAIN=80 and HQ=on override it. Float output
        // leaves no rounding to an integer format that could hide a small difference between the
        // two plug-in formats.
        const juce::StringArray settings { "--preset", preset, "--set", "GAIN=80", "--set", "HQ=on", "--bits", "32" };

        auto a = settings;
        a.addArray ({ input.getFullPathName(), "-o", viaVst3.getFullPathName() });
        auto b = settings;
        b.addArray ({ "--format", "lv2", "--plugin", lv2Bundle.getFullPathName(), input.getFullPathName(), "-o",
                      viaLv2.getFullPathName() });
        ASSERT_EQ (render (a).exitCode, 0);
        const auto r = render (b);
        ASSERT_EQ (r.exitCode, 0) << r.output;

        const auto x = readAudio (viaVst3), y = readAudio (viaLv2);
        // The lengths must agree before the loops below use one buffer's length to index both. The
        // samples are then compared exactly, with no tolerance.
        ASSERT_EQ (x.buffer.getNumSamples(), y.buffer.getNumSamples());
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < x.buffer.getNumSamples(); ++i)
                ASSERT_EQ (x.buffer.getSample (ch, i), y.buffer.getSample (ch, i)) << "channel " << ch << " sample " << i;
    }

    // The LV2 state path carries a preset in and out unchanged.
    const auto factoryFile = factoryPresets.getChildFile ("06 - Singing Lead.aup");
    const auto saved = file (factoryFile.getFileName());
    // Neither an input nor an output file is named here: the tool only loads the preset into the
    // plug-in and saves its state again.
    const auto r = render ({ "--format", "lv2", "--plugin", lv2Bundle.getFullPathName(), "--preset",
                             factoryFile.getFullPathName(), "--save-preset", saved.getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (saved.hasIdenticalContentTo (factoryFile)) << saved.loadFileAsString();
}

TEST_F (RenderToolTest, HqOnAndOffRendersLineUp)
{
    const auto input = makeInput ("in.wav", 1, 48000.0, 24, 1.0);

    // Renders the shared input with the given settings and returns the result, so that a test can
    // look at the printed summary as well as the file.
    auto renderWith = [&] (const juce::String& name, juce::StringArray settings)
    {
        settings.addArray ({ "--bits", "32", input.getFullPathName(), "-o", file (name).getFullPathName() });
        const auto r = render (settings);
        EXPECT_EQ (r.exitCode, 0) << r.output;
        return r;
    };

    // Power off: the dry signal, which HQ delays by the oversampler's exact (fractional) latency.
    const auto hq = renderWith ("dry-hq.wav", { "--set", "POWER=off", "--set", "HQ=on" });
    renderWith ("dry.wav", { "--set", "POWER=off" });
    // A latency other than 0 has to be reported first. Without that, the zero lag checked next
    // could simply mean that HQ never delayed anything and nothing had to be compensated.
    EXPECT_FALSE (hq.output.contains ("latency 0 samples")) << "HQ should report a latency: " << hq.output;
    // Dry is the reference, so a positive lag would mean that the HQ render comes late and a
    // negative one that too much was cut from its start.
    EXPECT_EQ (crossCorrelationPeak (readAudio (file ("dry.wav")).buffer, readAudio (file ("dry-hq.wav")).buffer), 0);

    // The pedal's own sound. The compensation removes the latency the plug-in reports (the
    // oversampler's, rounded); the circuit model may add a fraction of a sample of its own.
    renderWith ("wet-hq.wav", { "--set", "GAIN=70", "--set", "HQ=on" });
    renderWith ("wet.wav", { "--set", "GAIN=70" });
    EXPECT_LE (std::abs (crossCorrelationPeak (readAudio (file ("wet.wav")).buffer, readAudio (file ("wet-hq.wav")).buffer)), 1);
}

// Every HQ factor lines up with HQ off as 2x does, and --hq-factor 2 is HQ as it has always been.
TEST_F (RenderToolTest, EveryHqFactorLinesUp)
{
    const auto input = makeInput ("in.wav", 1, 48000.0, 24, 0.3);
    auto renderWith = [&] (const juce::String& name, juce::StringArray settings)
    {
        settings.addArray ({ "--bits", "32", input.getFullPathName(), "-o", file (name).getFullPathName() });
        const auto r = render (settings);
        EXPECT_EQ (r.exitCode, 0) << r.output;
        return r;
    };

    renderWith ("dry.wav", { "--set", "POWER=off" });
    renderWith ("wet.wav", { "--set", "GAIN=70" });
    renderWith ("wet-hq.wav", { "--set", "GAIN=70", "--set", "HQ=on" });
    renderWith ("wet-hq2.wav", { "--set", "GAIN=70", "--set", "HQ=on", "--hq-factor", "2" });
    // Comparing bytes ties factor 2 to plain HQ=on, whose alignment has its own test. The loop
    // below then only has to measure the higher factors.
    EXPECT_TRUE (file ("wet-hq2.wav").hasIdenticalContentTo (file ("wet-hq.wav")));

    for (const char* factor : { "4", "16" })
    {
        SCOPED_TRACE (factor);
        // Each factor is held to the same two rules as plain HQ: the dry path lines up exactly,
        // and the circuit's sound may be off by one sample at most, both measured against the
        // renders with HQ off.
        const auto dry = renderWith ("dry-" + juce::String (factor) + ".wav", { "--set", "POWER=off", "--set", "HQ=on", "--hq-factor", factor });
        EXPECT_FALSE (dry.output.contains ("latency 0 samples")) << dry.output;
        EXPECT_EQ (crossCorrelationPeak (readAudio (file ("dry.wav")).buffer, readAudio (file ("dry-" + juce::String (factor) + ".wav")).buffer), 0);
        renderWith ("wet-" + juce::String (factor) + ".wav", { "--set", "GAIN=70", "--set", "HQ=on", "--hq-factor", factor });
        EXPECT_LE (std::abs (crossCorrelationPeak (readAudio (file ("wet.wav")).buffer,
                                                   readAudio (file ("wet-" + juce::String (factor) + ".wav")).buffer)), 1);
    }
}

// The block size only splits the work: any size, and the default, renders the same bytes, with
// the pedal's sound (stereo, HQ off and on), over chunk boundaries of the file thread.
TEST_F (RenderToolTest, EveryBlockSizeRendersTheSameBytes)
{
    // 1.3 seconds are 62400 samples, which none of the block sizes below divides. Blocks of 512
    // leave a last one of 448, blocks of 8192 one of 5056 and blocks of 37 one of 18, so a short
    // final block is covered each time.
    const auto input = makeInput ("in.wav", 2, 48000.0, 24, 1.3);
    for (const char* hq : { "HQ=off", "HQ=on" })
    {
        juce::File first;
        // The empty entry stands for no --block option at all. It runs first, so the default size
        // becomes the reference that the other three are compared with. Each HQ setting starts
        // again with a reference of its own.
        for (const char* block : { "", "37", "512", "8192" })
        {
            const auto output = file (juce::String (hq) + "-block" + block + ".wav");
            juce::StringArray args { "--set", "GAIN=70", "--set", hq, input.getFullPathName(), "-o", output.getFullPathName() };
            if (*block != 0)
                args.addArray ({ "--block", block });
            const auto r = render (args);
            ASSERT_EQ (r.exitCode, 0) << r.output;
            if (first == juce::File())
                first = output;
            else
                EXPECT_TRUE (output.hasIdenticalContentTo (first)) << hq << ", block " << block << " against the default";
        }
    }
}

TEST_F (RenderToolTest, SettingsReachTheSound)
{
    const auto input = makeInput ("in.wav", 2, 48000.0, 24);
    const auto in = readAudio (input).buffer;

    // Returns the rendered samples in memory, so the loops below can write to the same file name
    // again and again while earlier results stay usable.
    auto renderWith = [&] (const juce::String& name, juce::StringArray settings)
    {
        settings.addArray ({ "--bits", "32", input.getFullPathName(), "-o", file (name).getFullPathName() });
        const auto r = render (settings);
        EXPECT_EQ (r.exitCode, 0) << r.output;
        return readAudio (file (name)).buffer;
    };

    // Power off: the input itself, sample for sample.
    const auto bypassed = renderWith ("power-off.wav", { "--set", "POWER=off" });
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < in.getNumSamples(); ++i)
            ASSERT_EQ (bypassed.getSample (ch, i), in.getSample (ch, i)) << "channel " << ch << " sample " << i;

    // Volume 0 leaves only the dry share of the Mix, once the Mix blend has settled (100 ms).
    for (const char* mix : { "50", "20" })
    {
        SCOPED_TRACE (mix);
        // The Mix is given as the percentage of the processed sound: MIX=20 leaves 0.8 of the
        // input, MIX=50 leaves 0.5.
        const float dryShare = 1.0f - juce::String (mix).getFloatValue() / 100.0f;
        const auto silentCircuit = renderWith ("vol0.wav", { "--set", "VOL=0", "--set", juce::String ("MIX=") + mix });
        // Sample 4800 is 100 ms at 48 kHz, the settling time named above. The input has 24000
        // samples, so 19200 are checked in each channel.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 4800; i < in.getNumSamples(); ++i)
                ASSERT_NEAR (silentCircuit.getSample (ch, i), dryShare * in.getSample (ch, i), 1.0e-5f)
                    << "channel " << ch << " sample " << i;
    }

    // Each knob changes the sound from the default one.
    const auto reference = renderWith ("default.wav", {});
    // The values are chosen away from the defaults. MODS appears twice, once by name and once by
    // number, so both ways of writing a choice have to reach the plug-in.
    for (const char* setting : { "GAIN=90", "TONE=10", "VOL=80", "IGAIN=-12", "OGAIN=6", "MODS=Hot", "MODS=2", "GATE=100" })
    {
        SCOPED_TRACE (setting);
        const auto changed = renderWith ("changed.wav", { "--set", setting });
        float difference = 0.0f;
        for (int i = 0; i < in.getNumSamples(); ++i)
            difference = juce::jmax (difference, std::abs (changed.getSample (0, i) - reference.getSample (0, i)));
        // The largest single difference in the left channel counts. Asking for more than 0.001
        // means that tiny numerical noise cannot pass as an effect of the knob.
        EXPECT_GT (difference, 1.0e-3f);
    }
}

// Files longer than the chunks the tool reads and writes, in blocks that do not divide them: with
// Power off every sample comes back in its place.
TEST_F (RenderToolTest, LongFilesComeBackSampleForSampleWithPowerOff)
{
    // The samples come back as JUCE's reader reads the input, whatever its sample format.
    struct Case
    {
        int channels;
        double seconds;
        const char* block;
        int bits;
    };
    // The rows pair lengths with block sizes that mostly leave a remainder: 3.1 seconds are 148800
    // samples, and blocks of 37 end with one of 23. A sample lost, repeated or moved where two
    // chunks meet would break the comparison below.
    for (const auto& c : { Case { 1, 3.1, "37", 32 }, Case { 2, 2.2, "4096", 32 }, Case { 2, 1.7, "512", 32 },
                           Case { 1, 1.3, "512", 16 }, Case { 2, 1.1, "100", 16 }, Case { 1, 0.9, "2048", 24 },
                           Case { 2, 1.2, "512", 24 } })
    {
        const auto name = juce::String (c.channels) + "ch-block" + c.block + "-" + juce::String (c.bits) + "bit";
        SCOPED_TRACE (name);
        const auto input = makeInput (name + ".wav", c.channels, 48000.0, c.bits, c.seconds);
        const auto output = file (name + "-out.wav");
        const auto r = render ({ "--set", "POWER=off", "--bits", "32", "--block", c.block, input.getFullPathName(),
                                 "-o", output.getFullPathName() });
        ASSERT_EQ (r.exitCode, 0) << r.output;

        const auto in = readAudio (input).buffer, out = readAudio (output).buffer;
        ASSERT_EQ (out.getNumChannels(), c.channels);
        ASSERT_EQ (out.getNumSamples(), in.getNumSamples());
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < in.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i)) << "channel " << ch << " sample " << i;
    }
}

// The levels in the summary are those of the files: the input as read, the output as written.
TEST_F (RenderToolTest, SummaryLevelsAreThoseOfTheFiles)
{
    // "<name> -> <output>: in peak P dBFS, RMS R dBFS; out peak P dBFS, RMS R dBFS; ..."
    auto printed = [] (const juce::String& summary, const char* side)
    {
        const auto part = summary.fromFirstOccurrenceOf (juce::String (side) + " peak ", false, false);
        return std::pair { part.upToFirstOccurrenceOf (" ", false, false),
                           part.fromFirstOccurrenceOf ("RMS ", false, false).upToFirstOccurrenceOf (" ", false, false) };
    };
    auto expectLevel = [] (const juce::String& text, double gain, const char* what)
    {
        SCOPED_TRACE (what);
        // Silence has no finite level in decibels, so it must be printed as "-inf". For other
        // levels, 0.051 dB lets through a figure rounded to one decimal, which is off by up to
        // 0.05, and little more.
        if (gain <= 0.0)
            EXPECT_EQ (text, "-inf");
        else
            EXPECT_NEAR (text.getDoubleValue(), 20.0 * std::log10 (gain), 0.051) << text;
    };

    struct Case
    {
        const char* name;
        int channels;
        double rate, seconds;
        float rightGain;   // the right channel louder or quieter than the left
        juce::StringArray options;
    };
    // With a right gain of 3 the right channel sets the peak, with 0.01 the left one does, so a
    // summary that measured a single channel would fail one of the two rows. The silent row runs
    // with Power off, so its output is silent too.
    const Case cases[] = {
        { "mono.wav", 1, 48000.0, 0.5, 1.0f, {} },
        { "stereo-hq.wav", 2, 44100.0, 0.4, 3.0f, { "--set", "HQ=on", "--block", "100" } },
        { "stereo-quiet-right.wav", 2, 48000.0, 0.3, 0.01f, { "--block", "37" } },
        { "silence.wav", 1, 48000.0, 0.2, 1.0f, { "--set", "POWER=off" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto signal = guitarLike (c.channels, c.rate, c.seconds);
        if (c.channels == 2)
            signal.applyGain (1, 0, signal.getNumSamples(), c.rightGain);
        if (juce::String (c.name).startsWith ("silence"))
            signal.clear();
        const auto input = file (c.name);
        // Written as 32-bit float, because a right channel three times as loud may go beyond full
        // scale and an integer format would clip it.
        ASSERT_TRUE (writeAudio (input, signal, c.rate, 32));

        const auto output = file (juce::String ("out-") + c.name);
        auto args = c.options;
        args.addArray ({ "--bits", "32", input.getFullPathName(), "-o", output.getFullPathName() });
        const auto r = render (args);
        ASSERT_EQ (r.exitCode, 0) << r.output;

        for (const auto& [side, audio] : { std::pair { "in", readAudio (input) }, std::pair { "out", readAudio (output) } })
        {
            SCOPED_TRACE (side);
            const auto& b = audio.buffer;
            double peak = 0.0, sumOfSquares = 0.0;
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                {
                    peak = std::max (peak, (double) std::abs (b.getSample (ch, i)));
                    sumOfSquares += (double) b.getSample (ch, i) * b.getSample (ch, i);
                }
            const auto [peakText, rmsText] = printed (r.output, side);
            expectLevel (peakText, peak, "peak");
            // The RMS pools all channels: the squares are summed over the whole file and divided
            // by channels times samples. Two channels held at 0.6 and 0.8 give sqrt (1.0 / 2) =
            // 0.707, or -3.0 dB, while their peak is 0.8, or -1.9 dB.
            expectLevel (rmsText, std::sqrt (sumOfSquares / ((double) b.getNumChannels() * b.getNumSamples())), "RMS");
        }
    }
}

// A float file may hold any number: one absurd sample neither crashes the render nor leaves the
// output unbounded, at any input gain.
TEST_F (RenderToolTest, AnAbsurdSampleInAFloatFileRendersBounded)
{
    auto signal = guitarLike (1, 48000.0, 0.3);
    // The value is finite, but only just: the 24 dB of input gain multiply it by about 15.8,
    // giving some 3.5e38, which is more than a float can hold. At 0 dB it stays finite on entry,
    // though its square would overflow. The two gains below therefore test different paths.
    signal.setSample (0, 4000, 2.2e37f);
    const auto input = file ("absurd.wav");
    ASSERT_TRUE (writeAudio (input, signal, 48000.0, 32));

    for (const char* inputGain : { "IGAIN=24", "IGAIN=0" })
    {
        SCOPED_TRACE (inputGain);
        const auto output = file ("out.wav");
        const auto r = render ({ "--bits", "32", "--set", inputGain, input.getFullPathName(), "-o", output.getFullPathName() });
        ASSERT_EQ (r.exitCode, 0) << r.output;
        const auto out = readAudio (output).buffer;
        ASSERT_EQ (out.getNumSamples(), signal.getNumSamples());
        // The check covers the whole output and not just sample 4000, since a bad value caught in
        // a filter's memory would spoil everything after it. The limit of 1000 is 60 dB above full
        // scale: bounded, not quiet.
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (out.getSample (0, i)) && std::abs (out.getSample (0, i)) <= 1000.0f)
                << "sample " << i << ": " << out.getSample (0, i);
    }
}

TEST_F (RenderToolTest, RendersSeveralInputsIntoAnOutputFolder)
{
    const auto a = makeInput ("a.wav", 1, 48000.0, 16);
    const auto b = makeInput ("b.aif", 2, 44100.0, 24);
    const auto outDir = file ("renders");
    // The folder has to exist beforehand: the tool refuses a missing --out-dir, as the user error
    // test checks.
    ASSERT_TRUE (outDir.createDirectory());

    const auto r = render ({ a.getFullPathName(), b.getFullPathName(), "--out-dir", outDir.getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    int summaries = 0;
    // Both marks must be on the same line, so this counts whole summaries: one for each input, and
    // not just two mentions of a file somewhere in the output.
    for (const auto& line : juce::StringArray::fromLines (r.output))
        summaries += line.contains (" -> ") && line.contains ("real-time factor") ? 1 : 0;
    EXPECT_EQ (summaries, 2) << r.output;
    EXPECT_TRUE (r.output.contains ("a.wav -> ")) << r.output;
    EXPECT_TRUE (r.output.contains ("b.aif -> ")) << r.output;
    // In folder mode the output name is the input's without its ending plus "-brimlow.wav", so the
    // AIFF input becomes a WAV file too. Channels and rate follow each input and are not shared
    // across the run.
    EXPECT_EQ (readAudio (outDir.getChildFile ("a-brimlow.wav")).buffer.getNumChannels(), 1);
    EXPECT_EQ (readAudio (outDir.getChildFile ("b-brimlow.wav")).rate, 44100.0);
}

TEST_F (RenderToolTest, DemoRiffRendersWithAPlot)
{
    // With no input file named, the tool renders a riff of its own. --save-demo keeps the
    // unprocessed riff, which serves below as the reference for the render.
    const auto r = render ({ "-o", file ("demo.wav").getFullPathName(), "--plot", file ("demo.png").getFullPathName(),
                             "--save-demo", file ("dry.wav").getFullPathName() });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    const auto dry = readAudio (file ("dry.wav"));
    const auto out = readAudio (file ("demo.wav"));
    EXPECT_EQ (dry.buffer.getNumChannels(), 1);
    // More than three seconds at 48 kHz.
    EXPECT_GT (dry.buffer.getNumSamples(), 3 * 48000);
    EXPECT_EQ (out.buffer.getNumSamples(), dry.buffer.getNumSamples());

    // DI level: peaks well below full scale, but clearly there.
    const float peak = dry.buffer.getMagnitude (0, dry.buffer.getNumSamples());
    EXPECT_GT (peak, 0.1f);
    EXPECT_LT (peak, 0.5f);

    // The same riff on every run.
    ASSERT_EQ (render ({ "--save-demo", file ("again.wav").getFullPathName() }).exitCode, 0);
    EXPECT_TRUE (file ("again.wav").hasIdenticalContentTo (file ("dry.wav")));

    const auto image = juce::ImageFileFormat::loadFrom (file ("demo.png"));
    EXPECT_TRUE (image.isValid());
    EXPECT_GT (image.getWidth(), 800);
}

//==============================================================================
TEST_F (RenderToolTest, UserErrorsExitNonZeroWithTheirMessageAndWriteNothing)
{
    const auto input = makeInput ("in.wav", 1, 48000.0, 16, 0.1);
    file ("text.wav").replaceWithText ("not audio");
    // Well-formed XML with the wrong root element, while broken.aup has the right root but never
    // closes its tags. Both must end in the same message as a file that is no XML at all.
    file ("other.aup").replaceWithText ("<?xml version=\"1.0\"?>\n<SomethingElse Gain=\"0.5\"/>\n");
    file ("broken.aup").replaceWithText ("<TheBrimlow_Preset Gain=\"0.5\"><Unclosed>");
    // A plain file that one row uses as if it were a folder.
    file ("a-file").replaceWithText ("x");
    // A bundle with a Contents folder but no binary inside. The LV2 folder below is completely
    // empty.
    const auto fakeBundle = file ("Fake.vst3");
    fakeBundle.getChildFile ("Contents").createDirectory();
    const auto fakeLv2 = file ("Fake.lv2");
    fakeLv2.createDirectory();
    // A bundle whose binary is a shared library but no plug-in module (the maths library).
    const auto notAModule = file ("NotAModule.vst3");
    // The architecture folder takes its name from the real bundle's, so the loader looks in it on
    // whatever machine the tests run on.
    const auto binaryFolder = notAModule.getChildFile ("Contents").getChildFile (juce::File (BRIMLOW_VST3_BINARY_DIR).getFileName());
    ASSERT_TRUE (binaryFolder.createDirectory());
    Dl_info mathsLibrary {};
    // dladdr tells which file a loaded function came from, here the maths library. The cast is
    // needed to pick the double version of the overloaded cos before its address can be taken.
    ASSERT_NE (dladdr ((void*) static_cast<double (*) (double)> (&::cos), &mathsLibrary), 0);
    // Linked under the bundle's own name, as a VST3 binary is expected to be. The library itself
    // loads, so the tool must get one step further than with the empty bundle and give a different
    // message.
    ASSERT_TRUE (juce::File (mathsLibrary.dli_fname).createSymbolicLink (binaryFolder.getChildFile ("NotAModule.so"), false));

    const auto in = input.getFullPathName();
    const auto out = file ("out.wav").getFullPathName();
    struct Case
    {
        juce::StringArray args;
        const char* message;
    };
    // Each row holds one mistake in an otherwise usable command, so the message can only come from
    // that mistake. "-25dB" has to be reported as out of range and not as a bad number, which
    // shows that a unit after the value is read. Factor 3 lies inside the range but is not
    // offered; 32 lies beyond it.
    const Case cases[] = {
        { { file ("missing.wav").getFullPathName(), "-o", out }, "no input file" },
        { { file ("text.wav").getFullPathName(), "-o", out }, "cannot read" },
        { { "--set", "LOUDNESS=3", in, "-o", out }, "unknown parameter ID \"LOUDNESS\"" },
        { { "--set", "GAIN=150", in, "-o", out }, "GAIN=150: out of range 0..100 %" },
        { { "--set", "IGAIN=-25dB", in, "-o", out }, "out of range -24..24 dB" },
        { { "--set", "TONE=bright", in, "-o", out }, "TONE=bright: not a number" },
        { { "--set", "POWER=maybe", in, "-o", out }, "expected on or off" },
        { { "--set", "MODS=Loud", in, "-o", out }, "expected Default, Hot, Fat or 0..2" },
        { { "--set", "MODS=5", in, "-o", out }, "expected Default, Hot, Fat or 0..2" },
        { { "--set", "GAIN", in, "-o", out }, "expected ID=VALUE" },
        { { "--preset", file ("other.aup").getFullPathName(), in, "-o", out }, "is not a preset" },
        { { "--preset", file ("broken.aup").getFullPathName(), in, "-o", out }, "is not a preset" },
        { { "--preset", file ("text.wav").getFullPathName(), in, "-o", out }, "is not a preset" },
        { { "--preset", file ("none.aup").getFullPathName(), in, "-o", out }, "no preset file" },
        { { in, "-o", file ("no-such-folder/out.wav").getFullPathName() }, "no folder" },
        { { in, "-o", file ("a-file/out.wav").getFullPathName() }, "no folder" },
        { { in, "-o", out, "--plot", file ("no-such-folder/p.png").getFullPathName() }, "cannot write the plot" },
        { { in, "--out-dir", file ("no-such-folder").getFullPathName() }, "no output folder" },
        { { in, "-o", in }, "is an input" },
        { { "--plugin", file ("nothing.vst3").getFullPathName(), in, "-o", out }, "no VST3 plug-in bundle at" },
        { { "--plugin", fakeBundle.getFullPathName(), in, "-o", out }, "cannot load the VST3 plug-in" },
        { { "--plugin", notAModule.getFullPathName(), in, "-o", out }, "no VST3 plug-in found in" },
        { { "--format", "lv2", "--plugin", fakeLv2.getFullPathName(), in, "-o", out }, "cannot load the LV2 plug-in" },
        { { "--format", "au", in, "-o", out }, "expected vst3 or lv2" },
        { { "--bits", "20", in, "-o", out }, "expected 16, 24 or 32" },
        { { "--hq-factor", "3", in, "-o", out }, "expected 2, 4, 8 or 16" },
        { { "--hq-factor", "32", in, "-o", out }, "expected 2, 4, 8 or 16" },
        { { "--block", "0", in, "-o", out }, "--block 0" },
        { { "--rate", "44100", in, "-o", out }, "files render at their own rate" },
        { { "--frobnicate", in }, "unknown option --frobnicate" },
    };

    // Taken once, after all the files above exist. Each run must leave the folder exactly like
    // this, including the row that names its own input as the output.
    const auto before = snapshot (dir);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto r = render (c.args);
        // A crash, or a tool that could not be started, would satisfy this as well. The message
        // and the tool's name checked below tell a reported error from those.
        EXPECT_NE (r.exitCode, 0);
        EXPECT_TRUE (r.output.contains (c.message)) << r.output;
        // One line of its own, naming the tool.
        EXPECT_TRUE (r.output.contains ("brimlow-render: ")) << r.output;
        EXPECT_EQ (snapshot (dir), before);
    }
}

// Every file the tool writes replaces an older one only once it is complete, and leaves no
// temporary file beside it.
TEST_F (RenderToolTest, WrittenFilesReplaceOlderOnesWhole)
{
    // demoRenderInto picks the names by position: sound, plot, unprocessed riff, preset. Keep the
    // order when changing the list.
    const juce::StringArray names { "out.wav", "out.png", "dry.wav", "out.aup" };
    auto demoRenderInto = [&] (const juce::File& folder)
    {
        const auto r = render ({ "-o", folder.getChildFile (names[0]).getFullPathName(),
                                 "--plot", folder.getChildFile (names[1]).getFullPathName(),
                                 "--save-demo", folder.getChildFile (names[2]).getFullPathName(),
                                 "--save-preset", folder.getChildFile (names[3]).getFullPathName() });
        EXPECT_EQ (r.exitCode, 0) << r.output;
    };

    // One folder starts empty and the other with a text file under each output name. The same run
    // has to end with the same four files in both.
    const auto fresh = file ("fresh"), old = file ("old");
    ASSERT_TRUE (fresh.createDirectory() && old.createDirectory());
    demoRenderInto (fresh);
    for (const auto& name : names)
        ASSERT_TRUE (old.getChildFile (name).replaceWithText ("the previous " + name));
    demoRenderInto (old);

    for (const auto& folder : { fresh, old })
    {
        SCOPED_TRACE (folder.getFileName());
        juce::StringArray found;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            found.add (f.getFileName());
        found.sort (false);
        auto expected = names;
        expected.sort (false);
        // Exactly the four names, in both folders: anything extra would be a leftover of the
        // writing.
        EXPECT_EQ (found, expected);
    }
    // The demo renders the same on every run; the plot and the preset carry their file's name.
    EXPECT_TRUE (old.getChildFile ("out.wav").hasIdenticalContentTo (fresh.getChildFile ("out.wav")));
    EXPECT_TRUE (old.getChildFile ("dry.wav").hasIdenticalContentTo (fresh.getChildFile ("dry.wav")));
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (old.getChildFile ("out.png")).isValid());
    // The name stored in a preset is that of the file it is saved to, without the ending.
    EXPECT_TRUE (old.getChildFile ("out.aup").loadFileAsString().contains ("presetName=\"out\""))
        << old.getChildFile ("out.aup").loadFileAsString();
}

// A write that fails part way (here: a file size limit, as a full disk would) fails the run and
// leaves the previous outputs byte for byte, with no temporary file beside them.
TEST_F (RenderToolTest, AFailedWriteLeavesThePreviousOutputs)
{
    struct Case
    {
        const char* what;
        double seconds;
        // 64 blocks are 32768 bytes, less than the 72000 bytes of sound in half a second of 24-bit
        // mono. 200 blocks are 102400 bytes, enough for that sound but not for the plot.
        int limitBlocks; // of 512 bytes
        const char* failing;
    };
    const Case cases[] = {
        // 70 kB of output: the last of it reaches the file only as the render ends.
        { "short output", 0.5, 64, "out.wav" },
        // 430 kB: the background writer's writes fail during the render.
        { "long output", 3.0, 64, "out.wav" },
        // The output fits; the 200 kB plot does not.
        { "plot", 0.5, 200, "out.png" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto input = makeInput (juce::String (c.what) + ".wav", 1, 48000.0, 24, c.seconds);
        const auto output = file ("out.wav"), plot = file ("out.png");
        ASSERT_TRUE (output.replaceWithText ("the previous render"));
        ASSERT_TRUE (plot.replaceWithText ("the previous plot"));
        // Taken after the older outputs are in place. It records sizes and times, so it would also
        // catch a file that was rewritten with the same text.
        const auto before = snapshot (dir);

        // The shell ignores the signal a process gets at the limit, so that writes fail instead.
        juce::StringArray command { "/bin/sh", "-c",
                                    "trap '' XFSZ; ulimit -f " + juce::String (c.limitBlocks) + " && exec \"$0\" \"$@\"",
                                    tool.getFullPathName(), "--plugin", vst3Bundle.getFullPathName(),
                                    input.getFullPathName(), "-o", output.getFullPathName(), "--plot", plot.getFullPathName() };
        // The first argument after the script becomes $0 and the rest $@, so the shell turns into
        // the tool with its arguments. Both the limit and the ignored signal survive exec, and the
        // exit code is the tool's own. render() is of no use here, since the command has to begin
        // with the shell.
        const auto r = runProcess (command);
        // Exactly 1, the tool's own report of failure. Being killed by the signal would give
        // another code.
        EXPECT_EQ (r.exitCode, 1) << r.output;
        EXPECT_TRUE (r.output.contains ("cannot write " + file (c.failing).getFullPathName())) << r.output;
        EXPECT_EQ (snapshot (dir), before);
        // This holds for the plot case too, where the sound itself could be written in full: one
        // failed output keeps the others of the same run from being replaced.
        EXPECT_EQ (output.loadFileAsString(), "the previous render");
        EXPECT_EQ (plot.loadFileAsString(), "the previous plot");
    }
}

//==============================================================================
TEST (FactoryPresets, BankHasInitAndTwelveMoreAcrossTheThreeCircuitTypes)
{
    const auto presets = factoryPresets.findChildFiles (juce::File::findFiles, false, "*.aup");
    EXPECT_GE (presets.size(), 13);
    EXPECT_TRUE (factoryPresets.getChildFile ("00 - INIT.aup").existsAsFile());

    std::set<int> circuitTypes;
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.getFileName());
        const auto xml = juce::XmlDocument::parse (preset);
        // parse returns null for a file that is not well-formed, and the checks below use the
        // pointer.
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "TheBrimlow_Preset");
        EXPECT_EQ (xml->getStringAttribute ("presetName"), preset.getFileNameWithoutExtension());
        // A preset without the attribute adds -1 to the set and so fails the comparison at the
        // end.
        circuitTypes.insert (xml->getIntAttribute ("CircuitType", -1));
        // A preset never carries the host project's window size or HQ switch.
        EXPECT_FALSE (xml->hasAttribute ("isHQ"));
        EXPECT_FALSE (xml->hasAttribute ("newCurrentWidth"));
    }
    // An exact match: each of the three types is used by some preset, and no other value occurs.
    EXPECT_EQ (circuitTypes, (std::set<int> { 0, 1, 2 }));
}

TEST_F (RenderToolTest, FactoryPresetsRoundTripThroughThePlugin)
{
    // Each preset file, loaded into the plug-in and saved back, and each table row set through
    // the parameters and saved, gives the generated file byte for byte: the generator and the
    // plug-in's own state writer agree.
    for (const auto& row : readFactoryTable())
    {
        SCOPED_TRACE (row.name);
        const auto factoryFile = factoryPresets.getChildFile (row.name + ".aup");
        ASSERT_TRUE (factoryFile.existsAsFile());

        // The saved files keep the factory file's name and sit in separate folders instead. The
        // name is written into the preset, so a different file name would already break the byte
        // comparison.
        const auto viaPreset = file ("via-preset").getChildFile (row.name + ".aup");
        const auto viaSettings = file ("via-settings").getChildFile (row.name + ".aup");
        viaPreset.getParentDirectory().createDirectory();
        viaSettings.getParentDirectory().createDirectory();

        auto r = render ({ "--preset", factoryFile.getFullPathName(), "--save-preset", viaPreset.getFullPathName() });
        ASSERT_EQ (r.exitCode, 0) << r.output;
        EXPECT_TRUE (viaPreset.hasIdenticalContentTo (factoryFile)) << viaPreset.loadFileAsString();

        // No preset is loaded in this run, so the table row alone, on top of the plug-in's
        // defaults, has to yield the complete factory file.
        juce::StringArray args;
        for (const auto& s : row.settings)
            args.addArray ({ "--set", s });
        args.addArray ({ "--save-preset", viaSettings.getFullPathName() });
        r = render (args);
        ASSERT_EQ (r.exitCode, 0) << r.output;
        EXPECT_TRUE (viaSettings.hasIdenticalContentTo (factoryFile)) << viaSettings.loadFileAsString();
    }
}

TEST_F (RenderToolTest, PresetsSetTheSoundAndSettingsComeAfterThem)
{
    const auto input = makeInput ("in.wav", 1, 48000.0, 24);
    // Renders the shared input to a file in the test's folder. The tests below compare whole
    // files, so all renders use the same input and the same float format.
    auto renderTo = [&] (const juce::String& name, juce::StringArray args)
    {
        args.addArray ({ "--bits", "32", input.getFullPathName(), "-o", file (name).getFullPathName() });
        const auto r = render (args);
        EXPECT_EQ (r.exitCode, 0) << r.output;
        return r;
    };
    const auto preset = [] (const char* name) { return factoryPresets.getChildFile (juce::String (name) + ".aup").getFullPathName(); };

    // "00 - INIT" is the plug-in's default sound.
    renderTo ("init.wav", { "--preset", preset ("00 - INIT") });
    renderTo ("default.wav", {});
    EXPECT_TRUE (file ("init.wav").hasIdenticalContentTo (file ("default.wav")));

    // A preset's sound is its table row's sound; a --set after it wins, HQ included.
    const auto rows = readFactoryTable();
    // Takes the first row with "Crunch" in its name. The assertion after it stops the test if the
    // table no longer has one, before the iterator is used.
    const auto row = std::find_if (rows.begin(), rows.end(), [] (const TableRow& r) { return r.name.contains ("Crunch"); });
    ASSERT_NE (row, rows.end());
    juce::StringArray rowSettings;
    for (const auto& s : row->settings)
        rowSettings.addArray ({ "--set", s });

    renderTo ("preset.wav", { "--preset", preset (row->name.toRawUTF8()) });
    renderTo ("settings.wav", rowSettings);
    EXPECT_TRUE (file ("preset.wav").hasIdenticalContentTo (file ("settings.wav")));
    // The match above would also hold if the tool ignored presets and settings alike. This rules
    // that out: the sound must differ from the default.
    EXPECT_FALSE (file ("preset.wav").hasIdenticalContentTo (file ("default.wav")));

    const auto hq = renderTo ("preset-hq.wav", { "--preset", preset (row->name.toRawUTF8()), "--set", "HQ=on", "--set", "GAIN=100" });
    EXPECT_FALSE (hq.output.contains ("latency 0 samples")) << hq.output;
    // Appended after the row's own settings, so if the row already sets GAIN the option is given
    // twice. The files can only match if the later value wins there, just as it wins over the
    // preset in the other run.
    rowSettings.addArray ({ "--set", "HQ=on", "--set", "GAIN=100" });
    renderTo ("settings-hq.wav", rowSettings);
    EXPECT_TRUE (file ("preset-hq.wav").hasIdenticalContentTo (file ("settings-hq.wav")));
}

//==============================================================================
TEST_F (RenderToolTest, InstallCreatesTheTreeAndKeepsTheUsersFiles)
{
    // A made-up home inside the test's folder. HOME and XDG_DATA_HOME are passed to the script
    // through env below, so it installs here and leaves the real home folder of whoever runs the
    // tests alone.
    const auto home = file ("home");
    const auto dataHome = home.getChildFile ("data");
    const auto base = dataHome.getChildFile ("Velmora");
    const auto presets = base.getChildFile ("Presets/The Brimlow");
    const auto script = juce::File (BRIMLOW_SOURCE_DIR).getChildFile ("scripts/install.sh");

    auto install = [&] (const juce::StringArray& options)
    {
        juce::StringArray args { "env", "HOME=" + home.getFullPathName(), "XDG_DATA_HOME=" + dataHome.getFullPathName(),
                                 "bash", script.getFullPathName(), "--build-dir", BRIMLOW_BUILD_DIR };
        args.addArray (options);
        return runProcess (args);
    };

    // A user who already has settings and presets of their own.
    const auto settings = base.getChildFile ("Settings/The Brimlow.aus");
    const auto userPreset = presets.getChildFile ("User/My Sound.aup");
    // This one lies in the folder that the script fills with factory presets, so the install must
    // add its files there without clearing the folder first.
    const auto ownFactoryFile = presets.getChildFile ("Factory/notes.txt");
    for (const auto& f : { settings, userPreset, ownFactoryFile })
    {
        ASSERT_TRUE (f.getParentDirectory().createDirectory());
        ASSERT_TRUE (f.replaceWithText ("mine: " + f.getFileName()));
    }

    // The second run installs over the first. It has to succeed just the same and still leave the
    // user's files as they were.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run);
        const auto r = install ({});
        ASSERT_EQ (r.exitCode, 0) << r.output;

        for (const char* folder : { "Settings", "Presets/The Brimlow/User", "Presets/The Brimlow/Factory",
                                    "Samples/The Brimlow", "IRs/The Brimlow" })
            EXPECT_TRUE (base.getChildFile (folder).isDirectory()) << folder;
        EXPECT_TRUE (home.getChildFile (".vst3/The Brimlow.vst3").isDirectory());
        EXPECT_TRUE (home.getChildFile (".lv2/The Brimlow.lv2/manifest.ttl").existsAsFile());

        for (const auto& f : factoryPresets.findChildFiles (juce::File::findFiles, false, "*.aup"))
            EXPECT_TRUE (presets.getChildFile ("Factory/" + f.getFileName()).hasIdenticalContentTo (f)) << f.getFileName();
        for (const auto& f : { settings, userPreset, ownFactoryFile })
            EXPECT_EQ (f.loadFileAsString(), "mine: " + f.getFileName());
        // Just the user's own preset: the install must not put anything into this folder.
        EXPECT_EQ (presets.getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }

    // The tool finds the installed VST3 on its own.
    const auto input = makeInput ("in.wav", 1, 48000.0, 16, 0.2);
    // Started with runProcess, because render() would add --plugin with the built bundle and hide
    // whether the tool searches the home folder by itself.
    auto r = runProcess ({ "env", "HOME=" + home.getFullPathName(), tool.getFullPathName(), input.getFullPathName(),
                           "-o", file ("installed.wav").getFullPathName() });
    EXPECT_EQ (r.exitCode, 0) << r.output;

    // An installed LV2 copy that cannot load does not stand in for the bundle asked for.
    ASSERT_TRUE (home.getChildFile (".lv2/The Brimlow.lv2/libThe Brimlow.so").deleteFile());
    r = runProcess ({ "env", "HOME=" + home.getFullPathName(), tool.getFullPathName(), "--format", "lv2", "--plugin",
                      lv2Bundle.getFullPathName(), input.getFullPathName(), "-o", file ("lv2.wav").getFullPathName() });
    EXPECT_EQ (r.exitCode, 0) << r.output;

    // Uninstalling removes what the install put there and nothing of the user's.
    r = install ({ "--uninstall" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_FALSE (home.getChildFile (".vst3/The Brimlow.vst3").exists());
    EXPECT_FALSE (home.getChildFile (".lv2/The Brimlow.lv2").exists());
    EXPECT_FALSE (presets.getChildFile ("Factory").exists());
    // Existence alone would not be enough: the text shows that the settings and the preset are the
    // user's original files and not new ones.
    EXPECT_EQ (settings.loadFileAsString(), "mine: " + settings.getFileName());
    EXPECT_EQ (userPreset.loadFileAsString(), "mine: " + userPreset.getFileName());
}

} // namespace brimlow::test
