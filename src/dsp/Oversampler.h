#pragma once

// How the engine runs its circuit at a multiple of the host rate: a block goes up, the circuit runs
// on what comes back, and the result goes down again into the host's block. The filters that do it
// come from the host side (the plug-in lends the framework's), so this layer stays plain C++.

namespace brimlow
{
// The factors an oversampler serves: the circuit at 2, 4, 8 or 16 times the host rate.
inline constexpr int oversamplingFactors[] = { 2, 4, 8, 16 };
inline constexpr int maxOversamplingFactor = 16;

// The factor's place in oversamplingFactors, or -1 for any other number.
constexpr int oversamplingFactorIndex (int factor)
{
    for (int i = 0; i < 4; ++i)
        if (oversamplingFactors[i] == factor)
            return i;
    return -1;
}

class Oversampler
{
public:
    virtual ~Oversampler() = default;

    // Room for blocks of up to maxHostSamples; allocates, so never on the audio thread's real-time
    // path. Clears the filters.
    virtual void prepare (int maxHostSamples) = 0;

    // Clears the filters of one factor.
    virtual void reset (int factor) = 0;

    // The delay that going up and down again adds, in host-rate samples (fractional).
    virtual float latency (int factor) const = 0;

    // numChannels channels of n host-rate samples, up to n * factor samples each. The channels it
    // returns belong to the oversampler and stay valid until the matching down().
    virtual float* const* up (int factor, const float* const* in, int numChannels, int n) = 0;

    // The channels up() returned, down into n host-rate samples of out.
    virtual void down (int factor, float* const* out, int numChannels, int n) = 0;
};
} // namespace brimlow
