/*
 * Paints a knob as a film strip frame over an optional picture of its background, and converts
 * between values and text, mostly through the parameter. The background is fetched while painting
 * and kept until the knob moves or changes size.
 */
#include "widgets/FilmStripKnob.h"

#include "widgets/FilmStrip.h"

#include <cmath>

namespace brimlow
{
FilmStripKnob::FilmStripKnob (const juce::Image& strip, juce::AudioProcessorParameter* parameterToUse,
                              int framesInStrip, bool horizontal)
    : frames (strip, framesInStrip, horizontal),
      parameter (parameterToUse)
{
    setTextBoxStyle (NoTextBox, false, 0, 0);
}

FilmStripKnob::~FilmStripKnob() = default;

void FilmStripKnob::paint (juce::Graphics& g)
{
    if (pictureBehind != nullptr)
    {
        if (behind.getWidth() != getWidth() || behind.getHeight() != getHeight())
            behind = pictureBehind();
        g.drawImageAt (behind, 0, 0);
    }

    frames.paintFrame (g, *this);
}

void FilmStripKnob::moved()
{
    // A move leaves the size as it was, so the size check in paint would not notice it; the null
    // image forces a new request.
    behind = {};
    juce::Slider::moved();
}

void FilmStripKnob::resized()
{
    behind = {};
    juce::Slider::resized();
}

//==============================================================================
juce::String FilmStripKnob::getTextFromValue (double value)
{
    // With no decimal places the parameter is not asked: 6.6 is shown as 7 plus the suffix.
    if (getNumDecimalPlacesToDisplay() > 0)
    {
        if (parameter == nullptr)
            return juce::Slider::getTextFromValue (value);

        return parameter->getText ((float) value, 2);
    }

    return juce::String (juce::roundToInt (value)) + getTextValueSuffix();
}

double FilmStripKnob::getValueFromText (const juce::String& text)
{
    if (parameter == nullptr)
        return juce::Slider::getValueFromText (text);

    return (double) parameter->getValueForText (text);
}
} // namespace brimlow
