// Ardour 7 as the host, headless: ardour7-lua on the dummy backend inserts the built plug-in on a
// track, writes parameters before any playback, records the backend's test signal, bounces the take
// through the plug-in and saves; a fresh process reopens the session and bounces again. Both bounces
// and the saved state must match what the plug-in gives for the same take and settings when hosted
// here through JUCE.

#include "BuiltBundles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace brimlow::test
{

namespace
{
const juce::File vst3Bundle = hosttest::bundleFor ("VST3");
const juce::File lv2Bundle = hosttest::bundleFor ("LV2");
const juce::File sessionScript (BRIMLOW_ARDOUR_SCRIPT);

// Host writes, by parameter index, as normalised values: Gain, Tone, Volume, Input Gain (+12 dB),
// Mix and Noise Gate, as the issue reported them lost.
const std::map<int, float> hostWrites = { { 1, 0.8f }, { 2, 0.3f }, { 3, 0.7f }, { 4, 0.75f }, { 6, 0.6f }, { 8, 0.25f } };

juce::File findOnPath (const juce::String& name)
{
    for (const auto& dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (auto f = juce::File (dir).getChildFile (name); f.existsAsFile())
            return f;
    return {};
}

// Ardour keeps its helpers next to the Lua host, which the wrapper script on PATH starts.
juce::File ardourLibraryFolder (const juce::File& ardourLua)
{
    const auto wrapper = ardourLua.loadFileAsString();
    const auto exec = wrapper.fromLastOccurrenceOf ("exec ", false, false).upToFirstOccurrenceOf ("\n", false, false);
    const auto host = juce::File (exec.upToFirstOccurrenceOf (" ", false, false));
    return host.existsAsFile() ? host.getParentDirectory() : juce::File ("/usr/lib/ardour7");
}

struct ProcessResult
{
    int exitCode = -1;
    juce::String output;
};

ProcessResult runWithEnvironment (const juce::StringArray& environment, const juce::StringArray& command, int timeoutMs = 60000)
{
    juce::StringArray args ("/usr/bin/env");
    args.addArray (environment);
    args.addArray (command);
    juce::ChildProcess process;
    ProcessResult r;
    if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return r;
    r.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (timeoutMs))
        r.exitCode = (int) process.getExitCode();
    return r;
}

std::map<int, float> parametersShown (const juce::String& output)
{
    std::map<int, float> values;
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("param "))
        {
            const auto fields = juce::StringArray::fromTokens (line, " ", {});
            values[fields[1].getIntValue()] = fields[2].getFloatValue();
        }
    return values;
}

// A mono file of the session's interchange folder ("<name>%L.wav", "<name>%R.wav") as one channel.
juce::AudioBuffer<float> readChannel (const juce::File& session, const juce::String& pattern)
{
    const auto found = session.getChildFile ("interchange").findChildFiles (juce::File::findFiles, true, pattern);
    juce::AudioBuffer<float> buffer;
    if (found.size() != 1)
    {
        ADD_FAILURE() << found.size() << " files match " << pattern;
        return buffer;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (found[0].createInputStream().release(), true));
    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << found[0].getFullPathName();
        return buffer;
    }
    buffer.setSize (1, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
    return buffer;
}

juce::AudioBuffer<float> readStereo (const juce::File& session, const juce::String& name)
{
    const auto left = readChannel (session, name + "%L.wav");
    const auto right = readChannel (session, name + "%R.wav");
    juce::AudioBuffer<float> stereo (2, juce::jmin (left.getNumSamples(), right.getNumSamples()));
    if (stereo.getNumSamples() > 0)
    {
        stereo.copyFrom (0, 0, left, 0, 0, stereo.getNumSamples());
        stereo.copyFrom (1, 0, right, 0, 0, stereo.getNumSamples());
    }
    return stereo;
}

// The plug-in's own render of a take with the given settings, hosted through JUCE.
juce::AudioBuffer<float> ownRender (const juce::String& format, const juce::AudioBuffer<float>& take,
                                    const std::map<int, float>& writes)
{
    juce::String error;
    auto p = brimlow::loadPlugin (format == "VST3" ? vst3Bundle : lv2Bundle, format, 48000.0, 1024, error);
    if (p == nullptr)
    {
        ADD_FAILURE() << error;
        return {};
    }
    for (const auto& [index, value] : writes)
        p->getParameters()[index]->setValue (value);
    p->prepareToPlay (48000.0, 1024);

    juce::AudioBuffer<float> out (take);
    juce::MidiBuffer midi;
    for (int start = 0; start < out.getNumSamples(); start += 1024)
    {
        juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, start, juce::jmin (1024, out.getNumSamples() - start));
        p->processBlock (view, midi);
    }
    return out;
}

// Largest difference away from the take's ends: the bounce plays the region with its short fades
// and runs the plug-in instance that has been playing the track, so the first 0.25 s and the last
// 0.1 s are not the plug-in's own business.
float differenceAfterWarmUp (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 12000; i < juce::jmin (a.getNumSamples(), b.getNumSamples()) - 4800; ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}

// The plug-in's own state document inside the saved session (the VST3 processor's <chunk>).
std::unique_ptr<juce::XmlElement> savedPluginDocument (const juce::File& session)
{
    auto ardourSession = juce::XmlDocument::parse (session.getChildFile ("brimlow.ardour"));
    if (ardourSession == nullptr)
        return nullptr;
    for (auto* route : ardourSession->getChildByName ("Routes")->getChildIterator())
        for (auto* processor : route->getChildWithTagNameIterator ("Processor"))
            if (processor->getStringAttribute ("name") == "The Brimlow")
                if (auto* vst3 = processor->getChildByName ("vst3"); vst3 != nullptr && vst3->getChildByName ("chunk") != nullptr)
                {
                    juce::MemoryOutputStream decoded;
                    if (! juce::Base64::convertFromBase64 (decoded, vst3->getChildByName ("chunk")->getAllSubText().trim()))
                        return nullptr;
                    const auto chunk = decoded.getMemoryBlock();
                    const auto* bytes = static_cast<const char*> (chunk.getData());
                    for (size_t i = 0; i + 8 < chunk.getSize(); ++i)
                        if (std::memcmp (bytes + i, "VC2!", 4) == 0)
                            return juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (chunk.getSize() - i));
                }
    return nullptr;
}

// Ardour's own processes cannot load a bundle built with AddressSanitizer (its runtime would have
// to come first in Ardour), so sanitizer builds leave this test to the plain build.
#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define BRIMLOW_ADDRESS_SANITIZER 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__)
 #define BRIMLOW_ADDRESS_SANITIZER 1
#endif

class ArdourSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
       #if defined(BRIMLOW_ADDRESS_SANITIZER)
        GTEST_SKIP() << "Ardour cannot load a plug-in built with AddressSanitizer; the plain build runs this test";
       #endif
        ardourLua = findOnPath ("ardour7-lua");
        if (! ardourLua.existsAsFile())
            GTEST_SKIP() << "Ardour 7 is not installed (Debian package \"ardour\", which provides ardour7-lua); "
                            "scripts/install-deps.sh installs it where the package is available";

        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("brimlow-ardour-" + juce::String::toHexString (juce::Random().nextInt64()), "", false);
        ASSERT_TRUE (root.getChildFile ("home/.config/ardour7").createDirectory());

        // Ardour hides its dummy backend unless told otherwise, and finds VST3 bundles in its own path.
        juce::XmlElement config ("Ardour");
        auto* options = config.createNewChildElement ("Config");
        auto option = [options] (const char* name, const juce::String& value)
        {
            auto* o = options->createNewChildElement ("Option");
            o->setAttribute ("name", name);
            o->setAttribute ("value", value);
        };
        option ("hide-dummy-backend", "0");
        option ("use-vst3", "1");
        option ("plugin-path-vst3", vst3Bundle.getParentDirectory().getFullPathName());
        ASSERT_TRUE (config.writeTo (root.getChildFile ("home/.config/ardour7/config")));

        const auto home = root.getChildFile ("home").getFullPathName();
        environment = { "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config", "XDG_CACHE_HOME=" + home + "/.cache",
                        "XDG_DATA_HOME=" + home + "/.local/share", "LV2_PATH=" + lv2Bundle.getParentDirectory().getFullPathName() };

        // Ardour's plug-in list reads VST3 bundles from the cache its scanner writes.
        const auto libraries = ardourLibraryFolder (ardourLua);
        auto scanEnvironment = environment;
        scanEnvironment.add ("LD_LIBRARY_PATH=" + libraries.getFullPathName());
        const auto scan = runWithEnvironment (scanEnvironment, { libraries.getChildFile ("ardour-vst3-scanner").getFullPathName(),
                                                                 "-q", vst3Bundle.getFullPathName() });
        ASSERT_EQ (scan.exitCode, 0) << scan.output;
    }

    void TearDown() override { root.deleteRecursively(); }

    ProcessResult step (const juce::String& name, const juce::String& format, const juce::File& session, const juce::String& writes)
    {
        auto env = environment;
        env.addArray ({ "BRIMLOW_STEP=" + name, "BRIMLOW_FORMAT=" + format, "BRIMLOW_SESSION_DIR=" + session.getFullPathName(),
                        "BRIMLOW_WRITES=" + writes });
        return runWithEnvironment (env, { ardourLua.getFullPathName(), sessionScript.getFullPathName() });
    }

    juce::File ardourLua, root;
    juce::StringArray environment;
};
} // namespace

// VST3: Ardour's generic controls take the writes; LV2: the plug-in's parameters are patch
// properties, which Ardour's session API does not write, so the LV2 session plays the defaults.
TEST_F (ArdourSession, WritesBeforePlaybackArePlayedSavedAndRestored)
{
    for (const juce::String format : { "VST3", "LV2" })
    {
        SCOPED_TRACE (format);
        const auto session = root.getChildFile ("session-" + format);
        const auto writes = format == "VST3" ? hostWrites : std::map<int, float> {};
        juce::StringArray writeText;
        for (const auto& [index, value] : writes)
            writeText.add (juce::String (index) + "=" + juce::String (value));

        const auto made = step ("make", format, session, writeText.joinIntoString (" "));
        ASSERT_EQ (made.exitCode, 0) << made.output;
        ASSERT_TRUE (made.output.contains ("bounced made")) << made.output;
        const auto reopened = step ("reopen", format, session, {});
        ASSERT_EQ (reopened.exitCode, 0) << reopened.output;
        ASSERT_TRUE (reopened.output.contains ("bounced reopened")) << reopened.output;

        // What Ardour shows, before and after reopening.
        for (const auto* run : { &made, &reopened })
        {
            const auto shown = parametersShown (run->output);
            for (const auto& [index, value] : writes)
                EXPECT_NEAR (shown.count (index) ? shown.at (index) : -1.0f, value, 1e-6f) << "parameter " << index;
        }

        // What the plug-in saved itself.
        if (format == "VST3")
        {
            auto document = savedPluginDocument (session);
            ASSERT_NE (document, nullptr);
            const char* attributes[] = { "Power", "Gain", "Tone", "Volume", "InputGain", "OutputGain", "Mix", "HQ", "NoiseGate" };
            for (const auto& [index, value] : writes)
                EXPECT_NEAR (document->getDoubleAttribute (attributes[index], -1.0), value, 1e-6) << attributes[index];
        }

        // What it played, before and after reopening.
        const auto take = readStereo (session, "Take1_*");
        ASSERT_GT (take.getNumSamples(), 24000);
        EXPECT_GT (take.getMagnitude (0, 0, take.getNumSamples()), 0.05f) << "the backend's test signal was not recorded";
        const auto reference = ownRender (format, take, writes);
        for (const char* bounce : { "made", "reopened" })
        {
            const auto bounced = readStereo (session, bounce);
            ASSERT_EQ (bounced.getNumSamples(), take.getNumSamples()) << bounce;
            EXPECT_LT (differenceAfterWarmUp (bounced, reference), 1e-3f) << bounce;
        }
    }
}

} // namespace brimlow::test
