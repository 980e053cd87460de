// brimlow-render: renders audio through the built or installed plug-in from the command line.

#include "BuildInfo.h"
#include "DemoRiff.h"
#include "state/ParameterText.h"
#include "OutputFile.h"
#include "Render.h"
#include "state/StateDocumentNames.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <unistd.h>

namespace
{
using namespace brimlow;

// 1 reports files, a plug-in or a render that failed; 2 reports a command line that cannot be
// carried out as given.
constexpr int exitError = 1;
constexpr int exitUsage = 2;
// Compared with the length of the input's audio, not with the time its render takes.
constexpr double progressThresholdSeconds = 10.0;

// The ranges and defaults in this text are typed by hand. parseArguments() enforces the ranges and
// Options holds most defaults, so a change to one has to be made in the other too.
const char* const usage = R"(usage: brimlow-render [options] [INPUT ...]

Renders WAV or AIFF files (mono or stereo, any rate) through The Brimlow, loaded as a plug-in the
way a DAW loads it. With no INPUT it renders a built-in demo riff (a synthesised DI guitar).

Output
  -o, --output FILE       output WAV for a single input or the demo
  --out-dir DIR           folder for the outputs, named "<input name>-brimlow.wav"
                          (default: next to each input; the demo's is "brimlow-demo.wav")
  --bits 16|24|32         output sample format, 32 = float (default 24)
  --plot FILE.png         draw input and output waveforms and spectra (one input or the demo)
  --save-demo FILE        also write the demo riff itself (the dry DI signal)
  --save-preset FILE.aup  write the resulting settings as a preset
                          (with no INPUT, -o or --plot, these two render nothing)

Settings (the preset first, then every --set in order)
  --preset FILE.aup       a preset file of The Brimlow, applied through the plug-in's state
  --set ID=VALUE          a parameter in its own units:
                            POWER on|off        GAIN, TONE, VOL, MIX, GATE 0..100 (%)
                            IGAIN, OGAIN -24..24 (dB)   HQ on|off   MODS Default|Hot|Fat or 0..2
  --hq-factor 2|4|8|16    how many times the host rate HQ runs the circuit at (default 2; higher
                          factors alias less and cost more); applied through the plug-in's state

Plug-in
  --format vst3|lv2       plug-in format (default vst3)
  --plugin PATH           bundle to load (default: ~/.vst3/The Brimlow.vst3 or ~/.lv2/The Brimlow.lv2,
                          else the one installed with this tool, in <prefix>/lib/vst3 or lib/lv2)
  --block N               block size in samples, 16..8192 (default 2048); the sound
                          is the same at every size
  --rate HZ               sample rate of the demo riff, 22050..192000 (default 48000);
                          files always render at their own rate
  -h, --help              this text
  --version               the version of the tool and the plug-in it comes with
)";

// The parsed command line. A juce::File left at its default means that the option was not given,
// which is what the later comparisons with juce::File() test.
struct Options
{
    std::vector<juce::File> inputs;
    juce::File output, outDir, plot, saveDemo, savePreset, preset, plugin;
    // Spelt exactly "VST3" or "LV2" whatever case was typed, since defaultBundle() compares it
    // case-sensitively.
    juce::String formatName = "VST3";
    // Offline, a block's size changes nothing but the cost of the calls around it.
    int blockSize = 2048;
    // Empty unless --rate was given, so that checkOptions() can refuse the option beside input
    // files; its users fall back to 48000.
    std::optional<int> demoRate;
    int bits = 24;
    std::vector<ParameterSetting> settings;
    int hqFactor = 0; // 0: the plug-in's own
    juce::StringArray settingTexts; // as typed, for the plot
    bool help = false;
    bool version = false;
};

// One Failure is handed through parsing and planning. Code 0 means that nothing has gone wrong so
// far, and the later steps test it before they do costly work.
struct Failure
{
    int code = 0;
    juce::String message;
};

// Keeps the first failure and drops later ones, so the order of the checks decides which message
// the user sees.
void fail (Failure& f, int code, const juce::String& message)
{
    if (f.code == 0)
    {
        f.code = code;
        f.message = message;
    }
}

// Accepts plain digits, so a sign or a decimal point is refused. Nine digits at most keep the
// number within an int. The value is stored before the range is tested: "8" for --block leaves 8
// in value and returns false, so callers must go by the result.
bool parseInteger (const juce::String& text, int low, int high, int& value)
{
    const auto t = text.trim();
    if (t.isEmpty() || ! t.containsOnly ("0123456789") || t.length() > 9)
        return false;
    value = t.getIntValue();
    return value >= low && value <= high;
}

// A relative path is taken from the current folder; getChildFile() returns an absolute path
// unchanged.
juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Stops at the first failure and returns whatever was filled in by then, so the caller must look
// at failure before it uses the options.
Options parseArguments (const juce::StringArray& args, Failure& failure)
{
    Options o;

    for (int i = 0; i < args.size() && failure.code == 0; ++i)
    {
        auto arg = args[i];
        juce::String value;
        bool hasInlineValue = false;

        // Split at the first equals sign, so --set=GAIN=70 becomes --set with the value GAIN=70.
        // The short -o has no such form: -o=x ends up as an unknown option.
        if (arg.startsWith ("--") && arg.contains ("="))
        {
            value = arg.fromFirstOccurrenceOf ("=", false, false);
            arg = arg.upToFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        // Gives the option's value, either the inline one or the following argument, which it
        // consumes by advancing i. The following argument is taken as it is, even when it begins
        // with a dash. With none left it records the failure itself, so the branches below just
        // skip an empty result.
        auto next = [&] () -> std::optional<juce::String>
        {
            if (hasInlineValue)
                return value;
            if (i + 1 < args.size())
                return args[++i];
            fail (failure, exitUsage, arg + " needs a value");
            return std::nullopt;
        };

        if (arg == "-h" || arg == "--help")
        {
            o.help = true;
        }
        else if (arg == "--version")
        {
            o.version = true;
        }
        else if (arg == "-o" || arg == "--output")
        {
            if (auto v = next()) o.output = fileArgument (*v);
        }
        else if (arg == "--out-dir")
        {
            if (auto v = next()) o.outDir = fileArgument (*v);
        }
        else if (arg == "--plot")
        {
            if (auto v = next()) o.plot = fileArgument (*v);
        }
        else if (arg == "--save-demo")
        {
            if (auto v = next()) o.saveDemo = fileArgument (*v);
        }
        else if (arg == "--save-preset")
        {
            if (auto v = next()) o.savePreset = fileArgument (*v);
        }
        else if (arg == "--preset")
        {
            if (auto v = next()) o.preset = fileArgument (*v);
        }
        else if (arg == "--plugin")
        {
            if (auto v = next()) o.plugin = fileArgument (*v);
        }
        else if (arg == "--format")
        {
            if (auto v = next())
            {
                if (v->equalsIgnoreCase ("vst3")) o.formatName = "VST3";
                else if (v->equalsIgnoreCase ("lv2")) o.formatName = "LV2";
                else fail (failure, exitUsage, "--format " + *v + ": expected vst3 or lv2");
            }
        }
        else if (arg == "--block")
        {
            // v is tested first because a missing value has already been reported, and the message
            // below needs the text.
            if (auto v = next(); v && ! parseInteger (*v, 16, 8192, o.blockSize))
                fail (failure, exitUsage, "--block " + *v + ": expected a whole number 16..8192");
        }
        else if (arg == "--rate")
        {
            int rate = 0;
            if (auto v = next(); v && ! parseInteger (*v, 22050, 192000, rate))
                fail (failure, exitUsage, "--rate " + *v + ": expected a whole number 22050..192000");
            o.demoRate = rate;
        }
        else if (arg == "--hq-factor")
        {
            // A power of two shares no bit with the number below it: 8 & 7 is 0 and passes, while
            // 12 & 11 is 8 and is refused.
            if (auto v = next(); v && ! (parseInteger (*v, 2, 16, o.hqFactor) && (o.hqFactor & (o.hqFactor - 1)) == 0))
                fail (failure, exitUsage, "--hq-factor " + *v + ": expected 2, 4, 8 or 16");
            else if (v)
                o.settingTexts.add ("HQ factor " + juce::String (o.hqFactor) + "x");
        }
        else if (arg == "--bits")
        {
            // parseInteger() narrows the value to 16..32, and the comparisons then leave out those
            // in between, such as 20.
            if (auto v = next(); v && ! (parseInteger (*v, 16, 32, o.bits) && (o.bits == 16 || o.bits == 24 || o.bits == 32)))
                fail (failure, exitUsage, "--bits " + *v + ": expected 16, 24 or 32");
        }
        else if (arg == "--set")
        {
            auto v = next();
            // Each continue in this branch follows a recorded failure, so the loop's own condition
            // ends the parsing.
            if (! v)
                continue;
            if (! v->contains ("="))
            {
                fail (failure, exitUsage, "--set " + *v + ": expected ID=VALUE, for example GAIN=70");
                continue;
            }
            const auto id = v->upToFirstOccurrenceOf ("=", false, false).trim();
            const auto text = v->fromFirstOccurrenceOf ("=", false, false);
            // Looked up while parsing, so that a mistyped ID is reported before any file is opened
            // or plug-in loaded.
            const auto* parameter = findParameter (id.toStdString());
            if (parameter == nullptr)
            {
                fail (failure, exitUsage, "unknown parameter ID \"" + id + "\" (known: " + parameterIdList() + ")");
                continue;
            }
            float number = 0.0f;
            std::string reason;
            if (! parseValue (*parameter, text.toStdString(), number, reason))
            {
                fail (failure, exitUsage, juce::String (parameter->id) + "=" + text + ": " + reason);
                continue;
            }
            // A repeated ID adds another entry instead of replacing the earlier one, which keeps
            // the order of the command line.
            o.settings.push_back ({ parameter, number });
            // Formatted from the parsed number, so the plot shows the value that was understood
            // rather than the characters typed.
            o.settingTexts.add (juce::String (parameter->id) + "=" + formatValue (*parameter, number));
        }
        else if (arg.startsWith ("-") && arg != "-")
        {
            fail (failure, exitUsage, "unknown option " + arg + " (see --help)");
        }
        else
        {
            // A lone "-" arrives here as well and is taken as a file name, not as standard input.
            o.inputs.push_back (fileArgument (arg));
        }
    }
    return o;
}

// Tests the folder rather than an existing target file, because writeDemoRiff(), for one, creates
// a temporary file beside the target and then swaps it in. The text in what names the output in
// the message.
bool folderIsWritable (const juce::File& file, Failure& failure, const juce::String& what)
{
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory())
    {
        fail (failure, exitError, "cannot write " + what + " " + file.getFullPathName() + ": no folder "
                                      + folder.getFullPathName());
        return false;
    }
    // A target that is itself a folder cannot be replaced by a file, so it is refused here under
    // the same message.
    if (! folder.hasWriteAccess() || file.isDirectory())
    {
        fail (failure, exitError, "cannot write " + what + " " + file.getFullPathName() + ": the folder is not writable");
        return false;
    }
    return true;
}

// A gain of 0 has no finite level, so it falls to the floor of -1000 and prints as "-inf"; a gain
// of 0.5 prints as "-6.0".
juce::String formatDecibels (double gain)
{
    const auto dB = juce::Decibels::gainToDecibels (gain, -1000.0);
    return dB <= -1000.0 ? juce::String ("-inf") : juce::String (dB, 1);
}

juce::String describeChannels (int channels)
{
    // Two names are enough because planInputs() turns away files with more than two channels and
    // the demo has one.
    return channels == 1 ? "mono" : "stereo";
}

// One render: where its audio comes from and the file it goes to. It owns the source, so jobs are
// moved into the plan, not copied.
struct Job
{
    juce::String name;   // the input's file name, or "demo"
    std::unique_ptr<AudioSource> source;
    juce::File output;
};

// Writes to a temporary file next to the target and puts it in place at the end, so a write that
// fails halfway leaves an existing file as it was. The riff is written as one channel.
bool writeDemoRiff (const juce::AudioBuffer<float>& riff, double rate, int bits, const juce::File& file)
{
    juce::TemporaryFile temp (file);
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile());
        if (! stream->openedOk())
            return false;
        // get() leaves the stream with its unique_ptr, which deletes it if no writer can be made.
        // Releasing it has to wait until the writer exists, and must then happen, or both would
        // delete it.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (stream.get(), rate, 1, bits, {}, 0));
        if (writer == nullptr)
            return false;
        auto& written = *stream.release(); // the writer's now
        // The writer's flush writes the header and leaves nothing in the stream's buffer.
        if (! writer->writeFromAudioSampleBuffer (riff, 0, riff.getNumSamples()) || ! writer->flush()
            || ! reachedTheFile (written))
            return false;
    }
    // The block above has ended, destroying the writer and with it the stream, so the file is
    // closed before it is moved.
    return replaceTargetWithTemporary (temp);
}

void printSummary (const Job& job, int channels, double rate, const RenderReport& r)
{
    // Processing time per second of audio: 0.05 s spent on 10 s gives 0.005, printed as 0.0050 and
    // 200x real time. The small lower bounds, here and in the inverse below, prevent a division by
    // zero.
    const double rtf = r.processingSeconds / juce::jmax (1.0e-9, r.audioSeconds);
    std::printf ("%s -> %s: in peak %s dBFS, RMS %s dBFS; out peak %s dBFS, RMS %s dBFS; latency %d samples; "
                 "%.2f s %s at %d Hz; real-time factor %.4f (%.0fx real time)\n",
                 job.name.toRawUTF8(), job.output.getFullPathName().toRawUTF8(),
                 formatDecibels (r.inputPeak).toRawUTF8(), formatDecibels (r.inputRms).toRawUTF8(),
                 formatDecibels (r.outputPeak).toRawUTF8(), formatDecibels (r.outputRms).toRawUTF8(),
                 r.latencySamples, r.audioSeconds, describeChannels (channels).toRawUTF8(), (int) rate,
                 rtf, 1.0 / juce::jmax (1.0e-9, rtf));
    // Output to a pipe is buffered, so the flush makes each job's summary appear when that job
    // ends.
    std::fflush (stdout);
}

// Takes the settings from the loaded plug-in instead of from the options, so the preset holds what
// the instance reports. On failure error is replaced by a complete message, ready for report().
bool savePreset (HostedPedal& pedal, const juce::File& file, juce::String& error)
{
    auto document = pedal.getPresetDocument (error);
    if (document == nullptr)
    {
        error = "cannot save the preset: " + error;
        return false;
    }

    // A preset's name is its file name, as the plug-in's own save does it.
    document->setAttribute (brimlow::stateDocument::presetName, file.getFileNameWithoutExtension());
    // The lambda borrows document, which stays alive in this function until the writing is over.
    const auto written = writeThroughTemporary (file, [&document] (juce::OutputStream& stream)
                                                {
                                                    document->writeTo (stream);
                                                    return true;
                                                });
    if (written.failed())
        error = "cannot save the preset: " + written.getErrorMessage();
    return written.wasOk();
}

// What a run will do, made by makePlan once every check has passed.
struct Plan
{
    bool demo = false;        // no input: the built-in demo riff
    // False when --save-demo or --save-preset is given with no input, -o or --plot; jobs then
    // stays empty.
    bool render = false;      // something goes through the plug-in
    bool needsPlugin = false; // rendering, or saving a preset
    std::vector<Job> jobs;
    // Made once by planInputs(), for both the demo's job and --save-demo, and left empty when
    // neither needs it.
    juce::AudioBuffer<float> demoRiff;
    RenderSetup setup;
    // Created by planPlugin() for the first job's rate and channels. renderPlan() moves it out for
    // that job; with no jobs it stays here, and --save-preset reads the settings from it.
    std::unique_ptr<HostedPedal> firstPedal;
};

// Messages go to stderr, apart from the results on stdout, and the code is handed back so that
// callers can return it directly.
int report (const Failure& f)
{
    std::fprintf (stderr, "brimlow-render: %s\n", f.message.toRawUTF8());
    return f.code;
}

// Options that contradict each other, and an output folder that is not there.
void checkOptions (const Options& o, const Plan& plan, Failure& failure)
{
    // These tests need nothing from the disk, so they come first and a contradiction is reported
    // before any input is opened.
    if (o.inputs.size() > 1 && o.output != juce::File())
        fail (failure, exitUsage, "-o names one output: use --out-dir for several inputs");
    if (o.inputs.size() > 1 && o.plot != juce::File())
        fail (failure, exitUsage, "--plot draws one render: give one input");
    if (! plan.demo && o.saveDemo != juce::File())
        fail (failure, exitUsage, "--save-demo writes the demo riff: give no input");
    if (! plan.demo && o.demoRate)
        fail (failure, exitUsage, "--rate sets the demo riff's rate: files render at their own rate");
    if (o.output != juce::File() && o.outDir != juce::File())
        fail (failure, exitUsage, "give either -o or --out-dir, not both");

    // Just the folder's existence is tested here; checkOutputs() finds out whether it can be
    // written to, once the file names are known.
    if (o.outDir != juce::File() && ! o.outDir.isDirectory())
        fail (failure, exitError, "no output folder " + o.outDir.getFullPathName());
}

// One job per input; every file must be readable before anything is written.
void planInputs (const Options& o, Plan& plan, Failure& failure)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const auto& input : o.inputs)
    {
        // Also true on the first pass if checkOptions() failed, in which case no input is opened.
        if (failure.code != 0)
            break;
        if (! input.existsAsFile())
        {
            fail (failure, exitError, "no input file " + input.getFullPathName());
            break;
        }
        // Opening a reader parses the file's header, which supplies the channel count, length and
        // rate tested below.
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (input));
        if (reader == nullptr)
        {
            fail (failure, exitError, "cannot read " + input.getFullPathName() + " as a WAV or AIFF file");
            break;
        }
        if (reader->numChannels < 1 || reader->numChannels > 2)
        {
            fail (failure, exitError, input.getFullPathName() + " has " + juce::String (reader->numChannels)
                                          + " channels: only mono and stereo are rendered");
            break;
        }
        // renderPlan() divides the length by the rate, so a rate of zero must not get that far.
        if (reader->lengthInSamples <= 0 || reader->sampleRate <= 0.0)
        {
            fail (failure, exitError, input.getFullPathName() + " holds no audio");
            break;
        }

        auto output = o.output;
        // Without -o the name is derived from the input: takes/riff.wav gives
        // takes/riff-brimlow.wav, or the same name inside --out-dir. As the extension is dropped,
        // riff.wav and riff.aiff in one folder lead to the same output, which checkOutputs()
        // refuses.
        if (output == juce::File())
            output = (o.outDir != juce::File() ? o.outDir : input.getParentDirectory())
                         .getChildFile (input.getFileNameWithoutExtension() + "-brimlow.wav");
        // The reader moves into the source, so the file that was checked is not opened a second
        // time here.
        plan.jobs.push_back ({ input.getFileName(), AudioSource::fromFile (input, std::move (reader)), output });
    }

    // Saving a preset alone needs no audio, so the riff is not synthesised for it.
    if (plan.demo && (plan.render || o.saveDemo != juce::File()) && failure.code == 0)
    {
        const double rate = o.demoRate.value_or (48000);
        plan.demoRiff = synthesiseDemoRiff (rate);
        auto output = o.output;
        if (output == juce::File())
            output = (o.outDir != juce::File() ? o.outDir : juce::File::getCurrentWorkingDirectory())
                         .getChildFile ("brimlow-demo.wav");
        // With --save-demo alone the riff is made but gets no job, and no plug-in is needed.
        if (plan.render)
            plan.jobs.push_back ({ "demo", AudioSource::fromBuffer (plan.demoRiff, rate), output });
    }
}

// Outputs: distinct, none of them an input, each in a writable folder.
void checkOutputs (const Options& o, const Plan& plan, Failure& failure)
{
    // Each output is paired with the words that describe it in a message, so that one loop can
    // check them all.
    std::vector<std::pair<juce::File, juce::String>> written;
    for (const auto& job : plan.jobs)
        written.push_back ({ job.output, "the output" });
    if (o.plot != juce::File())
        written.push_back ({ o.plot, "the plot" });
    if (o.saveDemo != juce::File())
        written.push_back ({ o.saveDemo, "the demo riff" });
    if (o.savePreset != juce::File())
        written.push_back ({ o.savePreset, "the preset" });

    std::map<juce::String, int> seen;
    for (const auto& [file, what] : written)
    {
        if (failure.code != 0)
            break;
        // The count for a path reaches 2 at its second appearance, for example when --plot and -o
        // name the same file.
        if (++seen[file.getFullPathName()] > 1)
            fail (failure, exitUsage, file.getFullPathName() + " would be written twice");
        // Every output is compared with every input, not just its own, since one job could
        // otherwise replace a file that a later job has yet to read.
        for (const auto& input : o.inputs)
            if (input == file)
                fail (failure, exitUsage, what + " " + file.getFullPathName() + " is an input");
        // May run after a failure just above; fail() then keeps the earlier message.
        folderIsWritable (file, failure, what);
    }
}

// The user's own copy (~/.vst3, ~/.lv2) when there is one, else the copy installed with this tool
// (<prefix>/bin/brimlow-render and <prefix>/lib/vst3/...; the folders are given by the build).
juce::File defaultBundle (const juce::String& formatName)
{
    const bool lv2 = formatName == "LV2";
    const auto bundleName = juce::String ("The Brimlow") + (lv2 ? ".lv2" : ".vst3");
    const auto own = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                         .getChildFile ((lv2 ? ".lv2/" : ".vst3/") + bundleName);
    // On Linux this link leads to the running executable itself, so the search depends neither on
    // the current folder nor on how the tool was started.
    const auto installed = juce::File ("/proc/self/exe").getLinkedTarget().getParentDirectory()
                               .getChildFile (lv2 ? BRIMLOW_INSTALLED_LV2_FOLDER : BRIMLOW_INSTALLED_VST3_FOLDER)
                               .getChildFile (bundleName);
    // When neither bundle exists the user's own path is returned, and that is the path
    // planPlugin() names in its error.
    return own.isDirectory() || ! installed.isDirectory() ? own : installed;
}

// The plug-in setup, the preset, and the first plug-in instance. That instance is made before
// anything is written, so that a bundle that does not load leaves no output behind.
void planPlugin (const Options& o, Plan& plan, Failure& failure)
{
    // Filled in even after an earlier failure, which costs little; the steps that read files or
    // load the plug-in test failure first.
    auto& setup = plan.setup;
    setup.formatName = o.formatName;
    setup.blockSize = o.blockSize;
    setup.settings = o.settings;
    setup.hqFactor = o.hqFactor;
    setup.bitsPerSample = o.bits;
    setup.bundle = o.plugin != juce::File() ? o.plugin : defaultBundle (o.formatName);

    if (failure.code == 0 && o.preset != juce::File())
    {
        juce::String error;
        if (! readPresetFile (o.preset, setup.presetState, error))
            fail (failure, exitError, error);
    }

    // A bundle is a folder here, so a plain file given to --plugin is refused too. The hint about
    // installing is added when the path was the default one.
    if (failure.code == 0 && plan.needsPlugin && ! setup.bundle.isDirectory())
        fail (failure, exitError, "no " + o.formatName + " plug-in bundle at " + setup.bundle.getFullPathName()
                                      + (o.plugin == juce::File() ? " (install the plug-in, or use --plugin)" : ""));

    if (failure.code == 0 && plan.needsPlugin)
    {
        const auto& jobs = plan.jobs;
        // With no job, as when just a preset is saved, the instance is set up as for the demo: one
        // channel at the demo's rate.
        const double rate = jobs.empty() ? o.demoRate.value_or (48000) : jobs.front().source->getSampleRate();
        const int channels = jobs.empty() ? 1 : jobs.front().source->getNumChannels();
        juce::String error;
        plan.firstPedal = HostedPedal::create (setup, rate, channels, error);
        if (plan.firstPedal == nullptr)
            fail (failure, exitError, error);
    }
}

// Checks everything a run needs, in the order its failures are reported, and plans it.
Plan makePlan (const Options& o, Failure& failure)
{
    Plan plan;
    // With no input, -o and --plot ask for a demo render; --save-demo and --save-preset alone do not.
    plan.demo = o.inputs.empty();
    // With no input, --save-demo alone gives false, --save-demo with -o gives true, and no options
    // at all give true, which is the plain demo render.
    plan.render = ! plan.demo || o.output != juce::File() || o.plot != juce::File()
                  || (o.saveDemo == juce::File() && o.savePreset == juce::File());
    plan.needsPlugin = plan.render || o.savePreset != juce::File();

    // The order matters beyond the messages: checkOutputs() goes through the jobs that
    // planInputs() made, and planPlugin() takes the rate and channels from the first of them.
    checkOptions (o, plan, failure);
    planInputs (o, plan, failure);
    checkOutputs (o, plan, failure);
    planPlugin (o, plan, failure);
    return plan;
}

// Ends the process once every file is written and closed, with the plug-in still loaded. Its
// shut-down waits on its own message thread several times (each wait up to that thread's
// millisecond of polling, longer on a busy machine) and then for that thread to end: a quarter of
// a short render's time, for nothing the render keeps.
[[noreturn]] void exitLeavingThePluginLoaded (int code)
{
    // _Exit() runs no destructors and need not flush the C streams, so whatever is still buffered
    // must go out first.
    std::fflush (stdout);
    std::fflush (stderr);
    std::_Exit (code);
}

// Writes the demo riff, renders every job and saves the preset; the exit code.
int renderPlan (const Options& o, Plan& plan)
{
    if (o.saveDemo != juce::File())
    {
        // Written before any render, so a failure here ends the run before a job has produced its
        // output.
        if (! writeDemoRiff (plan.demoRiff, o.demoRate.value_or (48000), o.bits, o.saveDemo))
            return report ({ exitError, "cannot write the demo riff " + o.saveDemo.getFullPathName() });
        std::printf ("demo riff -> %s\n", o.saveDemo.getFullPathName().toRawUTF8());
    }

    // The progress text rewrites itself with carriage returns, which would clutter a log, so it is
    // shown on a terminal only.
    const bool showProgress = ::isatty (STDERR_FILENO) != 0;
    juce::String subtitle = o.formatName;
    if (o.preset != juce::File())
        subtitle << "  |  preset " << o.preset.getFileNameWithoutExtension();
    if (! o.settingTexts.isEmpty())
        subtitle << "  |  " << o.settingTexts.joinIntoString ("  ");

    // Keeps the latest instance for --save-preset. Each assignment destroys the instance of the
    // job before it, so at most two are loaded at once.
    std::unique_ptr<HostedPedal> lastPedal;
    for (size_t j = 0; j < plan.jobs.size(); ++j)
    {
        auto& job = plan.jobs[j];
        const double rate = job.source->getSampleRate();
        const int channels = job.source->getNumChannels();

        juce::String error;
        // The first job uses the instance that planPlugin() already loaded, which exists whenever
        // there are jobs. Later jobs each get a new one, made for their own rate and channels.
        auto pedal = j == 0 ? std::move (plan.firstPedal) : HostedPedal::create (plan.setup, rate, channels, error);
        // Outputs of earlier jobs stay in place when a later one fails.
        if (pedal == nullptr)
            return report ({ exitError, error });

        const double seconds = (double) job.source->getLength() / rate;
        // Left empty when no progress is to be shown; the test after the render uses the same
        // emptiness to decide whether there is text to erase.
        std::function<void (double)> progress;
        if (showProgress && seconds > progressThresholdSeconds)
            progress = [&job] (double done)
            {
                std::fprintf (stderr, "\rrendering %s: %3d %%", job.name.toRawUTF8(), juce::roundToInt (done * 100.0));
                std::fflush (stderr);
            };

        RenderReport r;
        const auto plotSubtitle = subtitle + "  |  " + job.name + ", " + juce::String (rate, 0) + " Hz "
                                  + describeChannels (channels);
        // The same plot path goes to each job, which works because checkOptions() allows --plot
        // with a single render.
        const bool ok = pedal->render (*job.source, job.output, o.plot, job.output.getFileName(), plotSubtitle,
                                       progress, r, error);
        // Blanks out the progress text: that takes 17 characters besides the name, and 40 are
        // allowed. It comes before the result is tested, so an error message starts on an empty
        // row.
        if (progress != nullptr)
            std::fprintf (stderr, "\r%*s\r", 40 + job.name.length(), "");
        if (! ok)
            return report ({ exitError, error });

        printSummary (job, channels, rate, r);
        lastPedal = std::move (pedal);
    }

    if (o.savePreset != juce::File())
    {
        // After a render the settings come from the last job's instance, otherwise from the unused
        // first one. One of the two exists because --save-preset makes makePlan() ask for the
        // plug-in.
        auto& pedal = lastPedal != nullptr ? lastPedal : plan.firstPedal;
        juce::String error;
        if (! savePreset (*pedal, o.savePreset, error))
            return report ({ exitError, error });
        std::printf ("preset -> %s\n", o.savePreset.getFullPathName().toRawUTF8());
    }
    // Does not return, so success ends the process here. The failures above return instead and
    // leave through main(), with the usual destructors.
    exitLeavingThePluginLoaded (0);
}

int run (const juce::StringArray& args)
{
    Failure failure;
    const auto o = parseArguments (args, failure);
    // Parsing errors come before --help and --version, so --help beside an unknown option reports
    // the option.
    if (failure.code != 0)
        return report (failure);

    if (o.help)
    {
        std::fputs (usage, stdout);
        return 0;
    }
    if (o.version)
    {
        std::printf ("brimlow-render %s\n", brimlow::buildInfo::version);
        return 0;
    }

    // Declared here so that on failure a loaded instance is destroyed before main() shuts JUCE
    // down.
    auto plan = makePlan (o, failure);
    if (failure.code != 0)
        return report (failure);

    return renderPlan (o, plan);
}
} // namespace

int main (int argc, char* argv[])
{
    // Sets up JUCE's message system before anything else and outlives run(), since the plug-in and
    // its destructors may depend on it.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return run (args);
}
