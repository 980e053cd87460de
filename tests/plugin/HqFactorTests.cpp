// The HQ factors through the plug-in's own oversampler: it gives the framework's results to the bit,
// the latency each reports is the delay its filters really add, the processor reports it to the
// host, and the higher factors keep the circuit's aliasing out of the audio band (measured with a
// spectrum analysis of its own).

#include "ProcessorFixture.h"

#include "plugin/JuceOversampler.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace brimlow::test
{
namespace
{
constexpr double twoPi = 2.0 * 3.141592653589793;

// In-place radix-2 FFT; the length is a power of two.
void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> step = std::polar (1.0, -twoPi / (double) length);
        for (size_t i = 0; i < n; i += length)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < length / 2; ++k, w *= step)
            {
                const auto u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// Everything between 20 Hz and Nyquist that is not a harmonic of f0 (the aliases folded back, and
// any noise), against the fundamental, in dB. A 4-term Blackman-Harris window keeps the leakage of
// the fundamental and its harmonics some 92 dB down beyond a few bins; the bins around each
// harmonic belong to it.
double nonHarmonicDb (const std::vector<float>& x, double rate, double f0)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> spectrum (n);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = twoPi * (double) i / (double) n;
        const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2 * t) - 0.01168 * std::cos (3 * t);
        spectrum[i] = w * (double) x[i];
    }
    fft (spectrum);

    const double binHz = rate / (double) n;
    constexpr double halfWidth = 8.0; // bins that belong to a harmonic on either side
    double fundamental = 0.0, rest = 0.0;
    for (size_t k = 1; k < n / 2; ++k)
    {
        const double f = (double) k * binHz;
        const double power = std::norm (spectrum[k]);
        const double harmonic = std::round (f / f0);
        const bool nearHarmonic = harmonic >= 1.0 && std::abs (f - harmonic * f0) <= halfWidth * binHz;
        if (nearHarmonic && harmonic == 1.0)
            fundamental += power;
        else if (! nearHarmonic && f >= 20.0)
            rest += power;
    }
    return 10.0 * std::log10 (rest / fundamental);
}
} // namespace

// Up and down again with nothing in between, each factor delays a low tone by the latency it
// reports, to a small fraction of a sample.
TEST (HqFactor, EachFactorReportsTheDelayItsFiltersAdd)
{
    JuceOversampler oversampler;
    oversampler.prepare (512);
    float previous = 0.0f;
    for (int factor : { 2, 4, 8, 16 })
    {
        const double latency = oversampler.latency (factor);
        EXPECT_GT (latency, previous) << factor;
        previous = (float) latency;

        // A slow sine through the path; its phase lag gives the delay.
        const double f = 100.0, rate = 48000.0;
        std::vector<float> in (512), out (512);
        double worst = 0.0;
        for (int block = 0; block < 40; ++block)
        {
            for (int i = 0; i < 512; ++i)
                in[(size_t) i] = (float) std::sin (twoPi * f * (block * 512 + i) / rate);
            const float* inputs[] = { in.data() };
            oversampler.up (factor, inputs, 1, 512); // the circuit would run on what comes back
            float* outputs[] = { out.data() };
            oversampler.down (factor, outputs, 1, 512);
            if (block < 30)
                continue;
            for (int i = 0; i < 512; ++i)
            {
                const double expected = std::sin (twoPi * f * ((double) (block * 512 + i) - latency) / rate);
                worst = std::max (worst, std::abs (expected - (double) out[(size_t) i]));
            }
        }
        // 1e-3 of a full-scale 100 Hz sine is 0.08 samples at 48 kHz.
        EXPECT_LT (worst, 1e-3) << factor << "x, latency " << latency;
        std::printf ("[ figure ] %2dx: latency %.4f samples\n", factor, latency);
    }
}

// The plug-in's oversampler gives the framework's own results to the bit, with the same latency:
// every factor, stereo and mono, blocks of any length with a nonlinearity between up and down,
// a fade into silence (the filters' states snapped to zero) and a reset.
TEST (HqFactor, TheOversamplerGivesTheFrameworksOwnResults)
{
    using Oversampling = juce::dsp::Oversampling<float>;
    juce::Random random (25);
    for (size_t stages = 1; stages <= 4; ++stages)
        for (int channels : { 2, 1 })
        {
            const int factor = 1 << stages;
            Oversampling reference (2, stages, Oversampling::filterHalfBandPolyphaseIIR, false, false);
            reference.initProcessing (512);
            JuceOversampler oversampler;
            oversampler.prepare (512);
            EXPECT_EQ (oversampler.latency (factor), reference.getLatencyInSamples()) << factor;

            struct Block
            {
                int length;
                float level;
                bool resetFirst;
            };
            const Block blocks[] = { { 512, 1.0f, false }, { 37, 0.5f, false }, { 1, 0.8f, false }, { 300, 1e-7f, false },
                                     { 512, 0.0f, false }, { 64, 1.0f, true },   { 511, 2.0f, false } };
            for (const auto& block : blocks)
            {
                if (block.resetFirst)
                {
                    reference.reset();
                    oversampler.reset (factor);
                }
                std::vector<float> ours[2], theirs[2];
                for (int ch = 0; ch < channels; ++ch)
                {
                    ours[ch].resize ((size_t) block.length);
                    for (auto& x : ours[ch])
                        x = block.level * (2.0f * random.nextFloat() - 1.0f);
                    theirs[ch] = ours[ch];
                }
                auto clip = [] (float* x, int n)
                {
                    for (int i = 0; i < n; ++i)
                        x[i] = std::tanh (3.0f * x[i]);
                };

                float* mine[] = { ours[0].data(), ours[1].data() };
                auto* up = oversampler.up (factor, mine, channels, block.length);
                for (int ch = 0; ch < channels; ++ch)
                    clip (up[ch], block.length * factor);
                oversampler.down (factor, mine, channels, block.length);

                float* framework[] = { theirs[0].data(), theirs[1].data() };
                auto upBlock = reference.processSamplesUp (
                    juce::dsp::AudioBlock<const float> (framework, (size_t) channels, (size_t) block.length));
                for (int ch = 0; ch < channels; ++ch)
                    clip (upBlock.getChannelPointer ((size_t) ch), block.length * factor);
                juce::dsp::AudioBlock<float> downBlock (framework, (size_t) channels, (size_t) block.length);
                reference.processSamplesDown (downBlock);

                for (int ch = 0; ch < channels; ++ch)
                {
                    int differing = 0;
                    for (size_t i = 0; i < ours[ch].size(); ++i)
                        differing += ! sameBits (ours[ch][i], theirs[ch][i]);
                    EXPECT_EQ (differing, 0) << factor << "x, " << channels << " channels, block " << block.length;
                }
            }
        }
}

// The processor reports the latency of the factor in effect, and takes a new factor at the next
// block; a factor chosen while HQ is off waits for HQ.
TEST (HqFactor, TheProcessorReportsTheLatencyOfTheFactorInEffect)
{
    JuceOversampler reference;
    ProcessorFixture f;
    f.processor->setHqFactor (8);
    f.settle (0.02);
    EXPECT_EQ (f.processor->getLatencySamples(), 0);

    f.processor->hqParam->setValue (1.0f);
    for (int factor : { 8, 16, 2, 4 })
    {
        f.processor->setHqFactor (factor);
        f.settle (0.02);
        EXPECT_EQ (f.processor->getLatencySamples(), juce::roundToInt (reference.latency (factor))) << factor;
    }

    f.processor->setHqFactor (3); // not a factor: ignored
    EXPECT_EQ (f.processor->getHqFactor(), 4);
}

// The measurement a guitarist would make: a 3531 Hz sine at -6 dBFS, Gain 100 %, Tone 70 %, 48 kHz.
// Everything that is not a harmonic falls from about -25 dB at 2x to below -60 dB at 16x.
TEST (HqFactor, SixteenTimesKeepsAliasesSixtyDecibelsDown)
{
    const double rate = 48000.0, f0 = 3531.0;
    double previous = 0.0;
    for (int factor : { 2, 4, 8, 16 })
    {
        ProcessorFixture f (1, rate, 512);
        setParameterRealValue (*f.processor->gainParam, 100.0f);
        setParameterRealValue (*f.processor->toneParam, 70.0f);
        f.processor->hqParam->setValue (1.0f);
        f.processor->setHqFactor (factor);

        const float amplitude = std::pow (10.0f, -6.0f / 20.0f);
        auto warmUp = f.sine (12000, amplitude, f0);
        f.process (warmUp);
        auto measured = f.sine (32768, amplitude, f0);
        f.process (measured);

        const std::vector<float> x (measured.getReadPointer (0), measured.getReadPointer (0) + 32768);
        const double db = nonHarmonicDb (x, rate, f0);
        std::printf ("[ figure ] %2dx: non-harmonic content %.1f dB below the fundamental\n", factor, -db);
        if (factor == 2)
            EXPECT_GT (db, -30.0) << "the analysis must see the aliasing that 2x leaves";
        else
            EXPECT_LT (db, previous) << factor;
        previous = db;
    }
    EXPECT_LE (previous, -60.0);
}

} // namespace brimlow::test
