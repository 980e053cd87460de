#include "dsp/CircuitChannel.h"

#include <type_traits>

namespace velmora
{

void CircuitChannel::design (double designRate, const ClipTableBank& bank, int currentCircuitType)
{
    designWith (designRate, &bank, currentCircuitType);
}

void CircuitChannel::design (double designRate, int currentCircuitType)
{
    designWith (designRate, nullptr, currentCircuitType);
}

void CircuitChannel::applyCircuitType (int newType, const ClipTableBank& bank)
{
    applyWith (newType, &bank);
}

void CircuitChannel::applyCircuitType (int newType)
{
    applyWith (newType, nullptr);
}

void CircuitChannel::designWith (double designRate, const ClipTableBank* bank, int currentCircuitType)
{
    // Every section takes the new rate; states carry over.
    fs = designRate;
    for (OnePoleSection* section : { &inputHighpass, &gainLowpass1, &gainLowpass2, &interstageHighpass, &outputLowpass,
                                     &toneLowpass, &inputStage.outputLowpass, &clipStage.outputLowpass,
                                     &asymmetric.dcBlock })
        section->rate = designRate;
    asymmetric.fs = designRate;

    // Design defaults. The clip mode and the tone switch stay as they were.
    components = kDefaultComponents;
    const double opAmpBandwidth = std::min (maxFilterFrequency (fs), 19000.0);
    for (OpAmpStage* stage : { &inputStage, &clipStage })
    {
        stage->positiveLimit = kDesignLimitPositive;
        stage->negativeLimit = kDesignLimitNegative;
        stage->outputLowpass.setCutoff (opAmpBandwidth);
    }
    clipStage.gain = -components.Rfb / (components.Rc1 + components.Rc2);

    const double f = capacitorCoefficient (fs);
    solver.setCapacitorCoefficient (f);
    asymmetric.positive.setCapacitorCoefficient (f);
    asymmetric.negative.setCapacitorCoefficient (f);

    if (canLoadFrom (bank))
    {
        loadRecords (bank->designDefaults());
    }
    else
    {
        const DiodeModel& d = kDiodeSetA;
        const double z = equivalentSeriesSaturationCurrent (d.Is, d.n, d.Vt, kEquivalentCurrentStepLimit);
        OwnTables& own = freshTables();
        for (auto [record, storage] : { std::pair { &solver, &own.solver }, std::pair { &asymmetric.positive, &own.positive },
                                        std::pair { &asymmetric.negative, &own.negative } })
        {
            record->setDiode (z, d.n, d.Vt, 2.0 * d.R);
            record->buildClipTable (*storage);
        }
        asymmetric.buildAsymmetricTable (own.asymmetric);
    }
    asymmetric.dcBlock.setCutoff (std::min (maxFilterFrequency (fs), 5.0));

    volume.design (fs);

    computeFilterCoefficients();
    applyWith (currentCircuitType, bank);

    armFadeIn();
}

void CircuitChannel::applyWith (int newType, const ClipTableBank* bank)
{
    if (newType < 0 || newType >= kNumCircuitTypes)
    {
        type = newType;
        return;
    }

    const CircuitType& t = kCircuitTypes[newType];
    typeName = t.name;
    components = t.components;
    clipMode = t.clipMode;
    toneParallelSwitch = t.toneParallelSwitch;

    for (OpAmpStage* stage : { &inputStage, &clipStage })
    {
        const double rate = stage->outputLowpass.rate;
        stage->outputLowpass.setCutoff (std::min (maxFilterFrequency (rate), 19000.0));
        stage->positiveLimit = kTypeLimitPositive;
        stage->negativeLimit = kTypeLimitNegative;
    }
    clipStage.gain = kClipStageGainOnLoad;

    if (canLoadFrom (bank))
    {
        loadRecords (bank->forType (newType));
    }
    else
    {
        const DiodeModel& d = t.diodes;
        const double z = equivalentSeriesSaturationCurrent (d.Is, d.n, d.Vt, kEquivalentCurrentStepLimit);
        OwnTables& own = freshTables();
        if (t.singleDiodePositive)
        {
            solver.setDiode (d.Is, d.n, d.Vt, d.R);
            solver.buildClipTable (own.solver);
            asymmetric.positive.setDiode (d.Is, d.n, d.Vt, d.R);
            asymmetric.positive.buildClipTable (own.positive);
        }
        else
        {
            solver.setDiode (z, d.n, d.Vt, 2.0 * d.R);
            solver.buildClipTable (own.solver);
            asymmetric.positive.setDiode (z, d.n, d.Vt, 2.0 * d.R);
            asymmetric.positive.buildClipTable (own.positive);
        }
        asymmetric.negative.setDiode (z, d.n, d.Vt, 2.0 * d.R);
        asymmetric.negative.buildClipTable (own.negative);
        asymmetric.buildAsymmetricTable (own.asymmetric);
    }

    computeFilterCoefficients();
    type = newType;
}

void CircuitChannel::loadRecords (const ClipperRecords& records)
{
    solver = *records.solver;
    asymmetric.positive = *records.positive;
    asymmetric.negative = *records.negative;
    asymmetric.table = records.asymmetric;
}

CircuitChannel::OwnTables& CircuitChannel::freshTables()
{
    auto fresh = std::make_shared<OwnTables>();
    own = fresh;
    return *fresh;
}

void CircuitChannel::computeFilterCoefficients()
{
    const FixedCutoffs fc = fixedCutoffs (components);
    inputHighpass.setCutoff (static_cast<float> (fc.inputHighpass));
    gainLowpass2.setCutoff (static_cast<float> (fc.gainLowpass2));
    gainLowpass1.setCutoff (static_cast<float> (fc.gainLowpass1));
    interstageHighpass.setCutoff (static_cast<float> (fc.interstageHighpass));
    outputLowpass.setCutoff (static_cast<float> (fc.outputLowpass));
}

void CircuitChannel::setKnobs (float gain, float tone, float volumeKnob)
{
    inputStage.gain = inputStageGain (components, gain);
    clipStage.gain = clipStageGain (components, gain);

    toneCutoffHz = toneCutoff (components, toneParallelSwitch, tone);
    toneLowpass.setCutoff (static_cast<float> (toneCutoffHz));

    const float target = audioTaper (volumeKnob);
    if (target != volume.target)
        volume.target = target;
}

void CircuitChannel::armFadeIn()
{
    // At least one sample, so that the ramp's last step stays finite at absurdly low rates.
    fadeLength = std::max (1, roundToInt (millisecondsToSamples (10.0, fs)));
    fadeInvLength = 1.0f / static_cast<float> (fadeLength);
    fadeCounter = 0;
    fadeActive = true;
}

// The per-sample chain runs on a Lane: a copy of the filter states and of everything the chain
// reads, for one channel (V = float) or for a stereo pair side by side (V = Float2, each value in
// one lane of a register), taken at the start of a block and written back at its end. The copy lives
// in locals, so the compiler keeps it in registers (the sample buffers are floats too: without the
// copy every store to them would make it reload the channel from memory). The arithmetic is the
// channel's own, step for step and lane by lane; (g + 1) of every section is formed once per block
// instead of once per sample.
// Calls fn with each lane number 0 ... width - 1 as a compile-time constant, so that the values of
// each lane stay apart in registers instead of in an array indexed at run time.
template <int width, class Fn>
VELMORA_ALWAYS_INLINE void forEachLane (Fn&& fn)
{
    static_assert (width == 1 || width == 2);
    fn (std::integral_constant<int, 0> {});
    if constexpr (width == 2)
        fn (std::integral_constant<int, 1> {});
}

template <class V>
struct CircuitChannel::Lane
{
    using D = decltype (toDouble (V {}));
    static constexpr int width = sizeof (V) / sizeof (float);

    struct Pole
    {
        V s {}, g {}, g1 {};

        V lowpass (V x) { return onePoleLowpass (s, g, g1, x); }

        V highpass (V x) { return x - lowpass (x); }
    };

    struct Stage
    {
        D gain {};
        V above {}, positive {}, below {}, negative {}; // the swing, see FloatSwing
        Pole outputLowpass;

        // Gain and hard limit at the output swing: what goes into the bandwidth low-pass.
        V drive (V x) const { return limitToFloatSwing (toFloat (toDouble (x) * gain), above, positive, below, negative); }

        V process (V x) { return outputLowpass.lowpass (drive (x)); }
    };

    // Each of the lane's sections with the channel's own.
    template <class Channel, class Fn>
    void forEachPole (Channel& c, Fn fn)
    {
        fn (inputHighpass, c.inputHighpass);
        fn (gainLowpass1, c.gainLowpass1);
        fn (gainLowpass2, c.gainLowpass2);
        fn (interstageHighpass, c.interstageHighpass);
        fn (outputLowpass, c.outputLowpass);
        fn (toneLowpass, c.toneLowpass);
        fn (inputStage.outputLowpass, c.inputStage.outputLowpass);
        fn (clipStage.outputLowpass, c.clipStage.outputLowpass);
        fn (dcBlock, c.asymmetric.dcBlock);
    }

    // channels[0 ... width - 1] side by side.
    explicit Lane (CircuitChannel* const* channels)
    {
        for (int l = 0; l < width; ++l)
        {
            const CircuitChannel& c = *channels[l];
            forEachPole (c, [l] (Pole& p, const OnePoleSection& section)
            {
                setLane (p.s, l, section.s);
                setLane (p.g, l, section.g);
                p.g1 = p.g + 1.0f;
            });
            for (auto [stage, source] : { std::pair { &inputStage, &c.inputStage }, std::pair { &clipStage, &c.clipStage } })
            {
                setLane (stage->gain, l, source->gain);
                const FloatSwing swing = floatSwing (source->positiveLimit, source->negativeLimit);
                setLane (stage->above, l, swing.above);
                setLane (stage->positive, l, swing.positive);
                setLane (stage->below, l, swing.below);
                setLane (stage->negative, l, swing.negative);
            }
            solver[l] = c.solver.lane();
            asymmetricTable[l] = c.asymmetric.table;
            setLane (volume, l, c.volume.current);
            setLane (volumeTarget, l, c.volume.target);
            setLane (volumeA, l, c.volume.a);
            setLane (volumeOneMinusA, l, c.volume.oneMinusA);
            fadeActive[l] = c.fadeActive;
            fadeCounter[l] = c.fadeCounter;
            fadeLength[l] = c.fadeLength;
            fadeInvLength[l] = c.fadeInvLength;
        }
    }

    // Writes back what the chain advances.
    void store (CircuitChannel* const* channels)
    {
        for (int l = 0; l < width; ++l)
        {
            CircuitChannel& c = *channels[l];
            forEachPole (c, [l] (Pole& p, OnePoleSection& section) { section.s = laneOf (p.s, l); });
            c.solver.setState (solver[l]);
            c.volume.current = laneOf (volume, l);
            c.fadeActive = fadeActive[l];
            c.fadeCounter = fadeCounter[l];
        }
    }

    // The stages of the chain, in its order (see run()). Input buffer and gain network: the input
    // minus its doubly low-passed copy.
    VELMORA_ALWAYS_INLINE V gainNetwork (V input, float inputGain)
    {
        const V x = input * inputGain;
        const V a = inputHighpass.highpass (x);
        const V l1 = gainLowpass1.lowpass (a);
        return gainNetworkOutput (a, gainLowpass2.lowpass (l1));
    }

    static V gainNetworkOutput (V a, V l2) { return toFloat (toDouble (a) - toDouble (l2)); }

    // The input stage and the interstage coupling: returns the interstage signal h.
    VELMORA_ALWAYS_INLINE V interstage (V d) { return interstageHighpass.highpass (inputStage.process (d)); }

    // The clip stage: returns the clipper input.
    VELMORA_ALWAYS_INLINE V clipStageOutput (V h) { return -clipStage.process (h); }

    // The solver, or "Hot": the asymmetric table and its DC blocker.
    template <bool asymmetric>
    VELMORA_ALWAYS_INLINE V clip (V c)
    {
        V y {};
        forEachLane<width> ([&] (auto l) VELMORA_INLINE_LAMBDA
        {
            setLane (y, l, asymmetric ? lookupClipTable (*asymmetricTable[l], laneOf (c, l)) : solver[l].solve (laneOf (c, l)));
        });
        return asymmetric ? dcBlock.highpass (y) : y;
    }

    // Clean blend, output and tone filters, volume, fade-in, output trim.
    VELMORA_ALWAYS_INLINE V outputStages (V y, V h, float outputGain)
    {
        return volumeAndFade (toneLowpass.lowpass (outputLowpass.lowpass (cleanBlend (y, h))), outputGain);
    }

    static V cleanBlend (V y, V h) { return toFloat (toDouble (y) + static_cast<double> (0.63f) * toDouble (h)); }

    VELMORA_ALWAYS_INLINE V volumeAndFade (V z, float outputGain)
    {
        const V v = glideStep (volume, volumeTarget, volumeA, volumeOneMinusA);

        V r = V {} + 1.0f;
        forEachLane<width> ([&] (auto l) VELMORA_INLINE_LAMBDA
        {
            if (fadeActive[l])
            {
                ++fadeCounter[l];
                if (fadeCounter[l] < fadeLength[l])
                {
                    setLane (r, l, static_cast<float> (fadeCounter[l]) / static_cast<float> (fadeLength[l]));
                }
                else
                {
                    fadeActive[l] = false;
                    setLane (r, l, static_cast<float> (fadeCounter[l]) * fadeInvLength[l]);
                }
            }
        });

        return (z * v * r) * outputGain;
    }

    Pole inputHighpass, gainLowpass1, gainLowpass2, interstageHighpass, outputLowpass, toneLowpass;
    Stage inputStage, clipStage;
    Pole dcBlock;
    DiodeClipperSolver::Lane solver[width];
    const ClipTable* asymmetricTable[width];
    V volume {}, volumeTarget {}, volumeA {}, volumeOneMinusA {};
    bool fadeActive[width];
    int fadeCounter[width], fadeLength[width];
    float fadeInvLength[width];
};

float CircuitChannel::processSample (float input, float inputGain, float outputGain)
{
    float y = input;
    process (&y, 1, inputGain, outputGain);
    return y;
}

// The chain is feed-forward: the drive stages never see what the clipper or the output stages do,
// and the clipper only sees its own input. Each section's state is a chain of dependent steps from
// one sample to the next; run one after the other for a sample, the stages would also wait on each
// other, and a sample would take about as long as its whole path through the pedal. So the stages
// run as a pipeline, skewed by a sample: in one step the gain network takes sample i, the input
// stage sample i - 1, the clip stage i - 2, the clipper i - 3 and the output stages i - 4. The five
// works of a step do not depend on each other, so they run side by side, and a step takes about as
// long as the longest state chain (the solve). Each stage still meets the same inputs in the same
// order as sample by sample: the results are the same to the bit. The values passed between the
// stages live in registers; the pipeline fills and drains within each block.
template <class V, bool asymmetric>
void CircuitChannel::run (Lane<V>& lane, float* const* samples, int numSamples, float inputGain, float outputGain)
{
    constexpr int width = Lane<V>::width;
    constexpr int depth = 4; // steps from a sample's gain network to its output stages

    // What each stage hands on: the drive signal, the interstage signal h (which the output stages
    // blend back in, so it travels along), the clipper input and the clipped signal.
    V drive {}, interstage2 {}, interstage3 {}, interstage4 {}, clipperInput {}, clipped {};

    // Step i; while the pipeline fills or drains, only the stages that have a sample work.
    auto step = [&] (int i, auto filling) VELMORA_INLINE_LAMBDA
    {
        auto busy = [&] (int stage) { return ! decltype (filling)::value || (i >= stage && i - stage < numSamples); };

        // Each stage takes its input before the stage ahead of it overwrites it.
        if (busy (depth))
        {
            const V out = lane.outputStages (clipped, interstage4, outputGain);
            forEachLane<width> ([&] (auto l) VELMORA_INLINE_LAMBDA { samples[l][i - depth] = laneOf (out, l); });
        }
        interstage4 = interstage3;
        if (busy (3))
            clipped = lane.template clip<asymmetric> (clipperInput);
        interstage3 = interstage2;
        if (busy (2))
            clipperInput = lane.clipStageOutput (interstage2);
        if (busy (1))
            interstage2 = lane.interstage (drive);
        if (busy (0))
        {
            V x {};
            forEachLane<width> ([&] (auto l) VELMORA_INLINE_LAMBDA { setLane (x, l, samples[l][i]); });
            drive = lane.gainNetwork (x, inputGain);
        }
    };

    int i = 0;
    for (; i < depth; ++i)
        step (i, std::true_type {});
    for (; i < numSamples; ++i)
        step (i, std::false_type {});
    for (; i < numSamples + depth; ++i)
        step (i, std::true_type {});
}

// A single channel goes further. Its eight one-pole sections all do the same arithmetic, so they run
// four to a register: in one step, section k of the chain (the input high-pass, the gain network's
// two low-passes, the input stage's low-pass, the interstage high-pass, the clip stage's low-pass,
// the output and the tone filter) takes sample t - offset[k]. Two divisions replace eight, and the
// states stay in two registers. Between the register steps, the rest of the chain (differences,
// the op-amp gains and swings, the clipper, the clean blend, volume and fade-in) runs one value at a
// time on what the sections just gave. A register step waits for all four of its inputs, so a long
// stretch of that work between two sections (the gain network's difference and the input stage's
// gain and swing; the interstage difference and the clip stage's gain and swing; the clipper and the
// blend) gets two or three steps to finish before the next section needs its result, instead of one:
// then no step waits on the one before it for longer than a section's own state takes (or the
// clipper's, which runs once per step). Each section and each of those works still meets the same
// inputs in the same order as sample by sample, with the same arithmetic: the results are the same
// to the bit. While the pipeline fills and drains, the sections with no sample of the block keep
// their states.
template <bool asymmetric>
void CircuitChannel::runSingle (Lane<float>& channelLane, float* data, int numSamples, float inputGain, float outputGain)
{
    using L = Lane<float>;
    // A copy of its own: the stores into data cannot touch it, so it can stay in registers.
    L lane = channelLane;
    constexpr int sections = 4 * 2;
    constexpr int offset[sections] = { 0, 1, 2, 4, 5, 7, 10, 11 };
    constexpr int clipper = offset[5]; // the clipper solves the clip stage's output in the same step
    constexpr int depth = offset[sections - 1];
    L::Pole* const chain[sections] = { &lane.inputHighpass, &lane.gainLowpass1, &lane.gainLowpass2,
                                       &lane.inputStage.outputLowpass, &lane.interstageHighpass,
                                       &lane.clipStage.outputLowpass, &lane.outputLowpass, &lane.toneLowpass };
    Float4 s[2], g[2], g1[2];
    const Int4 offsets[2] = { Int4 { offset[0], offset[1], offset[2], offset[3] }, Int4 { offset[4], offset[5], offset[6], offset[7] } };
    for (int k = 0; k < sections; ++k)
    {
        s[k / 4][k % 4] = chain[k]->s;
        g[k / 4][k % 4] = chain[k]->g;
        g1[k / 4][k % 4] = chain[k]->g1;
    }

    // The sections' inputs for the next step, and the values that wait for a later one, each named by
    // how many steps ago it was worked out: the gain network's high-passed input a, the drive into
    // the input stage e and into the clip stage e2, the interstage signal h and the clean blend z.
    Float4 in[2] {};
    float a1 = 0.0f, a2 = 0.0f, e1 = 0.0f, e21 = 0.0f, h1 = 0.0f, h2 = 0.0f, z1 = 0.0f, z2 = 0.0f;

    auto step = [&] (int t, auto filling) VELMORA_INLINE_LAMBDA
    {
        constexpr bool checked = decltype (filling)::value;
        auto has = [&] (int k) { return ! checked || (t >= k && t - k < numSamples); };

        in[0][0] = has (0) ? data[t] * inputGain : 0.0f;
        Float4 y[2];
        for (int v = 0; v < 2; ++v)
        {
            y[v] = (g[v] * in[v] + s[v]) / g1[v];
            const Float4 next = 2.0f * y[v] - s[v];
            if constexpr (checked)
            {
                const Int4 busy = (t - offsets[v] >= 0) & (t - offsets[v] < numSamples);
                s[v] = (Float4) (((Int4) next & busy) | ((Int4) s[v] & ~busy));
            }
            else
            {
                s[v] = next;
            }
        }

        const float a = in[0][0] - y[0][0];                                      // sample t
        const float e = lane.inputStage.drive (L::gainNetworkOutput (a2, y[0][2])); // t - 2
        const float h = in[1][0] - y[1][0];                                      // t - 5
        const float e2 = lane.clipStage.drive (h);                               // t - 5
        float z = 0.0f;
        if (has (clipper))
            z = L::cleanBlend (lane.template clip<asymmetric> (-y[1][1]), h2);    // t - 7
        if (has (depth))
            data[t - depth] = lane.volumeAndFade (y[1][3], outputGain);          // t - 11

        in[0] = Float4 { 0.0f, a, y[0][1], e1 };
        in[1] = Float4 { y[0][3], e21, z2, y[1][2] };
        a2 = a1;
        a1 = a;
        e1 = e;
        e21 = e2;
        h2 = h1;
        h1 = h;
        z2 = z1;
        z1 = z;
    };

    int t = 0;
    for (; t < depth; ++t)
        step (t, std::true_type {});
    for (; t < numSamples; ++t)
        step (t, std::false_type {});
    for (; t < numSamples + depth; ++t)
        step (t, std::true_type {});

    for (int k = 0; k < sections; ++k)
        chain[k]->s = s[k / 4][k % 4];
    channelLane = lane;
}

void CircuitChannel::process (float* samples, int numSamples, float inputGain, float outputGain)
{
    CircuitChannel* const channels[] = { this };
    Lane<float> lane (channels);
    if (clipMode >= kClipModeAsymmetric)
        runSingle<true> (lane, samples, numSamples, inputGain, outputGain);
    else
        runSingle<false> (lane, samples, numSamples, inputGain, outputGain);
    lane.store (channels);
}

void CircuitChannel::processStereo (CircuitChannel& left, CircuitChannel& right, float* leftSamples, float* rightSamples,
                                    int numSamples, float inputGain, float outputGain)
{
    const bool asymmetric = left.clipMode >= kClipModeAsymmetric;
    if (asymmetric != (right.clipMode >= kClipModeAsymmetric))
    {
        left.process (leftSamples, numSamples, inputGain, outputGain);
        right.process (rightSamples, numSamples, inputGain, outputGain);
        return;
    }

    CircuitChannel* const channels[] = { &left, &right };
    Lane<Float2> lane (channels);
    float* const buffers[] = { leftSamples, rightSamples };
    if (asymmetric)
        run<Float2, true> (lane, buffers, numSamples, inputGain, outputGain);
    else
        run<Float2, false> (lane, buffers, numSamples, inputGain, outputGain);
    lane.store (channels);
}

} // namespace velmora
