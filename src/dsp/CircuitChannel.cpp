#include "dsp/CircuitChannel.h"

#include "dsp/Avx2Build.h"

#include <type_traits>

namespace brimlow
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
    components = defaultComponents;
    const double opAmpBandwidth = std::min (maxFilterFrequency (fs), 19000.0);
    for (OpAmpStage* stage : { &inputStage, &clipStage })
    {
        stage->setLimits (designLimitPositive, designLimitNegative);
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
        const DiodeModel& d = diodeSetA;
        const double z = equivalentSeriesSaturationCurrent (d.Is, d.n, d.Vt, equivalentCurrentStepLimit);
        OwnTables& fresh = freshTables();
        for (auto [record, storage] : { std::pair { &solver, &fresh.solver }, std::pair { &asymmetric.positive, &fresh.positive },
                                        std::pair { &asymmetric.negative, &fresh.negative } })
        {
            record->setDiode (z, d.n, d.Vt, 2.0 * d.R);
            record->buildClipTable (*storage);
        }
        asymmetric.buildAsymmetricTable (fresh.asymmetric);
    }
    asymmetric.dcBlock.setCutoff (std::min (maxFilterFrequency (fs), 5.0));

    volume.design (fs);

    computeFilterCoefficients();
    applyWith (currentCircuitType, bank);

    armFadeIn();
}

void CircuitChannel::applyWith (int newType, const ClipTableBank* bank)
{
    if (newType < 0 || newType >= circuitTypeCount)
    {
        type = newType;
        return;
    }

    const CircuitType& t = circuitTypeTable[newType];
    typeName = t.name;
    components = t.components;
    clipMode = t.clipMode;
    toneParallelSwitch = t.toneParallelSwitch;

    for (OpAmpStage* stage : { &inputStage, &clipStage })
    {
        const double rate = stage->outputLowpass.rate;
        stage->outputLowpass.setCutoff (std::min (maxFilterFrequency (rate), 19000.0));
        stage->setLimits (typeLimitPositive, typeLimitNegative);
    }
    clipStage.gain = clipStageGainOnLoad;

    if (canLoadFrom (bank))
    {
        loadRecords (bank->forType (newType));
    }
    else
    {
        const DiodeModel& d = t.diodes;
        const double z = equivalentSeriesSaturationCurrent (d.Is, d.n, d.Vt, equivalentCurrentStepLimit);
        OwnTables& fresh = freshTables();
        if (t.singleDiodePositive)
        {
            solver.setDiode (d.Is, d.n, d.Vt, d.R);
            solver.buildClipTable (fresh.solver);
            asymmetric.positive.setDiode (d.Is, d.n, d.Vt, d.R);
            asymmetric.positive.buildClipTable (fresh.positive);
        }
        else
        {
            solver.setDiode (z, d.n, d.Vt, 2.0 * d.R);
            solver.buildClipTable (fresh.solver);
            asymmetric.positive.setDiode (z, d.n, d.Vt, 2.0 * d.R);
            asymmetric.positive.buildClipTable (fresh.positive);
        }
        asymmetric.negative.setDiode (z, d.n, d.Vt, 2.0 * d.R);
        asymmetric.negative.buildClipTable (fresh.negative);
        asymmetric.buildAsymmetricTable (fresh.asymmetric);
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

bool CircuitChannel::isQuiet (float level) const
{
    for (const OnePoleSection* section : { &inputHighpass, &gainLowpass1, &gainLowpass2, &interstageHighpass, &outputLowpass,
                                           &toneLowpass, &inputStage.outputLowpass, &clipStage.outputLowpass })
        if (! (std::abs (section->s) <= level))
            return false;

    // The solver's capacitor counts while the solver clips. A table-played clipper gives a small
    // offset for an input of 0 (read from one side or the other), which its DC blocker follows and
    // takes out: its state settles at that offset, not at 0.
    if (clipMode >= clipModeAsymmetric)
    {
        const float s = asymmetric.dcBlock.s;
        if (! (std::min (std::abs (s - asymmetric.lookup (0.0f)), std::abs (s - asymmetric.lookup (-0.0f))) <= level))
            return false;
    }
    else if (! (std::abs (solver.getState()) <= static_cast<double> (level)))
    {
        return false;
    }
    return ! fadeActive && volume.isSettled();
}

CircuitChannel::Motion CircuitChannel::getMotion() const
{
    return { { inputHighpass.s, gainLowpass1.s, gainLowpass2.s, interstageHighpass.s, outputLowpass.s, toneLowpass.s,
               inputStage.outputLowpass.s, clipStage.outputLowpass.s, asymmetric.dcBlock.s, volume.current },
             solver.getState(),
             fadeCounter };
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
// Calls fn with each index 0 ... count - 1 as a compile-time constant, so that, for the lanes of a
// pair, the values of each lane stay apart in registers instead of in an array indexed at run time.
template <int count, int first = 0, class Fn>
BRIMLOW_ALWAYS_INLINE void forEachIndex (Fn&& fn)
{
    if constexpr (first < count)
    {
        fn (std::integral_constant<int, first> {});
        forEachIndex<count, first + 1> (fn);
    }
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
    // The lane numbers are compile-time constants throughout: a lane of a register picked at run
    // time would go through memory, and a block would wait on each of those loads.
    explicit Lane (CircuitChannel* const* channels)
    {
        forEachIndex<width> ([&] (auto lane) BRIMLOW_INLINE_LAMBDA
        {
            constexpr int l = decltype (lane)::value;
            const CircuitChannel& c = *channels[l];
            forEachPole (c, [] (Pole& p, const OnePoleSection& section)
            {
                setLane (p.s, l, section.s);
                setLane (p.g, l, section.g);
                p.g1 = p.g + 1.0f;
            });
            for (auto [stage, source] : { std::pair { &inputStage, &c.inputStage }, std::pair { &clipStage, &c.clipStage } })
            {
                setLane (stage->gain, l, source->gain);
                setLane (stage->above, l, source->swing.above);
                setLane (stage->positive, l, source->swing.positive);
                setLane (stage->below, l, source->swing.below);
                setLane (stage->negative, l, source->swing.negative);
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
        });
    }

    // Writes back what the chain advances.
    void store (CircuitChannel* const* channels)
    {
        forEachIndex<width> ([&] (auto lane) BRIMLOW_INLINE_LAMBDA
        {
            constexpr int l = decltype (lane)::value;
            CircuitChannel& c = *channels[l];
            forEachPole (c, [] (Pole& p, OnePoleSection& section) { section.s = laneOf (p.s, l); });
            c.solver.setState (solver[l]);
            c.volume.current = laneOf (volume, l);
            c.fadeActive = fadeActive[l];
            c.fadeCounter = fadeCounter[l];
        });
    }

    // The work between the sections (see runSections). The gain network's output: its high-passed
    // input a less a's doubly low-passed copy l2.
    static V gainNetworkOutput (V a, V l2) { return toFloat (toDouble (a) - toDouble (l2)); }

    // The solver, or "Hot": the asymmetric table and its DC blocker.
    template <bool asymmetric>
    BRIMLOW_ALWAYS_INLINE V clip (V c)
    {
        V y {};
        forEachIndex<width> ([&] (auto l) BRIMLOW_INLINE_LAMBDA
        {
            setLane (y, l, asymmetric ? lookupClipTable (*asymmetricTable[l], laneOf (c, l)) : solver[l].solve (laneOf (c, l)));
        });
        return asymmetric ? dcBlock.highpass (y) : y;
    }

    // The clipped signal y with some of the interstage signal h, into the output and tone filters.
    static V cleanBlend (V y, V h) { return toFloat (toDouble (y) + static_cast<double> (0.63f) * toDouble (h)); }

    // The tone filter's output z through the volume, the fade-in and the output trim.
    BRIMLOW_ALWAYS_INLINE V volumeAndFade (V z, float outputGain)
    {
        const V v = glideStep (volume, volumeTarget, volumeA, volumeOneMinusA);

        V r = V {} + 1.0f;
        forEachIndex<width> ([&] (auto l) BRIMLOW_INLINE_LAMBDA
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

namespace
{
// The pipeline's schedule (see runSections): in step t, section k takes sample t - sectionOffset[k].
constexpr int pipelineSections = 8;
constexpr int sectionOffset[pipelineSections] = { 0, 1, 2, 4, 5, 7, 10, 11 };
constexpr int pipelineDepth = sectionOffset[pipelineSections - 1];

// Which samples a step holds, by offset: a value worked out o steps behind the input belongs to
// sample t - o, which must lie inside the block. Inside the block every step holds all of them;
// a block shorter than the pipeline checks them at run time. At the edges of a longer block the
// answer only depends on how far the step is from the edge: the first `held` sections hold a
// sample while the pipeline fills, the last `held` ones while it drains. Known at compile time,
// the edge steps skip the sections and the work with nothing to do.
struct Inside
{
    static constexpr bool known = true;
    static constexpr bool holds (int) { return true; }
};
template <int held>
struct Filling
{
    static constexpr bool known = true;
    static constexpr bool holds (int o) { return o <= sectionOffset[held - 1]; }
};
template <int held>
struct Draining
{
    static constexpr bool known = true;
    static constexpr bool holds (int o) { return o >= sectionOffset[pipelineSections - held]; }
};
struct Checked
{
    static constexpr bool known = false;
    static constexpr bool holds (int) { return true; }
};

// Whether a step of a known edge holds a sample for any, or for every, one of count sections.
template <class Edge>
constexpr bool holdsAny (int first, int count)
{
    for (int k = first; k < first + count; ++k)
        if (Edge::holds (sectionOffset[k]))
            return true;
    return false;
}
template <class Edge>
constexpr bool holdsAll (int first, int count)
{
    for (int k = first; k < first + count; ++k)
        if (! Edge::holds (sectionOffset[k]))
            return false;
    return true;
}
} // namespace

// The chain is feed-forward: the drive stages never see what the clipper or the output stages do,
// and the clipper only sees its own input. Each section's state is a chain of dependent steps from
// one sample to the next; run one after the other for a sample, the sections would also wait on
// each other, and a sample would take about as long as its whole path through the pedal. So the
// chain runs as a pipeline: in step t, section k (the input high-pass, the gain network's two
// low-passes, the input stage's low-pass, the interstage high-pass, the clip stage's low-pass, the
// output and the tone filter) takes sample t - offset[k]. All eight do the same arithmetic, so they
// run four to a register (a channel's four sections, or a stereo pair's two sections with the
// channels side by side): two or four divisions replace eight or sixteen, and the states stay in
// registers. Between the register steps, the rest of the chain (differences, the op-amp gains and
// swings, the clipper, the clean blend, volume and fade-in) runs on what the sections just gave.
// A register step waits for all of its inputs, so a long stretch of that work between two sections
// (the gain network's difference and the input stage's gain and swing; the interstage difference
// and the clip stage's gain and swing; the clipper and the blend) gets two or three steps to finish
// before the next section needs its result, instead of one: then no step waits on the one before
// it for longer than a section's own state takes, or the clipper's, which solves once per step.
// Each section and each of those works still meets the same inputs in the same order as sample by
// sample, with the same arithmetic: the results are the same to the bit. While the pipeline fills
// and drains (within each block), the sections with no sample of the block keep their states; the
// edge steps know at compile time which those are and skip them, so that a short block pays for
// little more than its own samples.
template <class V, bool asymmetric>
BRIMLOW_ALWAYS_INLINE void CircuitChannel::runSectionsBody (CircuitChannel* const* channels, float* const* samples,
                                                            int numSamples, float inputGain, float outputGain)
{
    using L = Lane<V>;
    constexpr int width = L::width;      // channels side by side
    constexpr int sections = pipelineSections;
    constexpr int perRegister = 4 / width; // sections in a register, each with its channels side by side
    constexpr int registers = sections / perRegister;
    constexpr const int* offset = sectionOffset;
    constexpr int clipper = offset[5]; // the clipper solves the clip stage's output in the same step
    constexpr int depth = pipelineDepth;

    L lane (channels);
    typename L::Pole* const chain[sections] = { &lane.inputHighpass, &lane.gainLowpass1, &lane.gainLowpass2,
                                                &lane.inputStage.outputLowpass, &lane.interstageHighpass,
                                                &lane.clipStage.outputLowpass, &lane.outputLowpass, &lane.toneLowpass };

    // Section k, channel c sits in register k / perRegister, element (k % perRegister) * width + c.
    auto element = [] (int k, int c) { return (k % perRegister) * width + c; };
    Float4 s[registers], g[registers], g1[registers];
    Int4 offsets[registers];
    auto forEachSectionAndChannel = [element] (auto fn) BRIMLOW_INLINE_LAMBDA
    {
        forEachIndex<sections> ([&] (auto k) BRIMLOW_INLINE_LAMBDA
        {
            forEachIndex<width> ([&] (auto c) BRIMLOW_INLINE_LAMBDA
            {
                fn (decltype (k)::value, decltype (c)::value, decltype (k)::value / perRegister, element (k, c));
            });
        });
    };
    forEachSectionAndChannel ([&] (int k, int c, int r, int e) BRIMLOW_INLINE_LAMBDA
    {
        s[r][e] = laneOf (chain[k]->s, c);
        g[r][e] = laneOf (chain[k]->g, c);
        g1[r][e] = laneOf (chain[k]->g1, c);
        offsets[r][e] = offset[k];
    });

    // The sections' inputs for this step, and the values that wait for a later one, each named by
    // how many steps ago it was worked out: the gain network's high-passed input a, the drive into
    // the input stage e and into the clip stage e2, the interstage signal h and the clean blend z.
    V in[sections] {};
    V a1 {}, a2 {}, e1 {}, e21 {}, h1 {}, h2 {}, z1 {}, z2 {};

    auto step = [&] (int t, auto edge) BRIMLOW_INLINE_LAMBDA
    {
        using Edge = decltype (edge);
        constexpr bool checked = ! Edge::known;
        auto has = [&] (int o) { return checked ? (t >= o && t - o < numSamples) : Edge::holds (o); };

        if (has (0))
            forEachIndex<width> ([&] (auto c) BRIMLOW_INLINE_LAMBDA { setLane (in[0], c, samples[c][t] * inputGain); });
        else
            in[0] = V {};

        V y[sections] {};
        forEachIndex<registers> ([&] (auto r) BRIMLOW_INLINE_LAMBDA
        {
            constexpr int first = decltype (r)::value * perRegister;
            if constexpr (! checked && ! holdsAny<Edge> (first, perRegister))
                return; // nothing for these sections to do: their states stay, their outputs go unused

            Float4 x;
            forEachIndex<perRegister> ([&] (auto j) BRIMLOW_INLINE_LAMBDA
            {
                forEachIndex<width> ([&] (auto c) BRIMLOW_INLINE_LAMBDA { x[j * width + c] = laneOf (in[r * perRegister + j], c); });
            });
            const Float4 out = (g[r] * x + s[r]) / g1[r];
            const Float4 next = 2.0f * out - s[r];
            if constexpr (checked)
            {
                const Int4 busy = (t - offsets[r] >= 0) & (t - offsets[r] < numSamples);
                s[r] = (Float4) (((Int4) next & busy) | ((Int4) s[r] & ~busy));
            }
            else if constexpr (! holdsAll<Edge> (first, perRegister))
            {
                Int4 busy;
                forEachIndex<4> ([&] (auto e) BRIMLOW_INLINE_LAMBDA
                {
                    busy[decltype (e)::value] = Edge::holds (sectionOffset[first + decltype (e)::value / width]) ? -1 : 0;
                });
                s[r] = (Float4) (((Int4) next & busy) | ((Int4) s[r] & ~busy));
            }
            else
            {
                s[r] = next;
            }
            forEachIndex<perRegister> ([&] (auto j) BRIMLOW_INLINE_LAMBDA
            {
                forEachIndex<width> ([&] (auto c) BRIMLOW_INLINE_LAMBDA { setLane (y[r * perRegister + j], c, out[j * width + c]); });
            });
        });

        const V a = in[0] - y[0];                                              // sample t
        V e {}, h {}, e2 {};
        if (checked || has (2))
            e = lane.inputStage.drive (L::gainNetworkOutput (a2, y[2])); // t - 2
        if (checked || has (5))
        {
            h = in[4] - y[4];                 // t - 5
            e2 = lane.clipStage.drive (h);    // t - 5
        }
        V z {};
        if (has (clipper))
            z = L::cleanBlend (lane.template clip<asymmetric> (-y[5]), h2); // t - 7
        if (has (depth))
        {
            const V out = lane.volumeAndFade (y[7], outputGain);            // t - 11
            forEachIndex<width> ([&] (auto c) BRIMLOW_INLINE_LAMBDA { samples[c][t - depth] = laneOf (out, c); });
        }

        in[1] = a;
        in[2] = y[1];
        in[3] = e1;
        in[4] = y[3];
        in[5] = e21;
        in[6] = z2;
        in[7] = y[6];
        a2 = a1;
        a1 = a;
        e1 = e;
        e21 = e2;
        h2 = h1;
        h1 = h;
        z2 = z1;
        z1 = z;
    };

    if (numSamples < depth)
    {
        for (int t = 0; t < numSamples + depth; ++t)
            step (t, Checked {});
    }
    else
    {
        forEachIndex<sections - 1> ([&] (auto n) BRIMLOW_INLINE_LAMBDA
        {
            constexpr int held = decltype (n)::value + 1;
            for (int t = sectionOffset[held - 1]; t < sectionOffset[held]; ++t)
                step (t, Filling<held> {});
        });
        for (int t = depth; t < numSamples; ++t)
            step (t, Inside {});
        forEachIndex<sections - 1> ([&] (auto n) BRIMLOW_INLINE_LAMBDA
        {
            constexpr int held = sections - 1 - decltype (n)::value;
            for (int d = sectionOffset[sections - 1 - held]; d < sectionOffset[sections - held]; ++d)
                step (numSamples + d, Draining<held> {});
        });
    }

    forEachSectionAndChannel ([&] (int k, int c, int r, int e) BRIMLOW_INLINE_LAMBDA { setLane (chain[k]->s, c, s[r][e]); });
    lane.store (channels);
}

template <class V, bool asymmetric>
BRIMLOW_AVX2_TARGET void CircuitChannel::runSectionsAvx2 (CircuitChannel* const* channels, float* const* samples,
                                                          int numSamples, float inputGain, float outputGain)
{
    runSectionsBody<V, asymmetric> (channels, samples, numSamples, inputGain, outputGain);
}

template <class V, bool asymmetric>
void CircuitChannel::runSections (CircuitChannel* const* channels, float* const* samples, int numSamples, float inputGain,
                                  float outputGain)
{
#if BRIMLOW_AVX2_BUILD
    if (useAvx2Build())
    {
        runSectionsAvx2<V, asymmetric> (channels, samples, numSamples, inputGain, outputGain);
        return;
    }
#endif
    runSectionsBody<V, asymmetric> (channels, samples, numSamples, inputGain, outputGain);
}

void CircuitChannel::process (float* samples, int numSamples, float inputGain, float outputGain)
{
    CircuitChannel* const channels[] = { this };
    float* const buffers[] = { samples };
    if (clipMode >= clipModeAsymmetric)
        runSections<float, true> (channels, buffers, numSamples, inputGain, outputGain);
    else
        runSections<float, false> (channels, buffers, numSamples, inputGain, outputGain);
}

void CircuitChannel::processStereo (CircuitChannel& left, CircuitChannel& right, float* leftSamples, float* rightSamples,
                                    int numSamples, float inputGain, float outputGain)
{
    const bool asymmetric = left.clipMode >= clipModeAsymmetric;
    if (asymmetric != (right.clipMode >= clipModeAsymmetric))
    {
        left.process (leftSamples, numSamples, inputGain, outputGain);
        right.process (rightSamples, numSamples, inputGain, outputGain);
        return;
    }

    CircuitChannel* const channels[] = { &left, &right };
    float* const buffers[] = { leftSamples, rightSamples };
    if (asymmetric)
        runSections<Float2, true> (channels, buffers, numSamples, inputGain, outputGain);
    else
        runSections<Float2, false> (channels, buffers, numSamples, inputGain, outputGain);
}

} // namespace brimlow
