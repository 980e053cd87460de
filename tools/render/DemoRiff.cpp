#include "DemoRiff.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brimlow
{
namespace
{
constexpr double beatsPerMinute = 120.0;
constexpr double eighth = 60.0 / beatsPerMinute / 2.0; // seconds
constexpr float peakLevel = 0.355f;                    // -9 dBFS
constexpr float hissLevel = 1.0e-4f;                   // -80 dBFS RMS noise floor of a DI box

struct Note
{
    double start;    // seconds
    double length;   // seconds until the fretting hand mutes the string
    int midiNote;
    float velocity;  // 0..1
    bool palmMuted;
};

// Karplus-Strong string with a loss filter, a fractional-delay allpass for tuning, a pick-position
// comb on the excitation and a faster decay once the note is released.
void addString (juce::AudioBuffer<float>& out, double rate, const Note& note, juce::Random& random)
{
    const double frequency = 440.0 * std::pow (2.0, (note.midiNote - 69) / 12.0);
    const double period = rate / frequency;

    // The loss filter y = (1 - s) x + s x[n-1] delays low frequencies by s samples.
    const float s = note.palmMuted ? 0.62f : 0.5f;
    const int length = std::max (2, (int) std::floor (period - s - 0.1));
    const double fraction = period - s - length; // 0.1 .. 1.1 samples, taken by the allpass
    const float c = (float) ((1.0 - fraction) / (1.0 + fraction));

    auto perPeriodGain = [frequency] (double t60) { return (float) std::pow (10.0, -3.0 / (t60 * frequency)); };
    const float ringGain = perPeriodGain (note.palmMuted ? 0.22 : 2.5 + 40.0 / frequency);
    const float releaseGain = perPeriodGain (0.05);

    // Excitation: one period of noise, darker for soft and muted picks, combed at 1/7 of the string.
    std::vector<float> line ((size_t) length);
    const float brightness = note.palmMuted ? 0.35f : 0.55f + 0.35f * note.velocity;
    float lowpass = 0.0f;
    for (auto& x : line)
    {
        lowpass += brightness * ((random.nextFloat() * 2.0f - 1.0f) - lowpass);
        x = lowpass;
    }
    const int pick = std::max (1, length / 7);
    for (int i = length - 1; i >= pick; --i)
        line[(size_t) i] -= line[(size_t) (i - pick)];
    for (auto& x : line)
        x *= note.velocity;

    const int first = (int) std::lround (note.start * rate);
    const int released = first + (int) std::lround (note.length * rate);
    const int last = std::min (out.getNumSamples(), released + (int) std::lround (0.2 * rate));
    auto* samples = out.getWritePointer (0);

    float previous = 0.0f, allpassIn = 0.0f, allpassOut = 0.0f;
    size_t index = 0;
    for (int n = first; n < last; ++n)
    {
        const float x = line[index];
        const float filtered = (1.0f - s) * x + s * previous;
        previous = x;
        allpassOut = c * filtered + allpassIn - c * allpassOut;
        allpassIn = filtered;

        line[index] = allpassOut * (n < released ? ringGain : releaseGain);
        index = index + 1 == line.size() ? 0 : index + 1;
        samples[n] += x;
    }
}

struct Chord
{
    int root, fifth, octave;
};

constexpr Chord e5 { 40, 47, 52 }, g5 { 43, 50, 55 }, a5 { 45, 52, 57 }, d5 { 50, 57, 62 }, c5 { 48, 55, 60 };

std::vector<Note> riff()
{
    std::vector<Note> notes;
    double t = 0.0;

    // Strummed downwards, strings a few milliseconds apart; chugs are root and fifth only.
    auto chord = [&] (const Chord& ch, int eighths, float velocity, bool palmMuted)
    {
        const double spread = palmMuted ? 0.003 : 0.008;
        const double hold = eighths * eighth - (palmMuted ? 0.05 : 0.02);
        int i = 0;
        for (int midiNote : { ch.root, ch.fifth, ch.octave })
        {
            if (palmMuted && midiNote == ch.octave)
                break;
            notes.push_back ({ t + i * spread, hold - i * spread, midiNote, velocity * (1.0f - 0.06f * (float) i), palmMuted });
            ++i;
        }
        t += eighths * eighth;
    };

    auto single = [&] (int midiNote, int eighths, float velocity)
    {
        notes.push_back ({ t, eighths * eighth - 0.015, midiNote, velocity, false });
        t += eighths * eighth;
    };

    // Bars 1 and 2: power chords with palm-muted chugs.
    for (int bar = 0; bar < 2; ++bar)
    {
        chord (e5, 2, 1.0f, false);
        chord (e5, 1, 0.8f, true);
        chord (e5, 1, 0.75f, true);
        if (bar == 0)
        {
            chord (g5, 2, 0.95f, false);
            chord (a5, 2, 0.95f, false);
        }
        else
        {
            chord (d5, 2, 0.95f, false);
            chord (c5, 1, 0.9f, false);
            chord (d5, 1, 0.9f, false);
        }
    }

    // Bars 3 and 4: a single-note line.
    for (int midiNote : { 52, 55, 57, 59, 62, 59, 57, 55 })
        single (midiNote, 1, 0.85f);
    for (int midiNote : { 57, 59, 62 })
        single (midiNote, 1, 0.85f);
    single (64, 2, 1.0f);
    single (62, 1, 0.8f);
    single (59, 1, 0.8f);
    single (55, 1, 0.8f);

    // A final chord, left to ring.
    chord (e5, 5, 1.0f, false);
    return notes;
}
} // namespace

juce::AudioBuffer<float> synthesiseDemoRiff (double sampleRate)
{
    const auto notes = riff();
    double end = 0.0;
    for (const auto& n : notes)
        end = std::max (end, n.start + n.length);

    juce::AudioBuffer<float> buffer (1, (int) std::lround ((end + 0.25) * sampleRate));
    buffer.clear();

    juce::Random random (0x5eed);
    for (const auto& note : notes)
        addString (buffer, sampleRate, note, random);

    // The pickup's and cable's gentle treble roll-off, then DI level and the box's own hiss.
    auto* samples = buffer.getWritePointer (0);
    const int numSamples = buffer.getNumSamples();
    const float a = (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 5000.0 / sampleRate);
    float state = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        samples[i] = state = (1.0f - a) * samples[i] + a * state;

    const float peak = buffer.getMagnitude (0, 0, numSamples);
    if (peak > 0.0f)
        buffer.applyGain (peakLevel / peak);

    const float hissScale = hissLevel * std::sqrt (3.0f);
    for (int i = 0; i < numSamples; ++i)
        samples[i] += hissScale * (random.nextFloat() * 2.0f - 1.0f);

    // Fade the last ring out so that the file ends in silence.
    const int fade = std::min (numSamples, (int) std::lround (0.2 * sampleRate));
    buffer.applyGainRamp (0, numSamples - fade, fade, 1.0f, 0.0f);
    return buffer;
}
} // namespace brimlow
