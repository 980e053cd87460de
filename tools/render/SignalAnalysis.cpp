/*
 * Accumulates peak and RMS over a stream handed over in blocks and, when columns are requested, a
 * min/max envelope and the summed power of half-overlapping windowed frames. Blocks must arrive in
 * stream order, because the running position picks the envelope column and the partly filled frame
 * carries over from one block to the next. The spectrum is averaged and converted to decibels only
 * on request, from copies, so asking for it leaves the accumulation untouched.
 */
#include "SignalAnalysis.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimlow
{
SignalAnalysis::SignalAnalysis (juce::int64 total, double sampleRate, int columns)
    : totalSamples (total), rate (sampleRate)
{
    // Leaves envelope and powerSum empty and fft null; add() and getSpectrumDecibels() test for
    // the empty vectors before anything reaches the transform.
    if (columns <= 0)
        return;

    envelope.resize ((size_t) columns);
    columnTouched.assign ((size_t) columns, false);

    fft = std::make_unique<juce::dsp::FFT> (fftOrder);
    window.resize (fftSize);
    // The final false turns normalisation off, which the fftSize / 4 reference in
    // getSpectrumDecibels() depends on.
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), fftSize,
                                                              juce::dsp::WindowingFunction<float>::hann, false);
    frame.assign (fftSize, 0.0f);
    powerSum.assign (fftSize / 2 + 1, 0.0);
}

SignalAnalysis::~SignalAnalysis() = default;

namespace
{
struct Levels
{
    float peak = 0.0f;
    double sumOfSquares = 0.0;
};

// Peak and sum of squares of one channel's samples. The running values sit in eight independent
// lanes, so that the loop runs in vector registers instead of waiting on one chain of additions;
// a NaN is passed over by the peak, as std::max passes it over.
Levels measure (const float* x, int n) noexcept
{
    constexpr int lanes = 8;
    float peaks[lanes] = {};
    double sums[lanes] = {};

    int i = 0;
    for (; i + lanes <= n; i += lanes)
        for (int k = 0; k < lanes; ++k)
        {
            const float a = std::abs (x[i + k]);
            peaks[k] = a > peaks[k] ? a : peaks[k];
            // Widening before the multiplication keeps the square from being rounded to float.
            sums[k] += (double) x[i + k] * x[i + k];
        }
    // Fewer than eight samples remain, so k stays inside the lanes: with n = 19 the main loop
    // stops at i = 16 and lanes 0 to 2 take the rest.
    for (int k = 0; i < n; ++i, ++k)
    {
        const float a = std::abs (x[i]);
        peaks[k] = a > peaks[k] ? a : peaks[k];
        sums[k] += (double) x[i] * x[i];
    }

    Levels levels;
    for (int k = 0; k < lanes; ++k)
    {
        levels.peak = std::max (levels.peak, peaks[k]);
        levels.sumOfSquares += sums[k];
    }
    return levels;
}
} // namespace

void SignalAnalysis::add (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    const int channels = buffer.getNumChannels();
    if (numSamples <= 0)
        return;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto levels = measure (buffer.getReadPointer (ch, start), numSamples);
        peak = std::max (peak, levels.peak);
        sumOfSquares += levels.sumOfSquares;
    }
    // Counts every channel's samples, so the RMS is one average over all channels: 512 stereo
    // samples add 1024.
    valuesSeen += (juce::int64) channels * numSamples;

    if (envelope.empty())
    {
        position += numSamples;
        return;
    }

    for (int i = 0; i < numSamples; ++i, ++position)
    {
        // The envelope takes the extremes across channels, while the spectrum gets their mean,
        // where opposite-phase channels cancel.
        float sum = 0.0f, lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (int ch = 0; ch < channels; ++ch)
        {
            const float x = buffer.getSample (ch, start + i);
            sum += x;
            lo = std::min (lo, x);
            hi = std::max (hi, x);
        }

        // With 1000 samples and 100 columns, position 999 falls in column 99. The outer min holds
        // samples beyond the announced length in the last column, and the inner max avoids
        // dividing by zero for an announced length of 0.
        const auto column = (size_t) std::min<juce::int64> ((juce::int64) envelope.size() - 1,
                                                            position * (juce::int64) envelope.size() / std::max<juce::int64> (1, totalSamples));
        auto& c = envelope[column];
        // The first sample replaces the default 0; otherwise a column of purely positive samples
        // would reach down to zero.
        c.min = columnTouched[column] ? std::min (c.min, lo) : lo;
        c.max = columnTouched[column] ? std::max (c.max, hi) : hi;
        columnTouched[column] = true;

        frame[(size_t) frameFill++] = sum / (float) channels;
        if (frameFill == fftSize)
        {
            analyseFrame (frame, powerSum);
            ++framesAnalysed;
            // Keeps the newer 4096 samples as the start of the next frame, which is full after
            // another 4096.
            std::copy (frame.begin() + hop, frame.end(), frame.begin());
            frameFill = fftSize - hop;
        }
    }
}

void SignalAnalysis::analyseFrame (const std::vector<float>& samples, std::vector<double>& sums) const
{
    // JUCE's frequency-only transform works in place and needs twice fftSize floats.
    std::vector<float> data (2 * fftSize, 0.0f);
    for (int i = 0; i < fftSize; ++i)
        data[(size_t) i] = samples[(size_t) i] * window[(size_t) i];

    fft->performFrequencyOnlyForwardTransform (data.data(), true);
    for (size_t bin = 0; bin < sums.size(); ++bin)
        sums[bin] += (double) data[bin] * data[bin];
}

double SignalAnalysis::getRms() const noexcept
{
    return valuesSeen > 0 ? std::sqrt (sumOfSquares / (double) valuesSeen) : 0.0;
}

double SignalAnalysis::toDecibels (double gain) noexcept
{
    return gain > 0.0 ? 20.0 * std::log10 (gain) : -std::numeric_limits<double>::infinity();
}

std::vector<float> SignalAnalysis::getSpectrumDecibels() const
{
    std::vector<float> result (powerSum.size(), -200.0f);
    if (powerSum.empty())
        return result;

    // A stream shorter than one frame (or its unanalysed end) is analysed zero-padded.
    auto sums = powerSum;
    int frames = framesAnalysed;
    // After a full frame, the first 4096 samples have already been analysed, so only a higher fill
    // holds anything new. A stream of 8192 samples ends at exactly 4096 and adds no padded frame;
    // one of 10000 ends at 5904 and does.
    if (frameFill > (framesAnalysed > 0 ? fftSize - hop : 0))
    {
        auto padded = frame;
        std::fill (padded.begin() + frameFill, padded.end(), 0.0f);
        analyseFrame (padded, sums);
        ++frames;
    }
    if (frames == 0)
        return result;

    // A full-scale sine through the Hann window gives a magnitude of fftSize / 4.
    const double reference = fftSize / 4.0;
    for (size_t bin = 0; bin < sums.size(); ++bin)
    {
        // A mean power of 1024 squared against the reference of 2048 gives 0.25, or about -6 dB.
        const double power = sums[bin] / frames / (reference * reference);
        // The threshold 1e-20 is -200 dB, so the floor joins the curve without a step and log10
        // never sees zero.
        result[bin] = power > 1.0e-20 ? (float) (10.0 * std::log10 (power)) : -200.0f;
    }
    return result;
}
} // namespace brimlow
