#include "hostlib/PluginHost.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wunused-parameter", "-Wnon-virtual-dtor", "-Wshadow")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <sys/utsname.h>

namespace brimlow
{
namespace
{
// Sets an environment variable for the lifetime of the object and restores it afterwards.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameIn, const juce::String& value) : name (nameIn)
    {
        if (const char* old = std::getenv (name))
        {
            hadValue = true;
            oldValue = old;
        }
        ::setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironmentVariable()
    {
        if (hadValue)
            ::setenv (name, oldValue.c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    bool hadValue = false;
    std::string oldValue;
};

// The URI of the first plug-in a bundle's manifest declares ("<uri> a lv2:Plugin").
juce::String lv2PluginUri (const juce::File& bundle)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString().toStdString();
    static const std::regex declaration (R"(<([^<>\s]+)>\s+a\s+[^;.]*?lv2:Plugin\b)");
    std::smatch match;
    if (std::regex_search (manifest, match, declaration))
        return juce::String (match[1].str());
    return {};
}

// The module's binary inside a VST3 bundle: Contents/<machine>-linux/<bundle name>.so.
juce::File vst3Binary (const juce::File& bundle)
{
    utsname machine {};
    ::uname (&machine);
    return bundle.getChildFile ("Contents")
        .getChildFile (juce::String (machine.machine) + "-linux")
        .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

// The hash JUCE's VST3 host keeps of a class ID (PluginDescription::deprecatedUid), by which it
// finds the class again when it creates the instance.
int classIdHash (const Steinberg::TUID& classId)
{
    juce::uint32 value = 0;
    for (const auto c : classId)
        value = value * 31 + (juce::uint32) c;
    return (int) value;
}

// The bundle's first audio effect, described from its module's class list. JUCE's own scan
// (findAllTypesForFile) creates and initialises every class to count its channels: for a JUCE
// plug-in a whole start-up and shut-down (processor, message thread) before the instance the host
// wants. The module is left open in `module` so that it is not unloaded and loaded again before
// JUCE opens it for that instance.
bool findVst3 (const juce::File& bundle, juce::DynamicLibrary& module, juce::PluginDescription& description,
               juce::String& errorMessage)
{
    errorMessage = "no VST3 plug-in found in " + bundle.getFullPathName();
    if (! module.open (vst3Binary (bundle).getFullPathName()))
        return false;

    using EntryFunction = bool (*) (void*);
    using ExitFunction = bool (*)();
    using FactoryFunction = Steinberg::IPluginFactory* (*)();
    const auto entry = (EntryFunction) module.getFunction ("ModuleEntry");
    const auto exit = (ExitFunction) module.getFunction ("ModuleExit");
    const auto getFactory = (FactoryFunction) module.getFunction ("GetPluginFactory");
    if (getFactory == nullptr || (entry != nullptr && ! entry (module.getNativeHandle())))
        return false;

    bool found = false;
    if (auto* factory = getFactory())
    {
        for (Steinberg::int32 i = 0; i < factory->countClasses() && ! found; ++i)
        {
            Steinberg::PClassInfo info;
            if (factory->getClassInfo (i, &info) != Steinberg::kResultOk
                || std::strncmp (info.category, kVstAudioEffectClass, sizeof (info.category)) != 0)
                continue;

            description.name = juce::String::fromUTF8 (info.name, (int) strnlen (info.name, sizeof (info.name))).trim();
            description.descriptiveName = description.name;
            description.pluginFormatName = "VST3";
            description.fileOrIdentifier = bundle.getFullPathName();
            description.deprecatedUid = classIdHash (info.cid);
            found = true;
        }
        factory->release();
    }

    if (exit != nullptr)
        exit();
    if (found)
        errorMessage.clear();
    return found;
}

bool findLv2 (juce::AudioPluginFormat& format, const juce::File& bundle,
              juce::OwnedArray<juce::PluginDescription>& found, juce::String& errorMessage)
{
    const auto uri = lv2PluginUri (bundle);
    if (uri.isEmpty())
    {
        errorMessage = "no LV2 plug-in declared in " + bundle.getChildFile ("manifest.ttl").getFullPathName();
        return false;
    }

    // lilv keeps the first bundle it sees for a URI and ignores later ones. A copy of the same
    // plug-in in a system folder would therefore be loaded in place of the bundle asked for.
    const auto alreadyKnown = format.searchPathsForPlugins (juce::FileSearchPath(), false, false);
    const auto systemPath = format.getDefaultLocationsToSearch();
    bool inSystemFolder = false;
    for (int i = 0; i < systemPath.getNumPaths(); ++i)
        inSystemFolder = inSystemFolder || systemPath[i] == bundle.getParentDirectory();
    if (alreadyKnown.contains (uri) && ! inSystemFolder)
    {
        errorMessage = "another LV2 bundle with the URI " + uri + " is installed in a system folder and hides "
                       + bundle.getFullPathName();
        return false;
    }

    // Loads every bundle in the bundle's folder; the plug-in is then picked by its URI.
    format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
    format.findAllTypesForFile (found, uri);
    if (found.isEmpty())
        errorMessage = "the LV2 plug-in " + uri + " in " + bundle.getFullPathName() + " could not be read";
    return ! found.isEmpty();
}

//==============================================================================
// VST3: JUCE's host stores the component state as base64 text in <VST3PluginState><IComponent>.
const char* const vst3StateTag = "VST3PluginState";
const char* const vst3ComponentTag = "IComponent";

bool getVst3State (juce::AudioPluginInstance& instance, juce::MemoryBlock& state, juce::String& errorMessage)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);

    if (auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = head->getChildByName (vst3ComponentTag))
            if (state.fromBase64Encoding (component->getAllSubText().trim()) && state.getSize() > 0)
                return true;

    errorMessage = "the VST3 plug-in reported no component state";
    return false;
}

bool setVst3State (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    juce::XmlElement head (vst3StateTag);
    head.createNewChildElement (vst3ComponentTag)->addTextElement (state.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (head, hostState);
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
    return true;
}

//==============================================================================
// LV2: JUCE's plug-in wrapper stores its state as base64 text in the property "<uri>:StateString"
// of the LV2 state, which JUCE's host hands out as Turtle text.
struct Lv2StateText
{
    juce::String text;
    int valueStart = -1, valueEnd = -1; // the base64 text between the quotes
};

bool findLv2StateString (Lv2StateText& s)
{
    const auto key = s.text.indexOf (":StateString>");
    if (key < 0)
        return false;

    auto i = key + (int) std::strlen (":StateString>");
    while (i < s.text.length() && juce::CharacterFunctions::isWhitespace (s.text[i]))
        ++i;

    int quotes = 0;
    while (i < s.text.length() && s.text[i] == '"' && quotes < 3)
    {
        ++i;
        ++quotes;
    }
    if (quotes != 1 && quotes != 3)
        return false;

    const auto end = s.text.indexOfChar (i, '"');
    if (end < 0)
        return false;

    s.valueStart = i;
    s.valueEnd = end;
    return true;
}

bool getLv2State (juce::AudioPluginInstance& instance, Lv2StateText& s, juce::String& errorMessage)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    s.text = hostState.toString();

    if (findLv2StateString (s))
        return true;

    errorMessage = "the LV2 plug-in's state holds no JUCE state string";
    return false;
}
} // namespace

//==============================================================================
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle,
                                                       const juce::String& formatName,
                                                       double sampleRate,
                                                       int blockSize,
                                                       juce::String& errorMessage)
{
    const bool isVst3 = formatName.equalsIgnoreCase ("VST3");
    const bool isLv2 = formatName.equalsIgnoreCase ("LV2");

    if (! isVst3 && ! isLv2)
    {
        errorMessage = "no plug-in format called " + formatName;
        return nullptr;
    }

    if (! bundle.isDirectory())
    {
        errorMessage = "no plug-in bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    if (isVst3)
    {
        format = std::make_unique<juce::VST3PluginFormat>();
    }
    else
    {
        // The LV2 format scans ~/.lv2 when it is created. With the home folder hidden during that
        // scan an installed copy cannot take the place of the bundle asked for (see findLv2).
        const ScopedEnvironmentVariable noHome ("HOME", "/nonexistent/brimlow-host");
        format = std::make_unique<juce::LV2PluginFormat>();
    }

    juce::PluginDescription description;
    juce::DynamicLibrary vst3Module;
    if (isVst3)
    {
        if (! findVst3 (bundle, vst3Module, description, errorMessage))
            return nullptr;
    }
    else
    {
        juce::OwnedArray<juce::PluginDescription> found;
        if (! findLv2 (*format, bundle, found, errorMessage))
            return nullptr;
        description = *found[0];
    }

    auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, errorMessage);
    if (instance == nullptr && errorMessage.isEmpty())
        errorMessage = "the plug-in in " + bundle.getFullPathName() + " could not be created";
    return instance;
}

LatencyReader::LatencyReader (juce::AudioPluginInstance& hosted) : instance (hosted)
{
    struct Vst3Processor final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            auto* component = client.getIComponentPtr();
            if (component == nullptr
                || component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, (void**) &processor) != Steinberg::kResultOk)
                processor = nullptr;
        }

        Steinberg::Vst::IAudioProcessor* processor = nullptr;
    } visitor;

    instance.getExtensions (visitor);
    processor = visitor.processor;
}

LatencyReader::~LatencyReader()
{
    if (processor != nullptr)
        processor->release();
}

int LatencyReader::read() const
{
    return processor != nullptr ? (int) processor->getLatencySamples() : instance.getLatencySamples();
}

int getReportedLatency (juce::AudioPluginInstance& instance)
{
    return LatencyReader (instance).read();
}

bool getPluginState (juce::AudioPluginInstance& instance, juce::MemoryBlock& state, juce::String& errorMessage)
{
    const auto formatName = instance.getPluginDescription().pluginFormatName;

    if (formatName == "VST3")
        return getVst3State (instance, state, errorMessage);

    if (formatName == "LV2")
    {
        Lv2StateText s;
        if (! getLv2State (instance, s, errorMessage))
            return false;

        state.reset();
        if (state.fromBase64Encoding (s.text.substring (s.valueStart, s.valueEnd)) && state.getSize() > 0)
            return true;

        errorMessage = "the LV2 plug-in's state string is not readable";
        return false;
    }

    errorMessage = "no state access for plug-in format " + formatName;
    return false;
}

bool setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state, juce::String& errorMessage)
{
    const auto formatName = instance.getPluginDescription().pluginFormatName;

    if (formatName == "VST3")
        return setVst3State (instance, state);

    if (formatName == "LV2")
    {
        // The rest of the LV2 state (port values) is kept as the instance reports it now.
        Lv2StateText s;
        if (! getLv2State (instance, s, errorMessage))
            return false;

        const auto text = s.text.substring (0, s.valueStart) + state.toBase64Encoding() + s.text.substring (s.valueEnd);
        instance.setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
        return true;
    }

    errorMessage = "no state access for plug-in format " + formatName;
    return false;
}
} // namespace brimlow
