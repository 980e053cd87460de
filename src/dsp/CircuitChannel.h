#pragma once

// One audio channel of the pedal: input buffer, gain network, two op-amp stages, diode clipper,
// tone filter and volume pot, run sample by sample at the design rate.

#include "dsp/CircuitComponents.h"
#include "dsp/ClipTableBank.h"
#include "dsp/DiodeClipper.h"
#include "dsp/Glide.h"
#include "dsp/OnePoleSection.h"
#include "dsp/WideMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace brimlow
{

// An op-amp output held inside its swing, compared in double precision: the definition, which the
// per-sample code meets with limitToFloatSwing.
inline float limitToSwing (float e, double positiveLimit, double negativeLimit)
{
    e = static_cast<float> (std::min (static_cast<double> (e), positiveLimit));
    if (static_cast<double> (e) < negativeLimit)
        e = static_cast<float> (negativeLimit);
    return e;
}

// The same limits for a float compared as a float: it lies above a double limit exactly when it is
// at least the first float above the limit, and below one exactly when it is at most the last float
// below it. So limitToFloatSwing gives what limitToSwing gives, to the bit (NaN passes both), without
// converting every sample to double.
struct FloatSwing
{
    float above, positive, below, negative;
};

inline FloatSwing floatSwing (double positiveLimit, double negativeLimit)
{
    float above = static_cast<float> (positiveLimit);
    if (static_cast<double> (above) <= positiveLimit)
        above = std::nextafter (above, std::numeric_limits<float>::infinity());
    float below = static_cast<float> (negativeLimit);
    if (static_cast<double> (below) >= negativeLimit)
        below = std::nextafter (below, -std::numeric_limits<float>::infinity());
    return { above, static_cast<float> (positiveLimit), below, static_cast<float> (negativeLimit) };
}

// For one output (a branch: the limits are seldom reached), or two side by side (a selection).
BRIMLOW_ALWAYS_INLINE float limitToFloatSwing (float e, float above, float positive, float below, float negative)
{
    if (__builtin_expect (e >= above, 0))
        e = positive;
    if (__builtin_expect (e <= below, 0))
        e = negative;
    return e;
}

template <class V>
BRIMLOW_ALWAYS_INLINE V limitToFloatSwing (V e, V above, V positive, V below, V negative)
{
    e = pick (e >= above, positive, e);
    return pick (e <= below, negative, e);
}

// Gain stage that hard-limits at its output swing, followed by its bandwidth low-pass.
struct OpAmpStage
{
    double gain = 1.0;
    double positiveLimit = designLimitPositive;
    double negativeLimit = designLimitNegative;
    FloatSwing swing = floatSwing (designLimitPositive, designLimitNegative); // the same limits, for floats
    OnePoleSection outputLowpass;

    // The limits are only set here, so that the float swing always matches them.
    void setLimits (double positive, double negative)
    {
        positiveLimit = positive;
        negativeLimit = negative;
        swing = floatSwing (positive, negative);
    }
};

class CircuitChannel
{
public:
    // Designs the channel for a rate (host rate, or twice it in HQ) and loads currentCircuitType.
    // Clipper records come from the bank when it was built for designRate, and the channel reads the
    // bank's tables (the bank must outlive its use); otherwise they are solved here (slow, and the
    // first time it allocates). Filter states carry over; volume restarts from 0 and the fade-in is
    // armed.
    void design (double designRate, const ClipTableBank& bank, int currentCircuitType);
    void design (double designRate, int currentCircuitType); // always solves the tables itself

    // Loads circuit type 0, 1 or 2; any other number is only stored (the sound stays as it is).
    // Does not arm the fade-in: the caller does that when the type really changed.
    void applyCircuitType (int type, const ClipTableBank& bank);
    void applyCircuitType (int type); // always solves the tables itself

    // Normalised knob positions, 0 ... 1.
    void setKnobs (float gain, float tone, float volume);

    // 10 ms linear fade from silence.
    void armFadeIn();

    float processSample (float input, float inputGain, float outputGain);
    void process (float* samples, int numSamples, float inputGain, float outputGain);

    // Two channels through their chains side by side, each value of one in a register lane beside the
    // other's: the same results as processing each on its own, in less time. Channels with different
    // kinds of clipper run one after the other.
    static void processStereo (CircuitChannel& left, CircuitChannel& right, float* leftSamples, float* rightSamples,
                               int numSamples, float inputGain, float outputGain);

    // Every state of the chain within +-level, and nothing gliding or fading in: with an input that
    // small too, nothing the chain puts out is larger than level times its small-signal gain.
    bool isQuiet (float level) const;

    // Everything the chain advances from sample to sample. Equal before and after a stretch of
    // silence, the chain stands still: float rounding can leave it at rest a little away from 0
    // (the "Hot" clipper's DC blocker stops a few microvolts short of its input), with a constant
    // output.
    struct Motion
    {
        std::array<float, 10> floats; // the nine sections' states and the volume
        double solver;
        int fadeCounter;

        bool operator== (const Motion& o) const
        {
            return std::memcmp (floats.data(), o.floats.data(), sizeof (floats)) == 0
                   && std::memcmp (&solver, &o.solver, sizeof (solver)) == 0 && fadeCounter == o.fadeCounter;
        }
    };
    Motion getMotion() const;

    // Read access.
    int getType() const { return type; }
    const char* getTypeName() const { return typeName; }
    double getDesignRate() const { return fs; }
    int getClipMode() const { return clipMode; }
    bool getToneParallelSwitch() const { return toneParallelSwitch; }
    const CircuitComponents& getComponents() const { return components; }
    const OpAmpStage& getInputStage() const { return inputStage; }
    const OpAmpStage& getClipStage() const { return clipStage; }
    const OnePoleSection& getInputHighpass() const { return inputHighpass; }
    const OnePoleSection& getGainLowpass1() const { return gainLowpass1; }
    const OnePoleSection& getGainLowpass2() const { return gainLowpass2; }
    const OnePoleSection& getInterstageHighpass() const { return interstageHighpass; }
    const OnePoleSection& getOutputLowpass() const { return outputLowpass; }
    const OnePoleSection& getToneLowpass() const { return toneLowpass; }
    double getToneCutoff() const { return toneCutoffHz; } // before clamping
    const DiodeClipperSolver& getSolver() const { return solver; }
    const AsymmetricClipTable& getAsymmetricClipper() const { return asymmetric; }
    float getVolume() const { return volume.current; }
    float getVolumeTarget() const { return volume.target; }
    float getVolumeCoefficient() const { return volume.a; }
    bool isFadeInActive() const { return fadeActive; }
    int getFadeInCounter() const { return fadeCounter; }
    int getFadeInLength() const { return fadeLength; }

private:
    template <class V>
    struct Lane;
    // The pipeline (see the .cpp): runSections takes the AVX2 build of its body where the processor
    // has AVX2 (dsp/Avx2Build.h), the baseline build otherwise.
    template <class V, bool asymmetric>
    static void runSections (CircuitChannel* const* channels, float* const* samples, int numSamples, float inputGain,
                             float outputGain);
    template <class V, bool asymmetric>
    static void runSectionsAvx2 (CircuitChannel* const* channels, float* const* samples, int numSamples, float inputGain,
                                 float outputGain);
    template <class V, bool asymmetric>
    static void runSectionsBody (CircuitChannel* const* channels, float* const* samples, int numSamples, float inputGain,
                                 float outputGain);

    void designWith (double designRate, const ClipTableBank* bank, int currentCircuitType);
    void applyWith (int type, const ClipTableBank* bank);
    bool canLoadFrom (const ClipTableBank* bank) const { return bank != nullptr && bank->isBuiltFor (fs); }
    void loadRecords (const ClipperRecords& records);

    // Tables the channel solves itself (a design or load without a bank). Each such build fills a
    // new set; copies of the channel share the set they were made with.
    struct OwnTables
    {
        ClipTable solver, positive, negative, asymmetric;
    };
    OwnTables& freshTables();
    void computeFilterCoefficients();

    double fs = 44100.0;
    CircuitComponents components = defaultComponents;
    int clipMode = clipModeSolver;
    bool toneParallelSwitch = false;
    int type = -1;
    const char* typeName = "";

    OnePoleSection inputHighpass;
    OnePoleSection gainLowpass1;
    OnePoleSection gainLowpass2;
    OnePoleSection interstageHighpass;
    OnePoleSection outputLowpass;
    OnePoleSection toneLowpass;
    OpAmpStage inputStage;
    OpAmpStage clipStage;
    double toneCutoffHz = 0.0;

    DiodeClipperSolver solver;
    AsymmetricClipTable asymmetric;
    std::shared_ptr<const OwnTables> own;

    Glide volume;

    bool fadeActive = false;
    int fadeCounter = 0;
    int fadeLength = 0;
    float fadeInvLength = 1.0f;
};

} // namespace brimlow
