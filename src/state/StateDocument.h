// The state document: the XML that host projects and preset files hold ("TheBrimlow_Preset"),
// written from and read into plain values. Who applies the values, and when the project's own
// settings count, is the processor's business.
#pragma once

#include "dsp/Oversampler.h"
#include "dsp/PedalEngine.h"
#include "state/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <optional>

namespace brimlow
{
// Window size, HQ switch and factor, and the preset's "*": saved with host projects, never with
// preset files.
struct ProjectSettings
{
    int width = 700, height = 600;
    float hq = 0.0f;                 // normalised
    int hqFactor = defaultHqFactor;  // written only when not the default (older versions ignore it)
    bool presetModified = false;     // the sound differs from the preset
};

// What a document holds, in table order: every parameter's normalised value, except the circuit
// type's, which is its number (the real value).
struct StateValues
{
    juce::String presetName;
    std::array<float, numParameters> parameters {};
    std::optional<ProjectSettings> project; // written when present
};

// What a document gives back. A missing or unreadable parameter value is its default; HQ's own
// attribute is never read (it comes from the project settings only).
struct ReadState
{
    juce::String presetName;
    std::array<float, numParameters> parameters {};
    // The project's settings as found: a size below 1 is none, and HQ is 0 unless given.
    std::optional<int> width, height;
    float hq = 0.0f;
    int hqFactor = defaultHqFactor; // a number that is no factor reads as the default
    bool presetModified = false;
};

// The element the document is written into and read from is named this (compared ignoring case).
bool isStateDocument (const juce::XmlElement& element);
std::unique_ptr<juce::XmlElement> createStateDocument();

void writeStateDocument (juce::XmlElement& element, const StateValues& values);

// defaults: each parameter's normalised default, the circuit type's as its number. Nothing for an
// element that is not a state document.
std::optional<ReadState> readStateDocument (const juce::XmlElement& element,
                                            const std::array<float, numParameters>& defaults);

// The document in a host's state block as AudioProcessor::copyXmlToBinary wraps it; nullptr for
// a block that is not one, is cut short or holds no well-formed XML.
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);
} // namespace brimlow
