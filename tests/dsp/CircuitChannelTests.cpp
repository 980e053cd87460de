/*
 * Checks the circuit channel mostly by comparison: two channels that should agree are set up by
 * different routes (bank or own tables, stereo or alone, original or copy), fed the same samples,
 * and compared in output and often in internal state. The expectSame helpers do the comparing,
 * either to the bit or within a small tolerance, and run() feeds a channel without touching the
 * caller's input. Channels keep their state between runs, so the order of loads, knob changes and
 * runs is part of each test. The last tests measure harmonics and check the op-amp limiter on its
 * own.
 */
#include "dsp/CircuitChannel.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>
#include <memory>

namespace brimlow
{
namespace
{

// Channels and banks are tens of kilobytes each; the tests keep them on the heap.
std::unique_ptr<ClipTableBank> makeBank (double rate)
{
    auto bank = std::make_unique<ClipTableBank>();
    bank->build (rate);
    return bank;
}

// Works on a copy of the input, in a single process() call. The channel itself moves on: filter
// states and the fade-in carry over, so a second run continues where the first ended, and two
// channels can only be compared after the same history.
std::vector<float> run (CircuitChannel& channel, const std::vector<float>& input, float inputGain = 1.0f, float outputGain = 1.0f)
{
    std::vector<float> out = input;
    channel.process (out.data(), static_cast<int> (out.size()), inputGain, outputGain);
    return out;
}

// How closely two channels must agree: to the bit, or (a prebuilt bank against tables solved in
// place with the library's functions, and solves from the root table against Newton's method from
// the clip table) the clipper tables within a unit in the last place, the states and the output within
// -120 dBFS.
enum class Match
{
    bits,
    rounding
};

void expectSameRecord (const DiodeClipperSolver& a, const DiodeClipperSolver& b, const char* what, Match match)
{
    SCOPED_TRACE (what);
    // The parameters have to agree to the bit in both modes; only the state and the table get a
    // tolerance further down.
    EXPECT_TRUE (test::sameBits (a.getSaturationCurrent(), b.getSaturationCurrent()));
    EXPECT_TRUE (test::sameBits (a.getIdeality(), b.getIdeality()));
    EXPECT_TRUE (test::sameBits (a.getThermalVoltage(), b.getThermalVoltage()));
    EXPECT_TRUE (test::sameBits (a.getResistance(), b.getResistance()));
    EXPECT_TRUE (test::sameBits (a.getCapacitorCoefficient(), b.getCapacitorCoefficient()));
    if (match == Match::bits)
    {
        EXPECT_TRUE (test::sameBits (a.getState(), b.getState()));
        EXPECT_EQ (0, std::memcmp (a.getTable().data(), b.getTable().data(), sizeof (ClipTable)));
        return;
    }
    // An error of 1e-6 against full scale 1.0 is 20 * log10 (1e-6) = -120 dB, the bound given for
    // Match::rounding.
    EXPECT_NEAR (a.getState(), b.getState(), 1e-6);
    // Only the largest distance is kept, so a wrong table gives one failure with its worst entry
    // instead of one for each entry.
    std::int64_t worst = 0;
    for (size_t i = 0; i < a.getTable().size(); ++i)
        worst = std::max (worst, test::ulpDistance (a.getTable()[i], b.getTable()[i]));
    EXPECT_LE (worst, 1);
}

void expectSameSection (const OnePoleSection& a, const OnePoleSection& b, const char* what, Match match)
{
    // The coefficient g must match to the bit even with Match::rounding. The state s depends on
    // the signal that went through, so it takes on the small differences of the clipper solves and
    // gets the tolerance.
    EXPECT_TRUE (test::sameBits (a.g, b.g)) << what;
    if (match == Match::bits)
        EXPECT_TRUE (test::sameBits (a.s, b.s)) << what;
    else
        EXPECT_NEAR (a.s, b.s, 1e-6f) << what;
    EXPECT_EQ (a.rate, b.rate) << what;
}

// Compares everything the getters show, not just the sound, so a wrong coefficient or counter is
// found even if the samples run so far happen to agree. A new piece of channel state needs a line
// here, or the tests that rely on this helper will not notice when it differs.
void expectSameChannel (const CircuitChannel& a, const CircuitChannel& b, Match match = Match::bits)
{
    EXPECT_EQ (a.getType(), b.getType());
    EXPECT_STREQ (a.getTypeName(), b.getTypeName());
    EXPECT_EQ (a.getClipMode(), b.getClipMode());
    EXPECT_EQ (a.getToneParallelSwitch(), b.getToneParallelSwitch());
    EXPECT_EQ (0, std::memcmp (&a.getComponents(), &b.getComponents(), sizeof (CircuitComponents)));
    expectSameRecord (a.getSolver(), b.getSolver(), "solver", match);
    expectSameRecord (a.getAsymmetricClipper().positive, b.getAsymmetricClipper().positive, "positive side", match);
    expectSameRecord (a.getAsymmetricClipper().negative, b.getAsymmetricClipper().negative, "negative side", match);
    std::int64_t worstAsymmetric = 0;
    // Compares what the pointers lead to, not the pointers: a channel loaded from a bank and one
    // that solved its own tables hold different addresses with matching contents.
    const ClipTable &tableA = *a.getAsymmetricClipper().table, &tableB = *b.getAsymmetricClipper().table;
    for (size_t i = 0; i < tableA.size(); ++i)
        worstAsymmetric = std::max (worstAsymmetric, test::ulpDistance (tableA[i], tableB[i]));
    EXPECT_LE (worstAsymmetric, match == Match::bits ? 0 : 1);
    expectSameSection (a.getAsymmetricClipper().dcBlock, b.getAsymmetricClipper().dcBlock, "dc block", match);
    expectSameSection (a.getInputHighpass(), b.getInputHighpass(), "input high-pass", match);
    expectSameSection (a.getGainLowpass1(), b.getGainLowpass1(), "gain low-pass 1", match);
    expectSameSection (a.getGainLowpass2(), b.getGainLowpass2(), "gain low-pass 2", match);
    expectSameSection (a.getInterstageHighpass(), b.getInterstageHighpass(), "interstage", match);
    expectSameSection (a.getOutputLowpass(), b.getOutputLowpass(), "output low-pass", match);
    expectSameSection (a.getToneLowpass(), b.getToneLowpass(), "tone", match);
    for (auto [sa, sb] : { std::pair { &a.getInputStage(), &b.getInputStage() }, std::pair { &a.getClipStage(), &b.getClipStage() } })
    {
        EXPECT_TRUE (test::sameBits (sa->gain, sb->gain));
        EXPECT_EQ (sa->positiveLimit, sb->positiveLimit);
        EXPECT_EQ (sa->negativeLimit, sb->negativeLimit);
        expectSameSection (sa->outputLowpass, sb->outputLowpass, "stage low-pass", match);
    }
    EXPECT_TRUE (test::sameBits (a.getVolume(), b.getVolume()));
    EXPECT_TRUE (test::sameBits (a.getVolumeTarget(), b.getVolumeTarget()));
    EXPECT_TRUE (test::sameBits (a.getVolumeCoefficient(), b.getVolumeCoefficient()));
    EXPECT_EQ (a.isFadeInActive(), b.isFadeInActive());
    // Counter and length are whole samples, so they must be equal in both modes; a channel one
    // sample further into its ramp fails here.
    EXPECT_EQ (a.getFadeInCounter(), b.getFadeInCounter());
    EXPECT_EQ (a.getFadeInLength(), b.getFadeInLength());
}

void expectSameSamples (const std::vector<float>& a, const std::vector<float>& b, const char* what, Match match = Match::bits)
{
    // Stops this helper when the sizes differ, as the loop indexes b by the size of a. The calling
    // test goes on.
    ASSERT_EQ (a.size(), b.size());
    size_t differing = 0;
    // Counts the differing samples and reports once. With Match::rounding a NaN on either side
    // counts as differing, because a comparison with NaN is false.
    for (size_t i = 0; i < a.size(); ++i)
        differing += (match == Match::bits ? test::sameBits (a[i], b[i]) : std::abs (a[i] - b[i]) <= 1e-6f) ? 0 : 1;
    EXPECT_EQ (differing, 0u) << what;
}

// The prebuilt bank must give what solving every table in place gives (to within rounding: it
// solves them faster), through designs at two rates, every type switch (including a number that only
// gets stored) and knob changes.
TEST (CircuitChannel, BankPathEqualsDirectBuildSampleForSample)
{
    const double rate = 44100.0;
    auto single = makeBank (rate);
    auto doubled = makeBank (2.0 * rate);
    auto direct = std::make_unique<CircuitChannel>();
    auto banked = std::make_unique<CircuitChannel>();
    const auto notes = test::pluckedNotes (rate, 0.3, 0.8f);

    // Makes the same change to both channels and compares them twice: before the run, to catch a
    // wrong load, and after it, to catch states that drift apart. Nothing is reset between steps,
    // so each one starts from what the earlier ones left behind, and reordering the steps changes
    // what is tested.
    auto step = [&] (const char* what, auto&& change)
    {
        SCOPED_TRACE (what);
        change (*direct, false);
        change (*banked, true);
        expectSameChannel (*direct, *banked, Match::rounding);
        expectSameSamples (run (*direct, notes, 1.5f, 0.8f), run (*banked, notes, 1.5f, 0.8f), what, Match::rounding);
        expectSameChannel (*direct, *banked, Match::rounding);
    };
    auto applyType = [&] (int type)
    {
        // The type is captured by value because the returned lambda is called after applyType has
        // returned, when its parameter is gone. The rest is captured by reference and lives as
        // long as the test.
        return [&, type] (CircuitChannel& c, bool useBank)
        {
            if (useBank)
                c.applyCircuitType (type, *single);
            else
                c.applyCircuitType (type);
            c.armFadeIn();
            c.setKnobs (0.8f, 0.3f, 0.6f);
        };
    };

    step ("design", [&] (CircuitChannel& c, bool useBank) {
        useBank ? c.design (rate, *single, 0) : c.design (rate, 0);
        c.setKnobs (0.5f, 0.5f, 0.5f);
    });
    step ("to Hot", applyType (1));
    step ("to Fat", applyType (2));
    // 9 has no circuit of its own, so both channels should go on sounding as Fat and only store
    // the number. The next step then has to leave that stored number for a real type again.
    step ("to 9", applyType (9));
    step ("to Hot again", applyType (1));
    step ("to 17", applyType (17));
    // Designing with an undefined number takes another path than switching to it: the design
    // defaults are loaded. The notes were made for the single rate, which does no harm here, since
    // both channels get the same samples.
    step ("HQ design with 17 stored", [&] (CircuitChannel& c, bool useBank) {
        useBank ? c.design (2.0 * rate, *doubled, 17) : c.design (2.0 * rate, 17);
    });
    step ("knobs", [&] (CircuitChannel& c, bool) { c.setKnobs (1.0f, 0.0f, 1.0f); });
    // After the design at twice the rate, a switch has to take its tables from the bank built for
    // that rate, hence doubled and not single.
    step ("to Default at the doubled rate", [&] (CircuitChannel& c, bool useBank) {
        useBank ? c.applyCircuitType (0, *doubled) : c.applyCircuitType (0);
        c.armFadeIn();
    });
    // The bank was built for 88.2 kHz but the design asks for 44.1 kHz. The result still has to
    // match tables solved in place for 44.1 kHz, so a mismatched bank must not change the sound.
    step ("design with a bank of another rate", [&] (CircuitChannel& c, bool useBank) {
        useBank ? c.design (rate, *doubled, 2) : c.design (rate, 2);
        c.setKnobs (0.2f, 0.9f, 0.4f);
    });
}

// Stereo processing runs the two chains side by side; each channel must come out exactly as alone,
// also when the two channels use different clippers, different knobs, or are at different points
// of their fade-in.
TEST (CircuitChannel, StereoProcessingEqualsChannelByChannel)
{
    const double rate = 48000.0;
    auto bank = makeBank (rate);
    const auto left = test::pluckedNotes (rate, 0.5, 0.7f, 1);
    const auto right = test::pluckedNotes (rate, 0.5, 0.4f, 2);
    // The head start is how many samples the right channel has already played when the stereo run
    // begins. The fade-in lasts 480 samples at 48 kHz, so 200 puts it in mid-ramp, 479 one sample
    // short of the end and 1000 well past it, while the left channel always begins its ramp at 0.
    const struct { int leftType, rightType; float rightGain; int rightHeadStart; } cases[] = {
        { 0, 0, 0.6f, 0 }, { 1, 1, 0.6f, 0 }, { 2, 2, 0.6f, 0 }, { 0, 1, 0.6f, 0 }, { 1, 2, 0.6f, 0 },
        { 0, 0, 1.0f, 200 }, { 1, 1, 0.1f, 479 }, { 0, 2, 0.9f, 1000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.leftType << " / " << c.rightType << ", gain " << c.rightGain << ", head start " << c.rightHeadStart);
        // Channels 0 and 1 run as the stereo pair; 2 and 3 get the same settings and run alone as
        // their references. Odd indices are right channels.
        auto channels = std::make_unique<CircuitChannel[]> (4);
        for (int k = 0; k < 4; ++k)
        {
            const bool isRight = k % 2 == 1;
            channels[k].design (rate, *bank, isRight ? c.rightType : c.leftType);
            channels[k].setKnobs (isRight ? c.rightGain : 0.6f, 0.5f, isRight ? 0.9f : 0.7f);
            // Empty for left channels and for cases without a head start, so process() is then
            // called with zero samples and must leave the channel as designed.
            std::vector<float> headStart (static_cast<size_t> (isRight ? c.rightHeadStart : 0), 0.3f);
            channels[k].process (headStart.data(), static_cast<int> (headStart.size()), 1.0f, 1.0f);
        }
        std::vector<float> l = left, r = right;
        CircuitChannel::processStereo (channels[0], channels[1], l.data(), r.data(), static_cast<int> (l.size()), 1.2f, 0.9f);
        expectSameSamples (l, run (channels[2], left, 1.2f, 0.9f), "left");
        expectSameSamples (r, run (channels[3], right, 1.2f, 0.9f), "right");
        // Equal samples could still hide a state that differs at the end of the block, so the
        // internals are compared to the bit as well.
        expectSameChannel (channels[0], channels[2]);
        expectSameChannel (channels[1], channels[3]);
    }
}

TEST (CircuitChannel, VolumeAtZeroIsSilent)
{
    auto bank = makeBank (48000.0);
    const auto notes = test::pluckedNotes (48000.0, 0.5, 1.0f);
    for (int type = 0; type < circuitTypeCount; ++type)
    {
        auto channel = std::make_unique<CircuitChannel>();
        channel->design (48000.0, *bank, type);
        // Full gain here and the input and output gains of 4 below make any leak as loud as
        // possible. The check starts at the very first sample, so the volume may not glide down to
        // zero from an earlier value either.
        channel->setKnobs (1.0f, 0.5f, 0.0f);
        for (float y : run (*channel, notes, 4.0f, 4.0f))
            ASSERT_EQ (y, 0.0f) << type;
    }
}

// Processes the same input through a settled channel and through a copy with a fresh fade-in; the
// ratio of the two outputs is the fade-in ramp.
void expectTenMillisecondRamp (const CircuitChannel& settled, double rate, int expectedLength)
{
    // The channel passed in must have finished its own fade-in. Otherwise the plain copy would
    // still be ramping too, and the ratio of the outputs would not be the ramp. Working on copies
    // leaves the caller's channel as it was.
    auto plain = std::make_unique<CircuitChannel> (settled);
    auto faded = std::make_unique<CircuitChannel> (settled);
    faded->armFadeIn();
    ASSERT_EQ (faded->getFadeInLength(), expectedLength);

    const auto input = test::sine (rate, 150.0, 0.1, 0.5f);
    const auto reference = run (*plain, input);
    const auto output = run (*faded, input);
    for (int i = 0; i < expectedLength - 1; ++i)
    {
        // At 48 kHz the length is 480, so sample 0 is scaled by 1/480 and sample 239 by 240/480,
        // one half.
        const float r = static_cast<float> (i + 1) / static_cast<float> (expectedLength);
        // The tolerance is relative to the reference sample; the added 1e-12 keeps it above zero
        // where the sine crosses zero.
        ASSERT_NEAR (output[static_cast<size_t> (i)], r * reference[static_cast<size_t> (i)], 1e-6f * std::abs (reference[static_cast<size_t> (i)]) + 1e-12f) << i;
    }
    // Past the ramp the output must be the same to the bit, so a finished fade may leave no trace
    // in the samples or in the filter states.
    for (size_t i = static_cast<size_t> (expectedLength); i < input.size(); ++i)
        ASSERT_TRUE (test::sameBits (output[i], reference[i])) << i;
    EXPECT_FALSE (faded->isFadeInActive());
}

TEST (CircuitChannel, FadesInOverTenMillisecondsAfterADesignAndWhenArmed)
{
    // Ten milliseconds at 44.1 kHz are 441 samples. At 22.05 kHz they are 220.5 and 220 is
    // expected, so the half sample is not rounded up.
    const struct { double rate; int length; } cases[] = { { 44100.0, 441 }, { 48000.0, 480 }, { 96000.0, 960 }, { 22050.0, 220 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto bank = makeBank (c.rate);
        auto channel = std::make_unique<CircuitChannel>();
        channel->design (c.rate, *bank, 0);
        channel->setKnobs (0.5f, 0.5f, 0.5f);
        EXPECT_TRUE (channel->isFadeInActive());
        EXPECT_EQ (channel->getFadeInLength(), c.length);
        EXPECT_EQ (channel->getFadeInCounter(), 0);

        // Right after the design the output starts from silence.
        const auto first = run (*channel, test::sine (c.rate, 150.0, 0.2, 0.5f));
        EXPECT_LT (std::abs (first[0]), 1e-6f);
        // This first run also prepares the next check, since the helper needs a channel whose
        // fade-in is over.
        EXPECT_FALSE (channel->isFadeInActive());

        expectTenMillisecondRamp (*channel, c.rate, c.length);

        // A type switch as the processor does it: load, then arm.
        channel->applyCircuitType (1, *bank);
        channel->setKnobs (0.5f, 0.5f, 0.5f);
        // The output is not needed; the run only moves the channel on with the new type. Arming is
        // then done inside the helper, on its own copy.
        run (*channel, test::sine (c.rate, 150.0, 0.05, 0.5f));
        expectTenMillisecondRamp (*channel, c.rate, c.length);
    }
}

// Type numbers 3 ... 23 are stored but keep the sound; a later design loads the design defaults
// under the old clip mode and name.
TEST (CircuitChannel, UndefinedTypeKeepsThePreviousSoundAndName)
{
    const double rate = 48000.0;
    auto bank = makeBank (rate);
    auto hot = std::make_unique<CircuitChannel>();
    hot->design (rate, *bank, 1);
    hot->setKnobs (0.7f, 0.4f, 0.5f);
    const auto notes = test::pluckedNotes (rate, 0.3, 0.5f);
    run (*hot, notes);

    // Copied after the run above, so both channels start from the same filter states and with the
    // same fade-in progress.
    auto stored = std::make_unique<CircuitChannel> (*hot);
    for (int type : { 3, 12, 23 })
    {
        stored->applyCircuitType (type, *bank);
        EXPECT_EQ (stored->getType(), type);
        EXPECT_STREQ (stored->getTypeName(), "Hot");
    }
    stored->setKnobs (0.7f, 0.4f, 0.5f);
    // Compared to the bit: storing an undefined number may not reset a filter, move the volume or
    // restart the fade-in, as each of these would change the samples.
    expectSameSamples (run (*hot, notes), run (*stored, notes), "after type 23");

    // Unlike the switches above, a design does change the circuit. The name stays Hot, while
    // components, limits, gain and the asymmetric table now come from the design defaults.
    stored->design (rate, *bank, 23);
    EXPECT_EQ (stored->getType(), 23);
    EXPECT_STREQ (stored->getTypeName(), "Hot");
    EXPECT_EQ (stored->getClipMode(), 3);
    EXPECT_EQ (stored->getComponents().Rgain, defaultComponents.Rgain);
    EXPECT_EQ (stored->getInputStage().positiveLimit, 7.650000214576721);
    EXPECT_EQ (stored->getClipStage().negativeLimit, -7.469999849796295);
    EXPECT_EQ (stored->getClipStage().gain, -22.0);
    EXPECT_EQ (0, std::memcmp (stored->getAsymmetricClipper().table->data(), bank->designDefaults().asymmetric->data(), sizeof (ClipTable)));
}

// A type switch on the audio thread copies the small records only: the channel reads the bank's
// tables where they are. A channel that solved its own tables hands them on to its copies, which
// keep playing after the original is gone.
TEST (CircuitChannel, LoadsReadTheBanksTablesInPlaceAndCopiesShareTheirOwn)
{
    const double rate = 48000.0;
    auto bank = makeBank (rate);
    // Declared after the bank and so destroyed before it, because the channel goes on pointing
    // into the bank's tables.
    CircuitChannel channel;
    channel.design (rate, *bank, 0);
    // The design has loaded type 0 already, so this order makes each pass a real switch, including
    // the way back to 0.
    for (int type : { 1, 2, 0 })
    {
        SCOPED_TRACE (type);
        channel.applyCircuitType (type, *bank);
        const ClipperRecords records = bank->forType (type);
        // Compares addresses, not contents: a channel that had copied an equal table would fail.
        EXPECT_EQ (&channel.getSolver().getTable(), &records.solver->getTable());
        EXPECT_EQ (&channel.getAsymmetricClipper().positive.getTable(), &records.positive->getTable());
        EXPECT_EQ (&channel.getAsymmetricClipper().negative.getTable(), &records.negative->getTable());
        EXPECT_EQ (channel.getAsymmetricClipper().table, records.asymmetric);
    }

    const auto notes = test::pluckedNotes (rate, 0.2, 0.5f);
    for (int type : { 0, 1 })
    {
        // The twin gets the same design and knobs as the original and stays alive, so it provides
        // the expected output once the original is gone.
        auto original = std::make_unique<CircuitChannel>(), twin = std::make_unique<CircuitChannel>();
        for (auto* c : { original.get(), twin.get() })
        {
            c->design (rate, type);
            c->setKnobs (0.8f, 0.5f, 0.5f);
        }
        auto copy = std::make_unique<CircuitChannel> (*original);
        // Destroyed before the copy plays, so the copy has to keep the tables alive by itself.
        original.reset();
        expectSameSamples (run (*copy, notes), run (*twin, notes), type == 0 ? "Default" : "Hot");
    }
}

// Correlates the signal with a cosine and a sine of one frequency; hypot of the two sums makes the
// result independent of phase. The sums are not divided by the length, so only levels taken over
// the same samples can be compared. Other harmonics cancel over whole cycles, for example the 220
// cycles of 440 Hz in 24000 samples at 48 kHz.
double harmonicLevel (const std::vector<float>& x, size_t from, double cyclesPerSample)
{
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < x.size(); ++i)
    {
        re += x[i] * std::cos (2.0 * 3.141592653589793 * cyclesPerSample * static_cast<double> (i));
        im += x[i] * std::sin (2.0 * 3.141592653589793 * cyclesPerSample * static_cast<double> (i));
    }
    return std::hypot (re, im);
}

// "Hot" clips its two half-waves differently (even harmonics); the others clip symmetrically.
TEST (CircuitChannel, OnlyHotAddsEvenHarmonics)
{
    const double rate = 48000.0;
    auto bank = makeBank (rate);
    const auto input = test::sine (rate, 440.0, 1.0, 0.15f);
    for (int type = 0; type < circuitTypeCount; ++type)
    {
        auto channel = std::make_unique<CircuitChannel>();
        channel->design (rate, *bank, type);
        channel->setKnobs (0.3f, 1.0f, 1.0f); // into the diodes, short of squaring the op-amps
        const auto out = run (*channel, input);
        // Second harmonic against fundamental, so the output level drops out. The first 24000
        // samples, half a second, are skipped to keep the fade-in and the settling of the filters
        // out of the measurement. The bounds below are about -30 dB for Hot and -60 dB for the
        // others.
        const double ratio = harmonicLevel (out, 24000, 880.0 / rate) / harmonicLevel (out, 24000, 440.0 / rate);
        if (type == 1)
            EXPECT_GT (ratio, 0.03) << type;
        else
            EXPECT_LT (ratio, 0.001) << type;
    }
}

// The op-amp limits compared on the float give what the comparison in double gives, to the bit, for
// every float near each limit and for the odd ones out (zero, infinities, NaN); alone and in pairs.
TEST (CircuitChannel, FloatSwingLimitsAsTheDoubleComparisonDoes)
{
    // 0.1 and -1/3 have no exact float. The float nearest 0.1 is about 0.1000000015, which is
    // above the limit when compared in double but not when compared with the rounded limit. 4.0 is
    // exact in both, and 1e-30 puts the limits close to zero.
    const std::pair<double, double> limits[] = {
        { designLimitPositive, designLimitNegative }, { typeLimitPositive, typeLimitNegative },
        { 0.1, -1.0 / 3.0 }, { 4.0, -4.0 }, { 1e-30, -1e-30 },
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Compares bytes because == would take -0.0f for 0.0f and would never find a NaN equal to
    // itself.
    auto same = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; };
    for (auto [positive, negative] : limits)
    {
        std::vector<float> values { 0.0f, -0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f };
        for (double limit : { positive, negative })
        {
            // Starts at the float nearest the limit, steps three floats down, then collects seven
            // going up: three below, the nearest one and three above. The direction is the same
            // for negative limits.
            float f = static_cast<float> (limit);
            for (int k = 0; k < 3; ++k)
                f = std::nextafter (f, -inf);
            for (int k = 0; k < 7; ++k, f = std::nextafter (f, inf))
                values.push_back (f);
        }
        const FloatSwing s = floatSwing (positive, negative);
        for (float e : values)
        {
            SCOPED_TRACE (testing::Message() << "limits " << positive << ", " << negative << ", value " << e);
            const float expected = limitToSwing (e, positive, negative);
            EXPECT_TRUE (same (limitToFloatSwing (e, s.above, s.positive, s.below, s.negative), expected));
            // Adding a scalar to a zero Float2 puts it in both lanes. The tested value is in lane
            // 0 and 0.5 in lane 1, so the lanes often need different outcomes: with limits 0.1 and
            // -1/3, for instance, 0.5 is cut while a zero passes. Only lane 0 is checked.
            const Float2 pair = limitToFloatSwing (Float2 { e, 0.5f }, Float2 {} + s.above, Float2 {} + s.positive,
                                                   Float2 {} + s.below, Float2 {} + s.negative);
            EXPECT_TRUE (same (pair[0], expected));
        }
    }
}
} // namespace
} // namespace brimlow
