#pragma once

#include <juce_core/juce_core.h>

// Small helpers shared by the state document, the settings file and the preset files.
namespace velmora
{
// A path string from a settings file or a preset list as a file. Paths are built by string
// concatenation, so they may be empty or relative; those name no file at all.
juce::File pathToFile (const juce::String& path);

// The leading integer of a text, as the C library's atoi reads it (0 when there is none,
// clamped to the int range instead of overflowing).
int parseIntLikeAtoi (const juce::String& text);

// The integer attribute read with atoi semantics, or fallback when the attribute is missing.
int getIntAttributeLikeAtoi (const juce::XmlElement& element, const juce::String& name, int fallback = 0);

// Parses a whole XML document and returns its root element only when the text is well-formed as
// far as JUCE's parser can tell: no parse error reported, and the text ends with a closing '>'
// (JUCE's parser accepts a document cut off inside its root's start tag).
std::unique_ptr<juce::XmlElement> parseWellFormedXml (const juce::String& text);

// The same for a file's contents; nullptr when the file cannot be read.
std::unique_ptr<juce::XmlElement> parseWellFormedXmlFile (const juce::File& file);

// Writes the element with JUCE's default text format (UTF-8 declaration, 60-column wrap, "\r\n").
// XmlElement::writeTo (File) already writes a temporary file next to the target, flushes it
// (fsync on POSIX) and renames it over the target, so a crash mid-write never leaves a
// half-written file. Never creates folders; the result is false when anything failed.
bool writeXmlFileSafely (const juce::XmlElement& element, const juce::File& file);
} // namespace velmora
