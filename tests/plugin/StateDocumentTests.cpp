// At processor level: the document, the binary wrapper, the 200 ms rule and bad input.

#include "support/DataHome.h"
#include "support/StateDocuments.h"

#include <atomic>
#include <thread>

namespace brimlow::test
{

namespace
{
// A host block holding the given XML text in JUCE's binary wrapper ("VC2!", n, text, zero byte).
juce::MemoryBlock hostBlock (const juce::String& xmlText)
{
    juce::MemoryOutputStream out;
    // Written low byte first, this integer gives the bytes 56 43 32 21, which are the characters
    // "VC2!".
    out.writeInt (0x21324356);
    const auto utf8 = xmlText.toUTF8();
    // The size from JUCE counts the terminating zero. The stored length must not, so it is taken
    // off here and the zero is written separately at the end.
    const auto n = (int) utf8.sizeInBytes() - 1;
    out.writeInt (n);
    out.write (utf8.getAddress(), (size_t) n);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// Wraps an element through JUCE's own writer, so valid states do not depend on the hand-built
// layout above. That overload is for text that need not be XML at all.
juce::MemoryBlock hostBlock (const juce::XmlElement& element)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (element, block);
    return block;
}

// Takes the same entry point as a host, which also opens the 200 ms window in which size and HQ
// may be restored.
void setState (BrimlowProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// Builds a state holding only the given attributes. Anything left out is truly missing, which is
// how the tests below check the fallback for absent values.
juce::XmlElement stateWith (std::initializer_list<std::pair<const char*, juce::String>> attributes)
{
    juce::XmlElement element ("TheBrimlow_Preset");
    for (const auto& [name, value] : attributes)
        element.setAttribute (name, value);
    return element;
}

// googletest constructs this fixture anew for each test, so each one gets its own data folder, and
// files written under it are not seen by the next.
class StateDocument : public ::testing::Test
{
protected:
    TempDataHome home; // no settings or presets: every processor starts from the defaults
};
} // namespace

TEST_F (StateDocument, DefaultDocumentOfAFreshInstance)
{
    BrimlowProcessor p;
    juce::MemoryBlock block;
    p.getStateInformation (block);

    const auto* bytes = static_cast<const char*> (block.getData());
    // Nine bytes are the wrapper alone: four of magic, four of length and the closing zero. The
    // check is fatal because the lines below read at fixed offsets.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    // The stored length counts the text only, hence the block size less those nine bytes.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the eight header bytes and is read up to the zero byte checked just
    // above.
    const juce::String text (juce::CharPointer_UTF8 (bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.containsChar ('\n')) << "the host block holds the element on a single line";

    auto doc = juce::parseXML (text);
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getTagName(), "TheBrimlow_Preset");
    EXPECT_EQ (doc->getNumChildElements(), 0);

    struct Row { const char* name; const char* value; };
    const Row expected[] = {
        { "presetName", "" }, { "majorVersion", "1" }, { "minorVersion", "0" }, { "revisionVersion", "0" },
        { "Power", "1" }, { "Gain", "0.5" }, { "Tone", "0.5" }, { "Volume", "0.5" }, { "InputGain", "0.5" },
        { "OutputGain", "0.5" }, { "Mix", "1" }, { "HQ", "0" }, { "NoiseGate", "0" }, { "CircuitType", "0" },
        { "newCurrentWidth", "700" }, { "newCurrentHeight", "600" }, { "isHQ", "0" }, { "presetModified", "0" },
    };
    // With the count fixed and the names compared by index, an added, missing or moved attribute
    // fails this test.
    ASSERT_EQ (doc->getNumAttributes(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (doc->getAttributeName (i), expected[i].name);
        // Compared as numbers, so "0.5" and "0.50" count as equal. The two checks after the loop
        // compare the text itself, where "0.0" or "700.0" would fail.
        EXPECT_DOUBLE_EQ (doc->getAttributeValue (i).getDoubleValue(), juce::String (expected[i].value).getDoubleValue());
    }
    EXPECT_EQ (doc->getStringAttribute ("CircuitType"), "0");
    EXPECT_EQ (doc->getStringAttribute ("newCurrentWidth"), "700");
}

// Save in one instance, restore in a fresh one before its first prepareToPlay.
TEST_F (StateDocument, RoundTripRestoresEverythingIncludingSizeAndHq)
{
    BrimlowProcessor a;
    // The values differ from the defaults, so an attribute that is lost on the way shows up as a
    // default in the second instance.
    a.gainParam->setValue (0.8f);
    a.toneParam->setValue (0.3f);
    a.mixParam->setValue (0.6f);
    a.noiseGateParam->setValue (0.25f);
    a.powerParam->setValue (0.0f);
    setParameterRealValue (*a.circuitTypeParam, 2.0f);
    a.hqParam->setValue (1.0f);
    a.editorWidth = 910;
    a.editorHeight = 780;
    a.presets.presetName = "Stage Lead";
    a.presets.presetModified = true; // the sound differs from the preset: the "*" comes back with the project

    juce::MemoryBlock block;
    a.getStateInformation (block);

    BrimlowProcessor b;
    setState (b, block);
    // The size is there as soon as the state is set. It is checked again after preparing, which
    // must not reset it.
    EXPECT_EQ (b.editorWidth, 910);
    EXPECT_EQ (b.editorHeight, 780);

    b.prepareToPlay (48000.0, 256);
    // Covers the parameters by index, circuit type included, although that one is stored in its
    // own units and has to be normalised again on reading.
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ (b.getParameters()[i]->getValue(), a.getParameters()[i]->getValue())
            << b.getParameters()[i]->getName (100);
    EXPECT_FLOAT_EQ (b.hqParam->getValue(), 1.0f);
    EXPECT_TRUE (b.isHqActive());
    EXPECT_EQ (b.presets.presetName, "Stage Lead");
    EXPECT_TRUE (b.presets.presetModified);
    EXPECT_EQ (b.editorWidth, 910);
    EXPECT_EQ (b.editorHeight, 780);
}

TEST_F (StateDocument, SizeAndHqOnlyWithin200msOfSetStateInformation)
{
    BrimlowProcessor p;
    setState (p, hostBlock (stateWith ({ { "Gain", "0.5" } }))); // now: setStateTime is recent
    // Outlasts the 200 ms window with some margin.
    juce::Thread::sleep (250);

    // Calls the reader directly, because going through setStateInformation would open the window
    // again.
    p.readStateXml (stateWith ({ { "newCurrentWidth", "1000" }, { "newCurrentHeight", "900" }, { "isHQ", "1" },
                                 { "Gain", "0.7" } }));
    EXPECT_EQ (p.editorWidth, 700);
    EXPECT_EQ (p.editorHeight, 600);
    EXPECT_FLOAT_EQ (p.hqParam->getValue(), 0.0f);
    EXPECT_FLOAT_EQ (p.gainParam->getValue(), 0.7f); // the sound is applied
}

TEST_F (StateDocument, APresetFileNeverRestoresSizeOrHq)
{
    const auto preset = home.root.getChildFile ("Big.aup");
    // Holds both "HQ" and "isHQ" as well as a size, so whichever of them leaked through from a
    // preset would be noticed below.
    writePreset (preset, { { "presetName", "Big" }, { "Gain", "0.9" }, { "HQ", "1" }, { "newCurrentWidth", "1400" },
                           { "newCurrentHeight", "1200" }, { "isHQ", "1" } });

    BrimlowProcessor p;
    // Even right after a host state arrived, inside the 200 ms window.
    setState (p, hostBlock (stateWith ({ { "newCurrentWidth", "800" }, { "newCurrentHeight", "650" } })));
    p.loadPresetFile (preset);

    // The size is the one from the host state, neither the preset's 1400 x 1200 nor the default
    // 700 x 600.
    EXPECT_EQ (p.editorWidth, 800);
    EXPECT_EQ (p.editorHeight, 650);
    EXPECT_FLOAT_EQ (p.hqParam->getValue(), 0.0f);
    EXPECT_FLOAT_EQ (p.gainParam->getValue(), 0.9f);
    EXPECT_EQ (p.presets.presetName, "Big");
}

TEST_F (StateDocument, HostStateWithoutIsHqSwitchesHqOffAndHqAttributeIsNeverApplied)
{
    BrimlowProcessor p;
    // Switched on first, so that the missing "isHQ" has something to switch off.
    p.hqParam->setValue (1.0f);
    setState (p, hostBlock (stateWith ({ { "HQ", "1" } })));
    EXPECT_FLOAT_EQ (p.hqParam->getValue(), 0.0f);

    // The two attributes contradict each other here, and "isHQ" decides.
    setState (p, hostBlock (stateWith ({ { "HQ", "0" }, { "isHQ", "1" } })));
    EXPECT_FLOAT_EQ (p.hqParam->getValue(), 1.0f);
}

// The HQ factor lives in the host's project, as HQ does: written only when it is not 2 (so a
// project at 2x reads in older versions exactly as before), a state without it plays at 2x,
// anything but 2, 4, 8 or 16 counts as missing, and presets neither carry nor change it.
TEST_F (StateDocument, HqFactorTravelsWithTheHostStateOnly)
{
    BrimlowProcessor a;
    EXPECT_FALSE (stateDocumentOf (a)->hasAttribute ("hqFactor"));
    a.setHqFactor (16);
    EXPECT_EQ (stateDocumentOf (a)->getStringAttribute ("hqFactor"), "16");

    juce::MemoryBlock block;
    a.getStateInformation (block);
    BrimlowProcessor b;
    setState (b, block);
    EXPECT_EQ (b.getHqFactor(), 16);

    // The rows run one after another on an instance that starts at 16. The row without the
    // attribute follows 8 and must give 2, which shows that a missing factor resets instead of
    // keeping the last one. "16x" is read by its leading number.
    const struct { const char* stored; int factor; } rows[] = {
        { "8", 8 }, { nullptr, 2 }, { "4", 4 }, { "3", 2 }, { "32", 2 }, { "fast", 2 }, { "16x", 16 },
    };
    for (const auto& row : rows)
    {
        auto state = stateWith ({ { "Gain", "0.5" } });
        if (row.stored != nullptr)
            state.setAttribute ("hqFactor", row.stored);
        setState (b, hostBlock (state));
        EXPECT_EQ (b.getHqFactor(), row.factor) << (row.stored != nullptr ? row.stored : "(none)");
    }

    // A preset, even right after a host state and even when it holds a factor, keeps the one set.
    const auto preset = home.root.getChildFile ("Fast.aup");
    writePreset (preset, { { "presetName", "Fast" }, { "Gain", "0.9" }, { "hqFactor", "8" } });
    // The host's 4 differs from both the preset's 8 and the default 2, so the check below can tell
    // which one won.
    setState (b, hostBlock (stateWith ({ { "hqFactor", "4" } })));
    b.loadPresetFile (preset);
    EXPECT_EQ (b.getHqFactor(), 4);
    EXPECT_FLOAT_EQ (b.gainParam->getValue(), 0.9f);

    // The flag makes the writer produce a preset document. The factor is 4 at this point, so its
    // absence comes from the flag and not from the rule that leaves out a factor of 2.
    b.presets.writingUserPreset = true;
    juce::XmlElement presetDocument ("TheBrimlow_Preset");
    b.writeStateXml (presetDocument);
    b.presets.writingUserPreset = false;
    EXPECT_FALSE (presetDocument.hasAttribute ("hqFactor"));
}

TEST_F (StateDocument, WidthOrHeightBelowOneKeepsTheCurrentSize)
{
    BrimlowProcessor p;
    p.editorWidth = 800;
    p.editorHeight = 640;
    // Width and height are judged separately: the 0 is ignored while the 650 beside it is applied.
    setState (p, hostBlock (stateWith ({ { "newCurrentWidth", "0" }, { "newCurrentHeight", "650" } })));
    EXPECT_EQ (p.editorWidth, 800);
    EXPECT_EQ (p.editorHeight, 650);

    // "wide" has no leading number, reads as 0 and so falls under the same rule as -3.
    setState (p, hostBlock (stateWith ({ { "newCurrentWidth", "-3" }, { "newCurrentHeight", "wide" } })));
    EXPECT_EQ (p.editorWidth, 800);
    EXPECT_EQ (p.editorHeight, 650);

    setState (p, hostBlock (stateWith ({ { "newCurrentWidth", "900px" } }))); // atoi: the leading number
    EXPECT_EQ (p.editorWidth, 900);
}

TEST_F (StateDocument, CircuitTypeIsAnIntegerInItsOwnUnits)
{
    BrimlowProcessor p;
    // Unlike Gain or Mix, the type is stored as its number, so 5 becomes 5 / 23 in the parameter.
    setState (p, hostBlock (stateWith ({ { "CircuitType", "5" } })));
    EXPECT_NEAR (p.circuitTypeParam->getValue(), 5.0f / 23.0f, 1e-6f);

    // The fraction is cut off, not rounded: 2.9 gives type 2.
    setState (p, hostBlock (stateWith ({ { "CircuitType", "2.9" } })));
    EXPECT_NEAR (p.circuitTypeParam->getValue(), 2.0f / 23.0f, 1e-6f);

    // A state without a type selects type 0 and does not keep the 2 set just before.
    setState (p, hostBlock (stateWith ({ { "Gain", "0.1" } })));
    EXPECT_FLOAT_EQ (p.circuitTypeParam->getValue(), 0.0f);
}

TEST_F (StateDocument, MissingAttributesResetToDefaults)
{
    BrimlowProcessor p;
    p.gainParam->setValue (0.9f);
    p.mixParam->setValue (0.1f);
    p.presets.presetName = "Old";
    // Only Tone is given. Gain, Mix and the preset name were changed above and must not survive
    // from the earlier state.
    setState (p, hostBlock (stateWith ({ { "Tone", "0.25" } })));
    EXPECT_FLOAT_EQ (p.gainParam->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (p.mixParam->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (p.toneParam->getValue(), 0.25f);
    EXPECT_EQ (p.presets.presetName, "");
}

// Departure: values outside 0 ... 1 are clamped, text that is not a finite number falls back.
TEST_F (StateDocument, ForeignNumbersStayNormalised)
{
    BrimlowProcessor p;
    setState (p, hostBlock (stateWith ({ { "Gain", "5" }, { "Tone", "-2" }, { "Volume", "abc" }, { "isHQ", "7" } })));
    EXPECT_FLOAT_EQ (p.gainParam->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (p.toneParam->getValue(), 0.0f);
    // Text that is present but unreadable differs from a missing attribute, which would give the
    // default 0.5.
    EXPECT_FLOAT_EQ (p.volumeParam->getValue(), 0.0f); // unparsable text reads as 0
    EXPECT_FLOAT_EQ (p.hqParam->getValue(), 1.0f);

    // An exponent too long for JUCE's own reader: 5e-4294967297 is 0, not the 0.5 it wraps to.
    setState (p, hostBlock (stateWith ({ { "Gain", "5e-4294967297" }, { "isHQ", "5e-4294967297" } })));
    EXPECT_FLOAT_EQ (p.gainParam->getValue(), 0.0f);
    // The switch goes through the same number reader. A wrapped exponent would give 0.5, which is
    // on, since anything but 0 is on.
    EXPECT_FLOAT_EQ (p.hqParam->getValue(), 0.0f);
}

TEST_F (StateDocument, MalformedHostBlocksChangeNothing)
{
    // Base for the damaged copies. It would change the name, gain, width and HQ, so a copy that
    // was accepted by mistake shows up in the comparison.
    const auto good = hostBlock (stateWith ({ { "presetName", "Changed" }, { "Gain", "0.9" },
                                              { "newCurrentWidth", "1000" }, { "isHQ", "1" } }));

    // The block is taken by value here and in the next helper, so the good one stays intact for
    // the other cases and for the final check.
    auto withByte = [] (juce::MemoryBlock block, size_t index, char value)
    {
        block[index] = value;
        return block;
    };
    auto withLength = [] (juce::MemoryBlock block, juce::uint32 length)
    {
        // Skips the magic and overwrites the length low byte first, leaving the text as it was.
        auto* p = static_cast<char*> (block.getData()) + 4;
        p[0] = (char) (length & 0xff);
        p[1] = (char) ((length >> 8) & 0xff);
        p[2] = (char) ((length >> 16) & 0xff);
        p[3] = (char) ((length >> 24) & 0xff);
        return block;
    };
    auto firstBytes = [] (const juce::MemoryBlock& block, size_t n) { return juce::MemoryBlock (block.getData(), n); };

    struct Case { const char* name; juce::MemoryBlock block; };
    // The lengths probe the edges. After the header there are size - 8 bytes, text plus zero, so
    // size - 7 claims one byte too many: a block of 109 bytes has 101 there and the header says
    // 102. 0xfffffff0 is -16 as a signed int, which a plain "larger than the block" test would let
    // through.
    const Case cases[] = {
        { "empty", {} },
        { "magic only", firstBytes (good, 4) },
        { "header only (8 bytes)", firstBytes (good, 8) },
        { "other magic", withByte (good, 0, 'X') },
        { "stored length 0", withLength (good, 0) },
        { "stored length larger than the block", withLength (good, (juce::uint32) good.getSize() - 7) },
        { "stored length far beyond the block", withLength (good, 0xfffffff0u) },
        { "block cut short", firstBytes (good, good.getSize() / 2) },
        { "text that is not XML", hostBlock (juce::String ("this is not a state")) },
        { "element cut off in its start tag", hostBlock (juce::String ("<TheBrimlow_Preset Gain=\"0.9\"")) },
        { "element without its end tag", hostBlock (juce::String ("<TheBrimlow_Preset Gain=\"0.9\">")) },
        { "unknown entity", hostBlock (juce::String ("<TheBrimlow_Preset presetName=\"&nope;\" Gain=\"0.9\"/>")) },
        { "binary garbage", hostBlock (juce::String ("\x01\x02\x03<<>>")) },
        { "other root tag", hostBlock (juce::String ("<OtherPlugin_Preset Gain=\"0.9\" isHQ=\"1\"/>")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new processor for each case, so that one accepted block cannot disturb the next. Its
        // gain, width and name are not the defaults, so a bad block that resets the state is
        // caught as well as one that is applied.
        BrimlowProcessor p;
        p.gainParam->setValue (0.2f);
        p.editorWidth = 800;
        p.presets.presetName = "Kept";
        const auto before = stateDocumentOf (p);

        p.setStateInformation (c.block.getData(), (int) c.block.getSize());

        const auto after = stateDocumentOf (p);
        ASSERT_NE (before, nullptr);
        ASSERT_NE (after, nullptr);
        // The second argument keeps the attribute order in the comparison, so the two documents
        // must match in order too.
        EXPECT_TRUE (after->isEquivalentTo (before.get(), false))
            << before->toString().toStdString() << "\n" << after->toString().toStdString();
    }

    // The good block itself does change the state.
    BrimlowProcessor p;
    // Without this check the cases above would also pass if no block were ever accepted.
    setState (p, good);
    EXPECT_EQ (p.presets.presetName, "Changed");
    EXPECT_FLOAT_EQ (p.gainParam->getValue(), 0.9f);
    EXPECT_EQ (p.editorWidth, 1000);
}

TEST_F (StateDocument, APresetFileThatIsNotAPresetLoadsNothing)
{
    const auto broken = home.root.getChildFile ("Broken.aup");
    const auto other = home.root.getChildFile ("Other.aup");
    ASSERT_TRUE (broken.replaceWithText ("<TheBrimlow_Preset Gain=\"0.9\"")); // cut off
    // Well-formed XML with a foreign root tag, so it must be turned down for its name and not for
    // its syntax.
    ASSERT_TRUE (other.replaceWithText ("<?xml version=\"1.0\"?><Other Gain=\"0.9\"/>"));

    BrimlowProcessor p;
    p.gainParam->setValue (0.2f);
    p.presets.presetName = "Kept";
    // Four kinds of bad file: cut off, foreign root, not on disk, and an empty path. One processor
    // takes them in turn and is checked after each.
    for (const auto& file : { broken, other, home.root.getChildFile ("Missing.aup"), juce::File() })
    {
        p.loadPresetFile (file);
        EXPECT_FLOAT_EQ (p.gainParam->getValue(), 0.2f) << file.getFullPathName();
        EXPECT_EQ (p.presets.presetName, "Kept");
    }
}
// A host may save its project from a thread of its own while the message thread saves a preset or
// renames the current one: the host's document is whole (size and HQ included) and its preset name
// is one of the names actually set, never a torn or freed one.
TEST_F (StateDocument, HostSavesFromAnotherThreadWhilePresetsChange)
{
    BrimlowProcessor p;
    p.editorWidth = 900;
    // Two long names of different text and length, 280 and 300 characters, so a mixture of both
    // equals neither.
    const juce::String names[] = { juce::String::repeatedString ("Crunch ", 40), juce::String::repeatedString ("Lead ", 60) };

    // The preset code's flag says nothing about a host save made meanwhile.
    p.presets.writingUserPreset = true;
    auto whileWritingPreset = stateDocumentOf (p);
    p.presets.writingUserPreset = false;
    ASSERT_NE (whileWritingPreset, nullptr);
    EXPECT_EQ (whileWritingPreset->getIntAttribute ("newCurrentWidth"), 900);
    EXPECT_TRUE (whileWritingPreset->hasAttribute ("isHQ"));

    std::atomic<bool> stop { false };
    // Plays the host. A failed fatal check returns from this lambda only, which ends the thread,
    // and the main thread still reaches its join.
    std::thread host ([&]
    {
        while (! stop.load())
        {
            auto document = stateDocumentOf (p);
            ASSERT_NE (document, nullptr);
            const auto name = document->getStringAttribute ("presetName");
            // Empty is allowed because the thread may save before the loop below has set the first
            // name.
            ASSERT_TRUE (name.isEmpty() || name == names[0] || name == names[1]);
            ASSERT_TRUE (document->hasAttribute ("newCurrentWidth"));
        }
    });
    for (int i = 0; i < 20000; ++i)
    {
        // The name alternates every step and the flag follows a cycle of three, so saves can meet
        // each name with the flag up and down.
        p.presets.presetName = names[i % 2];
        p.presets.writingUserPreset = (i % 3) == 0;
    }
    p.presets.writingUserPreset = false;
    // The thread uses the processor, the names and the flag by reference, so it has to be stopped
    // and joined before they go out of scope.
    stop = true;
    host.join();
}

} // namespace brimlow::test
