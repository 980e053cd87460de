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
#include <vector>

namespace brimlow
{

// What the pedal is set to, block by block.
struct PedalSettings
{
    float power = 1.0f;                            // footswitch: 0 the dry input, 1 the Mix blend
    float gain = 0.5f, tone = 0.5f, volume = 0.5f; // knobs, 0 ... 1
    float inputGainDb = 0.0f, outputGainDb = 0.0f; // trims; -100 dB or less is silence
    float mix = 1.0f;                              // 0 dry ... 1 wet
    float gate = 0.0f;                             // Noise Gate knob, 0 ... 1 (off up to 0.001)
    int circuitType = 0;                           // 0 "Default", 1 "Hot", 2 "Fat"; others keep the circuit
    bool hq = false;                               // the circuit at twice the host rate

    bool operator== (const PedalSettings& o) const
    {
        return power == o.power && gain == o.gain && tone == o.tone && volume == o.volume
               && inputGainDb == o.inputGainDb && outputGainDb == o.outputGainDb && mix == o.mix && gate == o.gate
               && circuitType == o.circuitType && hq == o.hq;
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

    // One block in place: numChannels (1 or 2) channels of numSamples. Non-finite input counts as
    // silence and absurd levels are held to +60 dBFS. No allocation, no lock.
    void process (const PedalSettings& settings, float* const* channels, int numChannels, int numSamples);

    // Host bypass: the input unchanged, delayed by the reported latency while HQ is on.
    void processBypassed (float* const* channels, int numChannels, int numSamples);

    // The latency to report to the host, in whole samples: the oversampler's, rounded, in HQ.
    int getLatencySamples() const;

    bool isHqActive() const noexcept { return hqActive; }

    // The circuit type number applied last (any number: 3 and up keep the circuit) and the name of
    // the circuit in effect; the count goes up every time a type is applied.
    int getCircuitType() const noexcept { return circuitType; }
    const char* getCircuitName() const noexcept { return channels[0].getTypeName(); }
    unsigned getTypeChangeCount() const noexcept { return typeChanges; }

private:
    // Settings into circuit values; an HQ switch redesigns. Every block, and once in prepare.
    void update (const PedalSettings& settings);
    void design (double designRate);
    const ClipTableBank& bankFor (double designRate) const;

    void processSlice (const PedalSettings& settings, float* const* io, int numChannels, int start, int numSamples);
    void runCircuit (float* const* block, int numChannels, int numSamples);
    void blendDryAndWet (float* const* block, int numChannels, int numSamples);
    void applyNoiseGate (float* const* block, int numChannels, int numSamples);
    void declickSwitch (float* const* block, int numChannels, int numSamples);

    static constexpr int hqFactor = 2;

    Oversampler& oversampler;
    float hqLatency = 0.0f; // the oversampler's, in host samples

    std::array<CircuitChannel, 2> channels;
    std::array<NoiseGate, 2> gates;
    ClipTableBank hostRateBank, doubleRateBank;
    bool exactCircuit = false;

    std::array<std::vector<float>, 2> dry; // the input of the slice, for the blends and the gate key
    std::array<DryDelayLine, 2> dryDelayLines;
    Glide powerFade, mixFade;

    float inputGain = 1.0f;
    float outputGain = 1.0f;
    bool gateEnabled = false;

    PedalSettings applied;
    bool redesignedSinceUpdate = false;
    bool firstPrepare = true;
    bool hqActive = false;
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
