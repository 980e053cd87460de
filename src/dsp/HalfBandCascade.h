#pragma once

// Oversampling by 2, 4, 8 or 16 through a cascade of 2x half-band stages, each a polyphase pair of
// first-order allpass chains (a direct path and a delayed one). The coefficients come from the
// caller; this is only the filtering, with both channels and both paths of a stage side by side in
// one register, and every value worked out with the same operations, in the same order, as the
// textbook sample-by-sample form (one channel, one path, one section after another).

#include "dsp/DspMath.h"
#include "dsp/WideMath.h"

#include <array>
#include <vector>

namespace brimlow
{

// The allpass coefficients of one 2x stage, going up or going down: the direct path's sections,
// then the delayed path's (whose own unit delay the polyphase structure gives).
struct HalfBandPaths
{
    std::vector<float> direct, delayed;
};

struct HalfBandStageDesign
{
    HalfBandPaths up, down;
};

class HalfBandCascade
{
public:
    static constexpr int maxSections = 6; // in one path of one stage

    // One design per stage, the host rate's first; room for blocks of up to maxHostSamples.
    // Allocates: never on the audio thread. Returns false for a design with more sections than
    // maxSections. Clears the filters.
    bool prepare (const std::vector<HalfBandStageDesign>& stages, int maxHostSamples);

    // Clears every filter state and buffer.
    void reset();

    int getFactor() const { return 1 << (int) stages.size(); }

    // numChannels (1 or 2) channels of n host-rate samples up to n * factor samples each; the
    // channels returned belong to the cascade and stay valid until the matching down().
    float* const* up (const float* const* in, int numChannels, int n);

    // The channels up() returned, down into n host-rate samples of out.
    void down (float* const* out, int numChannels, int n);

    // One direction of a stage: each section's coefficient for the four lanes (channel 0 and 1 of
    // the direct path, then of the delayed path), which lanes have the section, and its states.
    struct Chain
    {
        std::array<Float4, maxSections> alpha {}, state {};
        std::array<Int4, maxSections> present {};
        int sections = 0;
    };

private:

    struct Stage
    {
        Chain up, down;
        Float4 delay {}; // the delayed path's last output going down, channels in lanes 0 and 1
        std::array<std::vector<float>, 2> buffer; // this stage's output going up, its input going down
    };

    std::vector<Stage> stages;
    std::array<float*, 2> upChannels {};
};

} // namespace brimlow
