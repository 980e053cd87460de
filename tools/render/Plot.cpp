/*
 * Draws two waveform panels above a shared spectrum panel and saves them as a PNG, working from
 * two SignalAnalysis objects that are already filled. writePlot lays out the panels and encodes
 * the image; drawWaveform turns envelope columns into vertical bars, and drawSpectra averages
 * spectrum bins into pixel columns. The pixel constants tie the parts together: axis labels go
 * into the left margin, and plotWaveformColumns tells callers the panel width, so the envelope can
 * be collected at one column per pixel beforehand.
 */
#include "Plot.h"

#include "OutputFile.h"

#include <algorithm>
#include <cmath>

namespace brimlow
{
namespace
{
constexpr int width = 1400, height = 900;
// The left margin holds the axis labels: they start 4 pixels from the image edge and are left - 12
// = 58 wide, which ends them 8 pixels short of the panel.
constexpr int left = 70, right = 20;
constexpr int plotWidth = width - left - right;

const juce::Colour background (0xff171819);
const juce::Colour panel (0xff222326);
const juce::Colour text (0xfff0e9de);
// Derived from text, so it must stay below it: these constants are initialised in order of
// declaration.
const juce::Colour grid = text.withAlpha (0.16f);
const juce::Colour inputColour (0xff8fb3d9);
const juce::Colour outputColour (0xffe8a33d);

// A level that is not finite, as silence has on a decibel scale, is shown as -inf rather than
// formatted as a number.
juce::String decibelText (double gain)
{
    const auto dB = SignalAnalysis::toDecibels (gain);
    return std::isfinite (dB) ? juce::String (dB, 1) + " dBFS" : juce::String ("-inf dBFS");
}

// Takes the first listed step that splits the span into at most maxTicks intervals, so the list
// must stay ascending. 10 s with 14 allowed would give 20 intervals at 0.5 and gives 10 at 1.0, so
// the step is 1.0. Spans too long for 600 get 1200, whatever the count.
double niceStep (double span, int maxTicks)
{
    for (double step : { 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0 })
        if (span / step <= maxTicks)
            return step;
    return 1200.0;
}

void drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, const SignalAnalysis& signal,
                   juce::Colour colour, const juce::String& label)
{
    g.setColour (panel);
    g.fillRect (area);

    const float midY = (float) area.getCentreY();
    const float halfHeight = (float) area.getHeight() * 0.5f;

    g.setFont (13.0f);
    for (float level : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
    {
        const float y = midY - level * halfHeight;
        g.setColour (grid);
        g.drawHorizontalLine (juce::roundToInt (y), (float) area.getX(), (float) area.getRight());
        g.setColour (text.withAlpha (0.7f));
        g.drawText (juce::String (level, 1), area.getX() - left + 4, juce::roundToInt (y) - 8, left - 12, 16,
                    juce::Justification::centredRight);
    }

    const double seconds = (double) signal.getLength() / signal.getSampleRate();
    const double step = niceStep (seconds, 14);
    // The tolerance keeps the tick at the very end when the summed steps overshoot it by rounding.
    // A signal of length zero gets one tick at 0, and the max below keeps its position from being
    // 0 / 0.
    for (double t = 0.0; t <= seconds + 1.0e-9; t += step)
    {
        const int x = area.getX() + juce::roundToInt (t / std::max (seconds, 1.0e-9) * area.getWidth());
        g.setColour (grid);
        g.drawVerticalLine (x, (float) area.getY(), (float) area.getBottom());
        g.setColour (text.withAlpha (0.7f));
        g.drawText (juce::String (t, step < 1.0 ? 2 : 0) + " s", x - 40, area.getBottom() + 2, 80, 16,
                    juce::Justification::centred);
    }

    g.setColour (colour);
    const auto& envelope = signal.getEnvelope();
    for (size_t i = 0; i < envelope.size(); ++i)
    {
        const float x = (float) area.getX() + (float) i * (float) area.getWidth() / (float) envelope.size();
        // Rows grow downwards, so max gives the top edge. Clamping keeps samples beyond full scale
        // inside the panel, and the minimum height of one pixel keeps silence visible as a line.
        const float top = midY - juce::jlimit (-1.0f, 1.0f, envelope[i].max) * halfHeight;
        const float bottom = midY - juce::jlimit (-1.0f, 1.0f, envelope[i].min) * halfHeight;
        g.fillRect (x, top, 1.0f, std::max (1.0f, bottom - top));
    }

    g.setColour (text);
    g.setFont (15.0f);
    g.drawText (label + "   peak " + decibelText (signal.getPeak()) + ", RMS " + decibelText (signal.getRms()),
                area.reduced (8, 4), juce::Justification::topLeft);
}

void drawSpectra (juce::Graphics& g, juce::Rectangle<int> area, const SignalAnalysis& input, const SignalAnalysis& output)
{
    g.setColour (panel);
    g.fillRect (area);

    const double lowHz = 20.0;
    // The axis ends at half the sample rate when that is below 20 kHz: 32000 Hz audio stops at
    // 16000, and the 20k grid line is left out.
    const double highHz = std::min (20000.0, input.getSampleRate() * 0.5);
    const float topDb = 0.0f, bottomDb = -120.0f;

    auto xFor = [&] (double hz)
    {
        // Logarithmic, so equal ratios take equal widths: with highHz at 20000, 200 Hz lies log 10
        // / log 1000 = one third of the way across.
        return (float) area.getX() + (float) (std::log (hz / lowHz) / std::log (highHz / lowHz)) * (float) area.getWidth();
    };
    auto yFor = [&] (float dB)
    {
        return (float) area.getY() + (topDb - juce::jlimit (bottomDb, topDb, dB)) / (topDb - bottomDb) * (float) area.getHeight();
    };

    g.setFont (13.0f);
    for (float dB = topDb; dB >= bottomDb; dB -= 20.0f)
    {
        g.setColour (grid);
        g.drawHorizontalLine (juce::roundToInt (yFor (dB)), (float) area.getX(), (float) area.getRight());
        g.setColour (text.withAlpha (0.7f));
        g.drawText (juce::String ((int) dB) + " dB", area.getX() - left + 4, juce::roundToInt (yFor (dB)) - 8,
                    left - 12, 16, juce::Justification::centredRight);
    }
    for (double hz : { 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
    {
        if (hz > highHz)
            break;
        const int x = juce::roundToInt (xFor (hz));
        g.setColour (grid);
        g.drawVerticalLine (x, (float) area.getY(), (float) area.getBottom());
        g.setColour (text.withAlpha (0.7f));
        g.drawText (hz >= 1000.0 ? juce::String (hz / 1000.0, 0) + "k" : juce::String ((int) hz), x - 30,
                    area.getBottom() + 2, 60, 16, juce::Justification::centred);
    }

    // One point per pixel column (mean power of the bins that fall into it), joined by lines.
    auto trace = [&] (const SignalAnalysis& signal, juce::Colour colour)
    {
        const auto spectrum = signal.getSpectrumDecibels();
        std::vector<double> sum ((size_t) area.getWidth(), 0.0);
        std::vector<int> count ((size_t) area.getWidth(), 0);
        // Starts at 1 because bin 0 is 0 Hz, which has no place on a logarithmic axis.
        for (size_t bin = 1; bin < spectrum.size(); ++bin)
        {
            const double hz = signal.getBinFrequency ((int) bin);
            if (hz < lowHz || hz > highHz)
                continue;
            // A bin exactly at highHz maps to the panel's full width, one past the last column;
            // the limit puts it into the last one.
            const auto column = (size_t) juce::jlimit (0, area.getWidth() - 1, (int) (xFor (hz) - (float) area.getX()));
            // Averaging is done on power, not on decibels: 0 dB and -20 dB in one column give (1 +
            // 0.01) / 2 = 0.505, about -3 dB, where averaging the decibels would give -10.
            sum[column] += std::pow (10.0, spectrum[bin] / 10.0);
            ++count[column];
        }

        juce::Path path;
        bool started = false;
        for (size_t column = 0; column < sum.size(); ++column)
        {
            // At the low end the bins can lie further apart than the pixels; skipping the empty
            // columns lets the line run straight to the next filled one.
            if (count[column] == 0)
                continue;
            // The floor keeps log10 away from zero. It equals -200 dB, which yFor clamps to the
            // bottom of the panel.
            const auto dB = (float) (10.0 * std::log10 (std::max (1.0e-20, sum[column] / count[column])));
            const juce::Point<float> p ((float) area.getX() + (float) column, yFor (dB));
            if (started)
                path.lineTo (p);
            else
                path.startNewSubPath (p);
            started = true;
        }
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (1.5f));
    };

    trace (input, inputColour);
    // Drawn second, so the output lies over the input where the two meet.
    trace (output, outputColour);

    g.setFont (15.0f);
    auto legend = area.reduced (10, 6).removeFromTop (20);
    g.setColour (text);
    g.drawText ("Spectrum (averaged, dB re full-scale sine)", legend, juce::Justification::left);
    g.setColour (outputColour);
    // removeFromRight also shrinks legend, so "input" below lands to the left of "output".
    g.drawText ("output", legend.removeFromRight (80), juce::Justification::right);
    g.setColour (inputColour);
    g.drawText ("input", legend.removeFromRight (80), juce::Justification::right);
}
} // namespace

int plotWaveformColumns()
{
    return plotWidth;
}

bool writePlot (const juce::File& file, const SignalAnalysis& input, const SignalAnalysis& output,
                const juce::String& title, const juce::String& subtitle, juce::String& error)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    {
        // The context lives in its own scope so that drawing is finished before the image is
        // encoded below.
        juce::Graphics g (image);
        g.fillAll (background);

        g.setColour (text);
        g.setFont (juce::Font (20.0f, juce::Font::bold));
        g.drawText (title, left, 10, plotWidth, 26, juce::Justification::left);
        g.setFont (15.0f);
        g.setColour (text.withAlpha (0.8f));
        g.drawText (subtitle, left, 36, plotWidth, 20, juce::Justification::left);

        drawWaveform (g, { left, 70, plotWidth, 190 }, input, inputColour, "Input");
        drawWaveform (g, { left, 290, plotWidth, 190 }, output, outputColour, "Output");
        drawSpectra (g, { left, 520, plotWidth, 350 }, input, output);
    }

    const auto written = writeThroughTemporary (file, [&image] (juce::OutputStream& stream)
                                                { return juce::PNGImageFormat().writeImageToStream (image, stream); });
    // Assigned on success too, which leaves error empty then.
    error = written.getErrorMessage();
    return written.wasOk();
}
} // namespace brimlow
