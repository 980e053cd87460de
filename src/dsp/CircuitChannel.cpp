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

    volumeA = std::exp (-2.0f * kPiF / (0.01f * static_cast<float> (fs)));
    volumeOneMinusA = 1.0f - volumeA;
    volume = 0.0f;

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
    if (target != volumeTarget)
        volumeTarget = target;
}

void CircuitChannel::armFadeIn()
{
    // At least one sample, so that the ramp's last step stays finite at absurdly low rates.
    fadeLength = std::max (1, roundToInt (fs * 10.0 * 0.001));
    fadeInvLength = 1.0f / static_cast<float> (fadeLength);
    fadeCounter = 0;
    fadeActive = true;
}

void CircuitChannel::process (float* samples, int numSamples, float inputGain, float outputGain)
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = processSample (samples[i], inputGain, outputGain);
}

void CircuitChannel::processStereo (CircuitChannel& left, CircuitChannel& right, float* leftSamples, float* rightSamples,
                                    int numSamples, float inputGain, float outputGain)
{
    const bool bothSolve = left.clipMode < kClipModeAsymmetric && right.clipMode < kClipModeAsymmetric;
    for (int i = 0; i < numSamples; ++i)
    {
        float hl, hr;
        const float cl = left.driveStages (leftSamples[i], inputGain, hl);
        const float cr = right.driveStages (rightSamples[i], inputGain, hr);
        float yl, yr;
        if (bothSolve)
        {
            DiodeClipperSolver::solvePair (left.solver, cl, yl, right.solver, cr, yr);
        }
        else
        {
            yl = left.clip (cl);
            yr = right.clip (cr);
        }
        leftSamples[i] = left.outputStages (yl, hl, outputGain);
        rightSamples[i] = right.outputStages (yr, hr, outputGain);
    }
}

} // namespace velmora
