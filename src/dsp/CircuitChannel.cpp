#include "dsp/CircuitChannel.h"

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
        for (DiodeClipperSolver* record : { &solver, &asymmetric.positive, &asymmetric.negative })
        {
            record->setDiode (z, d.n, d.Vt, 2.0 * d.R);
            record->buildClipTable();
        }
        asymmetric.buildAsymmetricTable();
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
        if (t.singleDiodePositive)
        {
            solver.setDiode (d.Is, d.n, d.Vt, d.R);
            solver.buildClipTable();
            asymmetric.positive.setDiode (d.Is, d.n, d.Vt, d.R);
            asymmetric.positive.buildClipTable();
        }
        else
        {
            solver.setDiode (z, d.n, d.Vt, 2.0 * d.R);
            solver.buildClipTable();
            asymmetric.positive.setDiode (z, d.n, d.Vt, 2.0 * d.R);
            asymmetric.positive.buildClipTable();
        }
        asymmetric.negative.setDiode (z, d.n, d.Vt, 2.0 * d.R);
        asymmetric.negative.buildClipTable();
        asymmetric.buildAsymmetricTable();
    }

    computeFilterCoefficients();
    type = newType;
}

void CircuitChannel::loadRecords (const ClipperRecords& records)
{
    solver = *records.solver;
    asymmetric.positive = *records.positive;
    asymmetric.negative = *records.negative;
    asymmetric.table = *records.asymmetric;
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

// The per-sample chain runs on a Lane: a copy of the channel's filter states and of everything the
// chain reads, taken at the start of a block and written back at its end. The copy lives in locals,
// so the compiler keeps it in registers (the sample buffers are floats too: without the copy every
// store to them would make it reload the channel from memory). The arithmetic is the channel's own,
// step for step; (g + 1) of every section is formed once per block instead of once per sample.
struct CircuitChannel::Lane
{
    struct Pole
    {
        float s, g, g1;

        explicit Pole (const OnePoleSection& p) : s (p.s), g (p.g), g1 (p.g + 1.0f) {}

        float lowpass (float x) { return onePoleLowpass (s, g, g1, x); }

        float highpass (float x) { return x - lowpass (x); }
    };

    struct Stage
    {
        double gain, positiveLimit, negativeLimit;
        Pole outputLowpass;

        explicit Stage (const OpAmpStage& st)
            : gain (st.gain), positiveLimit (st.positiveLimit), negativeLimit (st.negativeLimit), outputLowpass (st.outputLowpass)
        {
        }

        // Gain, hard limit at the output swing, bandwidth low-pass.
        float process (float x)
        {
            const float e = static_cast<float> (static_cast<double> (x) * gain);
            return outputLowpass.lowpass (limitToSwing (e, positiveLimit, negativeLimit));
        }
    };

    explicit Lane (const CircuitChannel& c)
        : inputHighpass (c.inputHighpass), gainLowpass1 (c.gainLowpass1), gainLowpass2 (c.gainLowpass2),
          interstageHighpass (c.interstageHighpass), outputLowpass (c.outputLowpass), toneLowpass (c.toneLowpass),
          inputStage (c.inputStage), clipStage (c.clipStage), dcBlock (c.asymmetric.dcBlock), solver (c.solver.lane()),
          asymmetricTable (&c.asymmetric.table), volume (c.volume), fadeActive (c.fadeActive), fadeCounter (c.fadeCounter),
          fadeLength (c.fadeLength), fadeInvLength (c.fadeInvLength)
    {
    }

    // Writes back what the chain advances.
    void store (CircuitChannel& c) const
    {
        c.inputHighpass.s = inputHighpass.s;
        c.gainLowpass1.s = gainLowpass1.s;
        c.gainLowpass2.s = gainLowpass2.s;
        c.interstageHighpass.s = interstageHighpass.s;
        c.outputLowpass.s = outputLowpass.s;
        c.toneLowpass.s = toneLowpass.s;
        c.inputStage.outputLowpass.s = inputStage.outputLowpass.s;
        c.clipStage.outputLowpass.s = clipStage.outputLowpass.s;
        c.asymmetric.dcBlock.s = dcBlock.s;
        c.solver.setState (solver);
        c.volume.current = volume.current;
        c.fadeActive = fadeActive;
        c.fadeCounter = fadeCounter;
    }

    // Input buffer, gain network and the two op-amp stages: returns the clipper input, h the
    // interstage signal.
    float driveStages (float input, float inputGain, float& h)
    {
        const float x = input * inputGain;
        const float a = inputHighpass.highpass (x);

        // Gain network: the input minus its doubly low-passed copy.
        const double v = a;
        const float l1 = gainLowpass1.lowpass (a);
        const float l2 = gainLowpass2.lowpass (l1);
        const float d = static_cast<float> (v - static_cast<double> (l2));

        const float e = inputStage.process (d);
        h = interstageHighpass.highpass (e);
        return -clipStage.process (h);
    }

    // "Hot": the asymmetric table and its DC blocker.
    float asymmetricClip (float c) { return dcBlock.highpass (lookupClipTable (*asymmetricTable, c)); }

    template <bool asymmetric>
    float clip (float c)
    {
        return asymmetric ? asymmetricClip (c) : solver.solve (c);
    }

    // Clean blend, output and tone filters, volume, fade-in, output trim.
    float outputStages (float y, float h, float outputGain)
    {
        float z = static_cast<float> (static_cast<double> (y) + static_cast<double> (0.63f) * static_cast<double> (h));
        z = outputLowpass.lowpass (z);
        z = toneLowpass.lowpass (z);

        const float v = volume.step();

        float r = 1.0f;
        if (fadeActive)
        {
            ++fadeCounter;
            if (fadeCounter < fadeLength)
            {
                r = static_cast<float> (fadeCounter) / static_cast<float> (fadeLength);
            }
            else
            {
                fadeActive = false;
                r = static_cast<float> (fadeCounter) * fadeInvLength;
            }
        }

        return (z * v * r) * outputGain;
    }

    Pole inputHighpass, gainLowpass1, gainLowpass2, interstageHighpass, outputLowpass, toneLowpass;
    Stage inputStage, clipStage;
    Pole dcBlock;
    DiodeClipperSolver::Lane solver;
    const ClipTable* asymmetricTable;
    Glide volume;
    bool fadeActive;
    int fadeCounter, fadeLength;
    float fadeInvLength;
};

float CircuitChannel::processSample (float input, float inputGain, float outputGain)
{
    float y = input;
    process (&y, 1, inputGain, outputGain);
    return y;
}

// The chain is feed-forward: the drive stages never see what the clipper or the output stages do,
// and the clipper only sees its own input. So a block runs in passes over chunks of samples, each
// stage meeting the same inputs in the same order as sample by sample, with bit-identical results:
// the drive stages first (their states stay in registers, away from the solver's library calls),
// then each solve goes straight on into the output stages, whose filters fill the time the solve's
// chain of dependent steps leaves idle. The table clippers of "Hot" are quick enough that a third
// pass for the output stages serves a stereo pair better.
constexpr int kChunk = 128;

template <bool asymmetric>
void CircuitChannel::runMono (float* samples, int numSamples, float inputGain, float outputGain)
{
    Lane lane (*this);
    float c[kChunk], h[kChunk];
    for (int start = 0; start < numSamples; start += kChunk)
    {
        const int n = std::min (kChunk, numSamples - start);
        float* x = samples + start;
        for (int i = 0; i < n; ++i)
            c[i] = lane.driveStages (x[i], inputGain, h[i]);
        for (int i = 0; i < n; ++i)
            x[i] = lane.outputStages (lane.clip<asymmetric> (c[i]), h[i], outputGain);
    }
    lane.store (*this);
}

void CircuitChannel::process (float* samples, int numSamples, float inputGain, float outputGain)
{
    if (clipMode >= kClipModeAsymmetric)
        runMono<true> (samples, numSamples, inputGain, outputGain);
    else
        runMono<false> (samples, numSamples, inputGain, outputGain);
}

template <bool asymmetricLeft, bool asymmetricRight>
void CircuitChannel::runStereo (CircuitChannel& left, CircuitChannel& right, float* leftSamples, float* rightSamples,
                                int numSamples, float inputGain, float outputGain)
{
    Lane l (left), r (right);
    float cl[kChunk], hl[kChunk], cr[kChunk], hr[kChunk];
    for (int start = 0; start < numSamples; start += kChunk)
    {
        const int n = std::min (kChunk, numSamples - start);
        float* xl = leftSamples + start;
        float* xr = rightSamples + start;
        for (int i = 0; i < n; ++i)
        {
            cl[i] = l.driveStages (xl[i], inputGain, hl[i]);
            cr[i] = r.driveStages (xr[i], inputGain, hr[i]);
        }
        if constexpr (! asymmetricLeft && ! asymmetricRight)
        {
            for (int i = 0; i < n; ++i)
            {
                xl[i] = l.outputStages (l.solver.solve (cl[i]), hl[i], outputGain);
                xr[i] = r.outputStages (r.solver.solve (cr[i]), hr[i], outputGain);
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                cl[i] = l.clip<asymmetricLeft> (cl[i]);
                cr[i] = r.clip<asymmetricRight> (cr[i]);
            }
            for (int i = 0; i < n; ++i)
            {
                xl[i] = l.outputStages (cl[i], hl[i], outputGain);
                xr[i] = r.outputStages (cr[i], hr[i], outputGain);
            }
        }
    }
    l.store (left);
    r.store (right);
}

void CircuitChannel::processStereo (CircuitChannel& left, CircuitChannel& right, float* leftSamples, float* rightSamples,
                                    int numSamples, float inputGain, float outputGain)
{
    const bool asymmetricLeft = left.clipMode >= kClipModeAsymmetric;
    const bool asymmetricRight = right.clipMode >= kClipModeAsymmetric;
    if (asymmetricLeft && asymmetricRight)
        runStereo<true, true> (left, right, leftSamples, rightSamples, numSamples, inputGain, outputGain);
    else if (asymmetricLeft)
        runStereo<true, false> (left, right, leftSamples, rightSamples, numSamples, inputGain, outputGain);
    else if (asymmetricRight)
        runStereo<false, true> (left, right, leftSamples, rightSamples, numSamples, inputGain, outputGain);
    else
        runStereo<false, false> (left, right, leftSamples, rightSamples, numSamples, inputGain, outputGain);
}

} // namespace velmora
