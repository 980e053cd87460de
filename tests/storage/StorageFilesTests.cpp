// Numbers read from documents and files that come from outside.

#include "storage/StorageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace brimlow::test
{

namespace
{
TEST (StorageFiles, NumbersReadLikeJuceWithoutItsExponentOverflow)
{
    const auto inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        { "0.25", 0.25 },
        { "  -1.5e2 dB", -150.0 },
        { "abc", 0.0 },
        { "", 0.0 },
        { "1.2.3e2", 1.2 },          // the second point ends the number, as in JUCE
        { "1e308", 1e308 },
        { "1e0000000000000000003", 1000.0 }, // leading zeros of an exponent count for nothing
        // Exponents of ten and more digits: JUCE's own reader wraps them around an int.
        { "1e4294967297", inf },
        { "-1e4294967297", -inf },
        { "5e-4294967297", 0.0 },
        { "0.4581e3083465118", inf },
        { "2E+99999999999999999999x", inf },
    };
    for (const auto& c : cases)
        EXPECT_EQ (brimlow::parseDoubleLikeJuce (c.text), c.expected) << c.text;

    juce::XmlElement element ("E");
    element.setAttribute ("small", "5e-4294967297");
    EXPECT_EQ (brimlow::getDoubleAttributeSafely (element, "small", 7.0), 0.0);
    EXPECT_EQ (brimlow::getDoubleAttributeSafely (element, "missing", 7.0), 7.0);
}
} // namespace

namespace
{
// Documents from outside: what is parsed and what is refused (nothing may hang the parser).
TEST (StorageFiles, StrictUtf8)
{
    struct Case
    {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        { "plain", true },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8", true }, // two, three and four bytes
        { "\xed\x9f\xbf \xee\x80\x80 \xf4\x8f\xbf\xbf", true },   // around the surrogates, U+10FFFF
        { "\xc0\x80", false },                                      // overlong NUL
        { "\xc1\xbf", false },                                      // overlong ASCII
        { "\xe0\x9f\xbf", false },                                 // overlong three bytes
        { "\xf0\x8f\xbf\xbf", false },                            // overlong four bytes
        { "\xed\xa0\x80", false },                                 // a surrogate
        { "\xf4\x90\x80\x80", false },                            // past U+10FFFF
        { "\xf5\x80\x80\x80", false },
        { "\x80", false },                                          // a lone continuation byte
        { "\xe2\x82", false },                                      // cut short
        { "\xe2\x28\xa1", false },                                 // broken in the middle
    };
    for (const auto& c : cases)
        EXPECT_EQ (brimlow::isStrictUtf8 (c.bytes, std::strlen (c.bytes)), c.valid) << c.bytes;

    const char withNul[] = { 'a', 0, 'b' };
    EXPECT_FALSE (brimlow::isStrictUtf8 (withNul, sizeof (withNul)));
    EXPECT_TRUE (brimlow::isStrictUtf8 ("", 0));
}

TEST (StorageFiles, WellFormedXmlAndWhatIsRefused)
{
    struct Case
    {
        const char* text;
        const char* rootTag; // nullptr: refused
    };
    const Case cases[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<A b=\"1\"/>\r\n", "A" },
        { "<!-- note --><!DOCTYPE A><A>text<!-- c -->more</A>", "A" },
        { "<A><B/>text</A>", "A" },
        // JUCE's parser loops for ever on an instruction followed by text inside an element.
        { "<A><?pi?>text</A>", nullptr },
        { "<?xml version=\"1.0\"?><A><B/> <?pi x?> .5</A>", nullptr },
        // ... wherever the root element starts (here past a '>' inside the document type).
        { "<!DOCTYPE A [<!ENTITY x \"y\">]><A><?pi?>text</A>", nullptr },
        { "<?pi?><A/>", nullptr },
        // Only the entities a writer puts out: JUCE parses an unknown one that starts with "<" as
        // markup (reading past its end), and expands others from a document type's files.
        { "<A b=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x41;&#X10FFFF;\">&amp;</A>", "A" },
        { "<A>&<!-- -->x&#x;</A>", nullptr },
        { "<!DOCTYPE A SYSTEM \"/etc/hostname\"><A>&name;</A>", nullptr },
        { "<A b=\"1 & 2\"/>", nullptr },
        { "<A b=\"&#;\"/>", nullptr },
        { "<A b=\"&#0;\"/>", nullptr },
        { "<A b=\"&#xD800;\"/>", nullptr },
        { "<A b=\"&#x110000;\"/>", nullptr },
        { "<A b=\"&#99999999999999999999;\"/>", nullptr },
        { "<A b=\"&#x41\"/>", nullptr },
        { "<A b=\"1\"", nullptr },
        { "text", nullptr },
        { "<?xml version=\"1.0\"", nullptr },
        { "<A b=\"x\xe0\"/>", nullptr }, // not UTF-8 (a sequence cut short)
        { "<A b=\"\xc0\x80\"/>", nullptr }, // an overlong NUL, which JUCE's own check lets through
    };
    for (const auto& c : cases)
    {
        const auto root = brimlow::parseWellFormedXml (juce::String::fromUTF8 (c.text, (int) std::strlen (c.text)));
        if (c.rootTag == nullptr)
        {
            EXPECT_TRUE (root == nullptr) << c.text;
            continue;
        }
        ASSERT_TRUE (root != nullptr) << c.text;
        EXPECT_EQ (root->getTagName(), c.rootTag) << c.text;
    }

    EXPECT_EQ (brimlow::textFromRootElement ("<?xml version=\"1.0\"?>\n<!-- a > b -->\n<A/>"), "<A/>");
    EXPECT_EQ (brimlow::textFromRootElement (juce::String::fromUTF8 ("\xef\xbb\xbf <A/>")), "<A/>");
    EXPECT_EQ (brimlow::textFromRootElement ("<!-- unterminated <A/>"), "");
}
} // namespace

} // namespace brimlow::test
