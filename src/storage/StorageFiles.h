#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Small helpers shared by the state document, the settings file and the preset files.
namespace brimlow
{
// A path string from a settings file or a preset list as a file. Paths are built by string
// concatenation, so they may be empty or relative; those name no file at all.
juce::File pathToFile (const juce::String& path);

// The leading integer of a text, as the C library's atoi reads it (0 when there is none,
// clamped to the int range instead of overflowing).
int parseIntLikeAtoi (const juce::String& text);

// The integer attribute read with atoi semantics, or fallback when the attribute is missing.
int getIntAttributeLikeAtoi (const juce::XmlElement& element, const juce::String& name, int fallback = 0);

// The leading number of a text as juce::String::getDoubleValue reads it (0 when there is none).
// JUCE's reader adds up the exponent in an int, which overflows on an exponent of ten or more
// digits and gives a wrong value ("5e-4294967297" read as 0.5); such an exponent is beyond any
// double, so it is read as the infinity or zero it stands for.
double parseDoubleLikeJuce (const juce::String& text);

// The attribute read with parseDoubleLikeJuce, or fallback when the attribute is missing.
double getDoubleAttributeSafely (const juce::XmlElement& element, const juce::String& name, double fallback = 0.0);

// True when the bytes are UTF-8 in the strict sense: no NUL byte, no overlong form (JUCE's own
// check lets "C0 80" through, and its string copies then measure and copy it differently and
// write past their buffers), no surrogate, nothing beyond U+10FFFF, no sequence cut short.
bool isStrictUtf8 (const char* bytes, std::size_t size);

// The text from the root element's '<' on: after a byte order mark, white space, the XML
// declaration and other processing instructions, comments and a document type. Empty when
// something else comes first.
juce::String textFromRootElement (const juce::String& text);

// Parses a whole XML document and returns its root element only when the text is well-formed as
// far as JUCE's parser can tell: no parse error reported, and the text ends with a closing '>'
// (JUCE's parser accepts a document cut off inside its root's start tag). Refused before JUCE's
// parser sees them, because it hangs or reads past its buffers on them, and no file written here
// holds any: text that is not strictly UTF-8, a processing instruction past the XML declaration,
// and any entity other than the five named ones and character numbers.
std::unique_ptr<juce::XmlElement> parseWellFormedXml (const juce::String& text);

// Files read here are small: a settings file, a preset, the news cache.
inline constexpr std::size_t maxReadFileBytes = 1024 * 1024;

// The whole contents of a regular file of at most maxReadFileBytes. The file is opened without
// blocking and checked before anything is read: a FIFO named like one of our files would hang
// the caller, and a link to /dev/zero or a file of gigabytes would exhaust memory. False for
// anything else (missing, a folder, a FIFO, a device, a link to one of those, a larger file, a
// read error).
bool readSmallRegularFile (const juce::File& file, juce::MemoryBlock& contents);

// The text of such a file: UTF-8 (strict, see isStrictUtf8), or UTF-16 with a byte order mark.
// False when the file cannot be read as above or its bytes are neither.
bool readTextFile (const juce::File& file, juce::String& text);

// The same for a file's contents; nullptr when the file cannot be read (see readTextFile).
std::unique_ptr<juce::XmlElement> parseWellFormedXmlFile (const juce::File& file);

// Writes the element with JUCE's default text format (UTF-8 declaration, 60-column wrap, "\r\n").
// XmlElement::writeTo (File) already writes a temporary file next to the target, flushes it
// (fsync on POSIX) and renames it over the target, so a crash mid-write never leaves a
// half-written file. Never creates folders; the result is false when anything failed.
bool writeXmlFileSafely (const juce::XmlElement& element, const juce::File& file);
} // namespace brimlow
