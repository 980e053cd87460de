/*
 * Doubles a block's sample rate once per stage and brings it back down, with both channels and
 * both allpass paths carried in the lanes of one Float4. prepare() turns coefficient lists into
 * lane-wise chains and sizes the buffers. up() runs the stages forwards, each writing its own
 * buffer for the next to read, and hands out the last buffer for the caller to change in place.
 * down() takes no input argument: it reads that same buffer and walks the stages backwards, so it
 * has to follow up() with the same channel count and n.
 */
#include "dsp/HalfBandCascade.h"

#include <algorithm>
#include <type_traits>

namespace brimlow
{
namespace
{
// One first-order allpass section after another, each lane through the sections it has:
// y = alpha x + s, then s = x - alpha y.
template <int sections>
BRIMLOW_ALWAYS_INLINE Float4 allpassChains (Float4 x, const Float4* alpha, Float4* state, const Int4* present)
{
    for (int k = 0; k < sections; ++k)
    {
        const Float4 y = alpha[k] * x + state[k];
        state[k] = x - alpha[k] * y;
        // A lane without this section must keep x as it is: with its alpha of 0 the section would
        // still give y = state, the previous x, and so delay the lane by one sample.
        x = pick (present[k], y, x);
    }
    return x;
}

// States too small to matter are set to 0 after every block, so that a fading signal never leaves
// them denormal (a NaN goes to 0 too).
template <int sections>
void snapToZero (Float4* state)
{
    for (int k = 0; k < sections; ++k)
    {
        // A true comparison sets all bits of its lane, so the AND below keeps the value or clears
        // it; a NaN fails both comparisons.
        const Int4 keep = (state[k] < -1.0e-8f) | (state[k] > 1.0e-8f);
        state[k] = (Float4) ((Int4) state[k] & keep);
    }
}

// Each input sample gives two output samples: the direct path's, then the delayed path's.
template <int sections, bool stereo>
void upStage (HalfBandCascade::Chain& chain, const float* in0, const float* in1, float* out0, float* out1, int n)
{
    Float4 alpha[sections], state[sections];
    Int4 present[sections];
    std::copy_n (chain.alpha.begin(), sections, alpha);
    std::copy_n (chain.state.begin(), sections, state);
    std::copy_n (chain.present.begin(), sections, present);

    for (int i = 0; i < n; ++i)
    {
        // In mono in1 is null and is not read; the left sample fills the spare lanes.
        const float l = in0[i], r = stereo ? in1[i] : l;
        const Float4 y = allpassChains<sections> (Float4 { l, r, l, r }, alpha, state, present);
        // Lane 2 is the delayed path's answer to the same input sample; placing it one output
        // sample later is that path's unit delay. Input 3 lands in outputs 6 and 7.
        out0[2 * i] = y[0];
        out0[2 * i + 1] = y[2];
        if constexpr (stereo)
        {
            out1[2 * i] = y[1];
            out1[2 * i + 1] = y[3];
        }
    }

    snapToZero<sections> (state);
    // Of the local copies only the states have changed; the next block carries on from them.
    std::copy_n (state, sections, chain.state.begin());
}

// Each pair of input samples gives one output: half the sum of the direct path's output and the
// delayed path's output of the pair before.
template <int sections, bool stereo>
void downStage (HalfBandCascade::Chain& chain, Float4& delay, const float* in0, const float* in1, float* out0,
                float* out1, int n)
{
    Float4 alpha[sections], state[sections];
    Int4 present[sections];
    std::copy_n (chain.alpha.begin(), sections, alpha);
    std::copy_n (chain.state.begin(), sections, state);
    std::copy_n (chain.present.begin(), sections, present);
    Float4 d = delay;

    for (int i = 0; i < n; ++i)
    {
        const float l0 = in0[2 * i], l1 = in0[2 * i + 1];
        const float r0 = stereo ? in1[2 * i] : l0, r1 = stereo ? in1[2 * i + 1] : l1;
        const Float4 y = allpassChains<sections> (Float4 { l0, r0, l1, r1 }, alpha, state, present);
        // Only lanes 0 and 1 count here: y has this pair's direct outputs there, d the delayed
        // outputs of the pair before.
        const Float4 out = (d + y) * 0.5f;
        out0[i] = out[0];
        if constexpr (stereo)
            out1[i] = out[1];
        // Moves the delayed path's lanes to 0 and 1 for the next pair. It has to come after the
        // sum, or the unit delay would be lost.
        d = __builtin_shufflevector (y, y, 2, 3, 2, 3);
    }

    delay = d;
    snapToZero<sections> (state);
    std::copy_n (state, sections, chain.state.begin());
}

// Calls fn with the chain's section count as a compile-time constant.
template <class Fn>
void withSections (int sections, Fn&& fn)
{
    switch (sections)
    {
        case 1: fn (std::integral_constant<int, 1> {}); break;
        case 2: fn (std::integral_constant<int, 2> {}); break;
        case 3: fn (std::integral_constant<int, 3> {}); break;
        case 4: fn (std::integral_constant<int, 4> {}); break;
        case 5: fn (std::integral_constant<int, 5> {}); break;
        case 6: fn (std::integral_constant<int, 6> {}); break;
        default: break;
    }
    static_assert (HalfBandCascade::maxSections == 6);
}

// Lays one design out over the lanes, as many sections deep as its longer path. With 3 direct and
// 2 delayed coefficients, the last section gets alpha { a, a, 0, 0 } and present { -1, -1, 0, 0 }.
// Fails, leaving the chain untouched, if both paths are empty or one is too long.
bool load (HalfBandCascade::Chain& chain, const HalfBandPaths& paths)
{
    const int sections = (int) std::max (paths.direct.size(), paths.delayed.size());
    if (sections < 1 || sections > HalfBandCascade::maxSections)
        return false;

    chain = {};
    chain.sections = sections;
    for (size_t k = 0; k < (size_t) sections; ++k)
    {
        const bool direct = k < paths.direct.size(), delayed = k < paths.delayed.size();
        const float a = direct ? paths.direct[k] : 0.0f, b = delayed ? paths.delayed[k] : 0.0f;
        chain.alpha[k] = Float4 { a, a, b, b };
        // Negating true gives -1, all bits set, the same mask a vector comparison makes.
        chain.present[k] = Int4 { -direct, -direct, -delayed, -delayed };
    }
    return true;
}
} // namespace

bool HalfBandCascade::prepare (const std::vector<HalfBandStageDesign>& designs, int maxHostSamples)
{
    stages.clear();
    stages.resize (designs.size());
    for (size_t s = 0; s < designs.size(); ++s)
    {
        if (! load (stages[s].up, designs[s].up) || ! load (stages[s].down, designs[s].down))
        {
            // One unusable design drops every stage; up() needs a last stage, so it must not be
            // called after this.
            stages.clear();
            return false;
        }
        // Stage s puts out 2^(s + 1) times the host's samples: for 512, stage 0 needs 1024 and
        // stage 1 needs 2048.
        for (auto& channel : stages[s].buffer)
            channel.assign ((size_t) std::max (1, maxHostSamples) << (s + 1), 0.0f);
    }
    return true;
}

void HalfBandCascade::reset()
{
    for (auto& stage : stages)
    {
        stage.up.state = {};
        stage.down.state = {};
        stage.delay = {};
        for (auto& channel : stage.buffer)
            std::fill (channel.begin(), channel.end(), 0.0f);
    }
}

float* const* HalfBandCascade::up (const float* const* in, int numChannels, int n)
{
    const bool stereo = numChannels > 1;
    const float* source[2] = { in[0], stereo ? in[1] : nullptr };
    for (auto& stage : stages)
    {
        float* target[2] = { stage.buffer[0].data(), stage.buffer[1].data() };
        withSections (stage.up.sections, [&] (auto sections)
        {
            if (stereo)
                upStage<decltype (sections)::value, true> (stage.up, source[0], source[1], target[0], target[1], n);
            else
                upStage<decltype (sections)::value, false> (stage.up, source[0], nullptr, target[0], nullptr, n);
        });
        source[0] = target[0];
        source[1] = target[1];
        n *= 2;
    }

    // Kept in a member because the caller gets a pointer to this array, which must outlive the
    // call.
    upChannels = { stages.back().buffer[0].data(), stereo ? stages.back().buffer[1].data() : nullptr };
    return upChannels.data();
}

void HalfBandCascade::down (float* const* out, int numChannels, int n)
{
    const bool stereo = numChannels > 1;
    for (size_t s = stages.size(); s-- > 0;)
    {
        auto& stage = stages[s];
        // With three stages and n = 64, the passes put out 256, 128 and 64 samples.
        const int outSamples = n << s;
        // The earlier stage's buffer still holds what up() left there; that is no longer needed
        // and has exactly the room for this output.
        float* target[2] = { s > 0 ? stages[s - 1].buffer[0].data() : out[0],
                             s > 0 ? stages[s - 1].buffer[1].data() : (stereo ? out[1] : nullptr) };
        withSections (stage.down.sections, [&] (auto sections)
        {
            if (stereo)
                downStage<decltype (sections)::value, true> (stage.down, stage.delay, stage.buffer[0].data(), stage.buffer[1].data(),
                                           target[0], target[1], outSamples);
            else
                downStage<decltype (sections)::value, false> (stage.down, stage.delay, stage.buffer[0].data(), nullptr, target[0],
                                            nullptr, outSamples);
        });
    }
}

} // namespace brimlow
