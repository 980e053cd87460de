#pragma once

// The whole pedal as the host hears it, in plain C++: the two circuit channels (inside the
// oversampler in HQ), the dry path with its latency compensation, the Power and Mix glides, the
// noise gate and the declick of an HQ switch. The host side turns its parameters into a settings
// record and hands it over with every block.

#include "dsp/CircuitChannel.h"
#include "dsp/ClipTableBank.h"
#include "dsp/DryDelayLine.h"
#include "dsp/Glide.h"
#include "dsp/NoiseGate.h"
#include "dsp/Oversampler.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace brimlow
{

// HQ runs the circuit at twice the host rate unless a higher factor is chosen.
inline constexpr int defaultHqFactor = 2;

// What the pedal is set to, block by block.
struct PedalSettings
{
    float power = 1.0f;                            // footswitch: 0 the dry input, 1 the Mix blend
    float gain = 0.5f, tone = 0.5f, volume = 0.5f; // knobs, 0 ... 1
    float inputGainDb = 0.0f, outputGainDb = 0.0f; // trims; -100 dB or less is silence
    float mix = 1.0f;                              // 0 dry ... 1 wet
    float gate = 0.0f;                             // Noise Gate knob, 0 ... 1 (off up to 0.001)
    int circuitType = 0;                           // 0 "Default", 1 "Hot", 2 "Fat"; others keep the circuit
    bool hq = false;                               // the circuit at hqFactor times the host rate
    int hqFactor = defaultHqFactor;                // 2, 4, 8 or 16; other numbers keep the one in effect

    bool operator== (const PedalSettings& o) const
    {
        return power == o.power && gain == o.gain && tone == o.tone && volume == o.volume
               && inputGainDb == o.inputGainDb && outputGainDb == o.outputGainDb && mix == o.mix && gate == o.gate
               && circuitType == o.circuitType && hq == o.hq && hqFactor == o.hqFactor;
    }
    bool operator!= (const PedalSettings& o) const { return ! (*this == o); }
};

class PedalEngine
{
public:
    // The oversampler must outlive the engine.
    explicit PedalEngine (Oversampler& oversampler);

    // For tests, before prepare: solve the clipper the exact (slow) way, the reference the fast
    // path is measured against.
    void useExactCircuit (bool exact) { exactCircuit = exact; }

    // Readies the engine for a host rate and blocks of up to maxBlockSize samples (longer ones are
    // processed in slices of that size). The first call, a new rate or a new kind of circuit tables
    // design everything afresh (the output glides in from the dry signal); otherwise only the
    // buffers are resized. Allocates and may build tables: not for the real-time path.
    void prepare (double sampleRate, int maxBlockSize, const PedalSettings& settings);

    // Clears the oversampler; circuit, gate and glides carry on.
    void reset();

    // Builds the clipper tables of an HQ factor for the prepared rate (from the shared cache; a few
    // ms when no other instance holds them), so that the audio thread can switch to it. Any thread
    // but the audio thread's real-time path; before the first prepare there is nothing to build
    // (prepare builds the factor its settings ask for). Until the tables are there, settings that
    // ask for the factor keep the one in effect.
    void prepareHqFactor (int factor);

    // One block in place: numChannels (1 or 2) channels of numSamples. Non-finite input counts as
    // silence and absurd levels are held to +60 dBFS. No allocation, no lock.
    void process (const PedalSettings& settings, float* const* channels, int numChannels, int numSamples);

    // Host bypass: the input unchanged, delayed by the reported latency while HQ is on.
    void processBypassed (float* const* channels, int numChannels, int numSamples);

    // The latency to report to the host, in whole samples: the oversampler's, rounded, in HQ.
    int getLatencySamples() const;

    bool isHqActive() const noexcept { return hqActive; }

    // The HQ factor of the design in effect while HQ is on (the one HQ starts with otherwise).
    int getHqFactor() const noexcept { return activeFactor; }

    // Sleep in silence: once the input is too quiet to bring the circuit's output above -150 dBFS
    // and the circuit has settled (its states that small too, or at rest), the circuit stops
    // running and gives its settled output; the first sample that could be heard wakes it, within
    // the same block. The dry path, the
    // glides, the gate and the latency go on as ever. On by default; off for comparisons.
    void setSleepInSilence (bool allowed) noexcept { sleepAllowed = allowed; asleep = asleep && allowed; }
    bool isAsleep() const noexcept { return asleep; }

    // The circuit type number applied last (any number: 3 and up keep the circuit) and the name of
    // the circuit in effect; the count goes up every time a type is applied.
    int getCircuitType() const noexcept { return circuitType; }
    const char* getCircuitName() const noexcept { return channels[0].getTypeName(); }
    unsigned getTypeChangeCount() const noexcept { return typeChanges; }

private:
    // Settings into circuit values; an HQ switch redesigns. Every block, and once in prepare.
    void update (const PedalSettings& settings);
    void design (double designRate);
    const ClipTableBank& currentBank() const;
    int usableFactor (int wanted) const;
    void buildHqBank (int index); // under bankLock

    // inputPeak: the largest magnitude in the slice's input.
    void processSlice (const PedalSettings& settings, float* const* io, int numChannels, int start, int numSamples,
                       float inputPeak);
    void runCircuit (float* const* block, int numChannels, int numSamples);
    void updateSleepLevels();
    // The wet signal in the block against the copy of the dry one; or, with settledWet, the
    // circuit's settled output against the dry signal still in the block (asleep).
    void blendDryAndWet (float* const* block, int numChannels, int numSamples, bool settledWet = false);
    void applyNoiseGate (float* const* block, int numChannels, int numSamples);
    void declickSwitch (float* const* block, int numChannels, int numSamples);

    Oversampler& oversampler;
    std::array<float, 4> hqLatencies {}; // the oversampler's per factor, in host samples

    std::array<CircuitChannel, 2> channels;
    std::array<NoiseGate, 2> gates;

    // The clipper records of the host rate and of each HQ factor's rate. Host rate and 2x are built
    // by prepare; the higher ones when a factor is first asked for, and marked ready for the audio
    // thread once built. bankLock keeps prepare and prepareHqFactor apart (never the audio thread).
    ClipTableBank hostRateBank;
    std::array<ClipTableBank, 4> hqBanks;
    std::array<std::atomic<bool>, 4> hqBankReady {};
    std::mutex bankLock;
    bool exactCircuit = false;

    std::array<std::vector<float>, 2> dry; // the input of the slice, for the blends and the gate key
    std::array<DryDelayLine, 2> dryDelayLines;
    Glide powerFade, mixFade;

    float inputGain = 1.0f;
    float outputGain = 1.0f;
    bool gateEnabled = false;

    // Input and circuit states below these levels keep the circuit's output below -150 dBFS.
    float quietInputLevel = 0.0f, quietStateLevel = 0.0f;
    bool sleepAllowed = true;
    bool asleep = false;
    std::array<float, 2> settledOutput {}; // the circuit's output when it fell asleep

    PedalSettings applied;
    bool redesignedSinceUpdate = false;
    bool firstPrepare = true;
    bool hqActive = false;
    int activeFactor = 2;
    int circuitType = 0;              // the number applied last
    int lastAppliedCircuitType = -1;  // none before the first update
    unsigned typeChanges = 0;

    // Takes the step out of the output at an HQ switch.
    bool switchDeclickPending = false;
    int declickLength = 1, declickRemaining = 0;
    std::array<float, 2> declickOffset {}, lastOutput {};

    double hostRate = 44100.0;
    int preparedBlockSize = 0;
};

} // namespace brimlow
