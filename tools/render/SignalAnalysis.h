#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace juce::dsp
{
class FFT;
}

namespace brimlow
{
// Level statistics of a stream of audio, and optionally what a plot needs: a min/max envelope
// over a fixed number of columns and an averaged power spectrum. Fed block by block.
class SignalAnalysis
{
public:
    // totalSamples is the stream's length, known in advance; columns = 0 skips the plot data.
    SignalAnalysis (juce::int64 totalSamples, double sampleRate, int columns);
    ~SignalAnalysis();

    void add (const juce::AudioBuffer<float>& buffer, int start, int numSamples);

    float getPeak() const noexcept { return peak; }
    double getRms() const noexcept;
    static double toDecibels (double gain) noexcept;

    struct Column
    {
        float min = 0.0f, max = 0.0f;
    };
    const std::vector<Column>& getEnvelope() const noexcept { return envelope; }

    // Power spectrum in dB relative to a full-scale sine, bins 0..fftSize/2.
    std::vector<float> getSpectrumDecibels() const;
    double getBinFrequency (int bin) const noexcept { return bin * rate / fftSize; }
    juce::int64 getLength() const noexcept { return totalSamples; }
    double getSampleRate() const noexcept { return rate; }

private:
    void analyseFrame (const std::vector<float>& samples, std::vector<double>& sums) const;

    static constexpr int fftOrder = 13;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int hop = fftSize / 2;

    juce::int64 totalSamples;
    double rate;
    juce::int64 position = 0;
    float peak = 0.0f;
    double sumOfSquares = 0.0;
    juce::int64 valuesSeen = 0;

    std::vector<Column> envelope;
    std::vector<bool> columnTouched;

    std::unique_ptr<juce::dsp::FFT> fft;
    std::vector<float> window, frame;
    std::vector<double> powerSum;
    int frameFill = 0;
    int framesAnalysed = 0;
};
} // namespace brimlow
