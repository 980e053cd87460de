#include "storage/StorageFiles.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimlow
{
juce::File pathToFile (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

int parseIntLikeAtoi (const juce::String& text)
{
    errno = 0;
    const long value = std::strtol (text.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long) INT_MIN, (long) INT_MAX, value);
}

int getIntAttributeLikeAtoi (const juce::XmlElement& element, const juce::String& name, int fallback)
{
    return element.hasAttribute (name) ? parseIntLikeAtoi (element.getStringAttribute (name)) : fallback;
}

double parseDoubleLikeJuce (const juce::String& text)
{
    // Find the exponent the way JUCE's reader walks the number: sign, digits and one point, 'e'.
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (*p == '+' || *p == '-')
        ++p;
    for (bool point = false; p.isDigit() || (*p == '.' && ! point); ++p)
        point = point || *p == '.';
    if (*p != 'e' && *p != 'E')
        return text.getDoubleValue();

    ++p;
    if (*p == '+' || *p == '-')
        ++p;
    while (*p == '0') // leading zeros add nothing to the exponent
        ++p;
    const auto significant = p;
    int digits = 0;
    while (p.isDigit())
    {
        ++p;
        ++digits;
    }

    // Six digits already put the value far outside the double range.
    constexpr int maxExponentDigits = 6;
    if (digits <= maxExponentDigits)
        return text.getDoubleValue();

    const auto start = text.getCharPointer();
    return (juce::String (start, significant) + juce::String::repeatedString ("9", maxExponentDigits)
            + juce::String (p, text.getCharPointer().findTerminatingNull()))
        .getDoubleValue();
}

double getDoubleAttributeSafely (const juce::XmlElement& element, const juce::String& name, double fallback)
{
    return element.hasAttribute (name) ? parseDoubleLikeJuce (element.getStringAttribute (name)) : fallback;
}

bool isStrictUtf8 (const char* bytes, std::size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    const auto* end = p + size;
    while (p < end)
    {
        const auto lead = *p++;
        if (lead == 0)
            return false;
        if (lead < 0x80)
            continue;

        // The length of the sequence and the range of its second byte (the first continuation
        // byte rules out overlong forms, surrogates and values past U+10FFFF).
        int extra = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        if (end - p < extra || *p < low || *p > high)
            return false;
        for (int i = 0; i < extra; ++i, ++p)
            if ((*p & 0xc0) != 0x80)
                return false;
    }
    return true;
}

juce::String textFromRootElement (const juce::String& text)
{
    auto p = text.getCharPointer();
    for (;;)
    {
        p = p.findEndOfWhitespace();
        if (*p == 0xfeff) // byte order mark
        {
            ++p;
            continue;
        }
        // The rest is copied byte for byte: juce::String (p) alone measures invalid UTF-8 one way
        // and copies it another, and writes past its buffer.
        if (*p != '<' || (p[1] != '?' && p[1] != '!'))
            return *p == '<' ? juce::String (p, text.getCharPointer().findTerminatingNull()) : juce::String();

        const bool comment = p[1] == '!' && p[2] == '-' && p[3] == '-';
        const bool instruction = p[1] == '?';
        p += comment ? 4 : 2;
        const auto end = comment ? p.indexOf (juce::CharPointer_ASCII ("-->"))
                                 : (instruction ? p.indexOf (juce::CharPointer_ASCII ("?>")) : p.indexOf ((juce::juce_wchar) '>'));
        if (end < 0)
            return {};
        p += end + (comment ? 3 : (instruction ? 2 : 1));
    }
}

namespace
{
// JUCE's parser never returns from a processing instruction followed by text inside an element
// (its white-space skipper steps over the instruction, its text reader steps back in front of
// it). No file of ours holds an instruction past the XML declaration, so any "<?" further on
// refuses the document - wherever it sits: where the root element starts is JUCE's call (a
// document type with an internal subset, say), not a walk of ours.
bool holdsInstructionPastDeclaration (const juce::String& text)
{
    auto body = text.trimStart();
    if (body.startsWithChar (0xfeff)) // byte order mark
        body = body.substring (1).trimStart();
    if (body.startsWith ("<?xml"))
        body = body.fromFirstOccurrenceOf ("?>", false, false);
    return body.contains ("<?");
}

// Every "&" starts one of the entities a writer of ours puts out: the five named ones, or a
// character number (decimal or hex) within Unicode and outside the surrogates. Anything else
// JUCE's parser takes for a document-type entity: it copies the name in as text, parses it as
// markup when it starts with "<" (and reads past its end), and follows a document type's
// SYSTEM file to expand it - a document from outside must not make it read other files.
bool holdsOnlyPlainEntities (const char* p)
{
    for (p = std::strchr (p, '&'); p != nullptr; p = std::strchr (p + 1, '&'))
    {
        const auto* name = p + 1;
        bool plain = false;
        for (const char* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            plain = plain || std::strncmp (name, named, std::strlen (named)) == 0;
        if (plain)
            continue;

        if (*name != '#')
            return false;

        const bool hex = name[1] == 'x' || name[1] == 'X';
        const auto* digit = name + (hex ? 2 : 1);
        long value = 0;
        int digits = 0;
        for (; hex ? std::isxdigit ((unsigned char) *digit) : std::isdigit ((unsigned char) *digit); ++digit, ++digits)
        {
            const auto d = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *digit);
            value = value * (hex ? 16 : 10) + d;
            if (value > 0x10ffff)
                return false;
        }
        if (digits == 0 || *digit != ';' || value == 0 || (value >= 0xd800 && value <= 0xdfff))
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseWellFormedXml (const juce::String& text)
{
    // Text that is not valid UTF-8 is no XML document: JUCE's own string copies overrun on it, and
    // its parser, stepping back over a broken sequence, can read the same entity for ever. The
    // bytes are counted as stored (getNumBytesAsUTF8 decodes, and comes out short on such text).
    const auto* raw = text.toRawUTF8();
    if (! isStrictUtf8 (raw, std::strlen (raw)))
        return nullptr;

    if (! text.trimEnd().endsWithChar ('>') || holdsInstructionPastDeclaration (text) || ! holdsOnlyPlainEntities (raw))
        return nullptr;

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (element == nullptr || document.getLastParseError().isNotEmpty())
        return nullptr;

    return element;
}

bool readSmallRegularFile (const juce::File& file, juce::MemoryBlock& contents)
{
    contents.reset();
    if (file == juce::File())
        return false;

    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;

    struct stat info {};
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size >= 0
              && (std::size_t) info.st_size <= maxReadFileBytes;

    // Read up to one byte past the cap: a file that grew since fstat is refused too.
    if (ok)
        contents.setSize (maxReadFileBytes + 1);

    std::size_t total = 0;
    while (ok && total <= maxReadFileBytes)
    {
        const auto n = ::read (fd, static_cast<char*> (contents.getData()) + total, maxReadFileBytes + 1 - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = n == 0;
            break;
        }
        total += (std::size_t) n;
    }

    ::close (fd);
    ok = ok && total <= maxReadFileBytes;
    contents.setSize (ok ? total : 0);
    return ok;
}

bool readTextFile (const juce::File& file, juce::String& text)
{
    text.clear();
    juce::MemoryBlock bytes;
    if (! readSmallRegularFile (file, bytes))
        return false;

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    const auto* start = reinterpret_cast<const juce::uint8*> (data);
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (start)
                      || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (start)))
    {
        text = juce::String::createStringFromData (data, (int) size);
        return true;
    }

    if (! isStrictUtf8 (data, size))
        return false;

    text = juce::String::fromUTF8 (data, (int) size);
    return true;
}

std::unique_ptr<juce::XmlElement> parseWellFormedXmlFile (const juce::File& file)
{
    juce::String text;
    if (! readTextFile (file, text))
        return nullptr;

    return parseWellFormedXml (text);
}

bool writeXmlFileSafely (const juce::XmlElement& element, const juce::File& file)
{
    if (file == juce::File() || ! file.getParentDirectory().isDirectory())
        return false;

    return element.writeTo (file);
}
} // namespace brimlow
