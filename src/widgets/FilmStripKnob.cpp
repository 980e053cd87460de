#include "widgets/FilmStripKnob.h"

#include "widgets/FilmStrip.h"

#include <cmath>

namespace brimlow
{
namespace
{
constexpr int hoverDelayMs = 500;
constexpr int hideDelayMs = 300;
constexpr int bubbleDistance = 15, bubbleArrowLength = 10;
} // namespace

//==============================================================================
FilmStripKnob::KnobPopupDisplayComponent::KnobPopupDisplayComponent (FilmStripKnob& ownerToUse, const juce::Font& fontToUse)
    : owner (ownerToUse), font (fontToUse)
{
}

void FilmStripKnob::KnobPopupDisplayComponent::getContentSize (int& width, int& height)
{
    width = (int) std::ceil (font.getStringWidthFloat (text)) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void FilmStripKnob::KnobPopupDisplayComponent::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId));
    g.drawFittedText (text, { 0, 0, width, height }, juce::Justification::centred, 1);
}

void FilmStripKnob::KnobPopupDisplayComponent::timerCallback()
{
    owner.hideBubble(); // destroys this bubble: nothing of it may be touched afterwards
}

//==============================================================================
FilmStripKnob::FilmStripKnob (const juce::Image& strip, juce::AudioProcessorParameter* parameterToUse,
                              int framesInStrip, bool horizontal)
    : numFrames (framesInStrip),
      isHorizontalStrip (horizontal),
      filmStrip (strip),
      frameWidth (filmstrip::frameSize (strip, framesInStrip, horizontal).getWidth()),
      frameHeight (filmstrip::frameSize (strip, framesInStrip, horizontal).getHeight()),
      parameter (parameterToUse)
{
    setTextBoxStyle (NoTextBox, false, 0, 0);
}

FilmStripKnob::~FilmStripKnob()
{
    bubble.reset();
}

void FilmStripKnob::paint (juce::Graphics& g)
{
    if (pictureBehind != nullptr)
    {
        if (behind.getWidth() != getWidth() || behind.getHeight() != getHeight())
            behind = pictureBehind();
        g.drawImageAt (behind, 0, 0);
    }

    sizedFrames.paintFrame (g, *this, filmStrip, numFrames, isHorizontalStrip, frameWidth, frameHeight);
}

void FilmStripKnob::moved()
{
    behind = {};
    juce::Slider::moved();
}

void FilmStripKnob::resized()
{
    behind = {};
    juce::Slider::resized();
}

//==============================================================================
void FilmStripKnob::showBubble()
{
    auto& lf = getLookAndFeel();
    auto fresh = std::make_unique<KnobPopupDisplayComponent> (*this, lf.getSliderPopupFont (*this));
    fresh->setAlwaysOnTop (true);
    fresh->setAllowedPlacement (lf.getSliderPopupPlacement (*this));
    fresh->setLookAndFeel (&lf);

    bubble = std::move (fresh);

    if (popupParent == nullptr)
        bubble->addToDesktop (0);
    else
        popupParent->addChildComponent (bubble.get(), -1);

    bubble->setVisible (true);
}

void FilmStripKnob::refreshBubble()
{
    bubble->text = getTextFromValue (getValue());
    bubble->setPosition (this, bubbleDistance, bubbleArrowLength);
    bubble->repaint();
}

void FilmStripKnob::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    startTimer (hoverDelayMs);
}

void FilmStripKnob::mouseExit (const juce::MouseEvent& e)
{
    bubble.reset();
    stopTimer();
    juce::Slider::mouseExit (e);
}

void FilmStripKnob::mouseDown (const juce::MouseEvent& e)
{
    fine.start (e);

    // The application's modifier state, not the event's copy.
    if (juce::ModifierKeys::currentModifiers.isLeftButtonDown() && showPopupBubble)
        showBubble();

    juce::Slider::mouseDown (e);

    // After the slider: an Alt-click has reset the value by now.
    if (bubble != nullptr)
        refreshBubble();
}

void FilmStripKnob::mouseDrag (const juce::MouseEvent& e)
{
    juce::Slider::mouseDrag (fine.drag (e));

    if (bubble != nullptr)
        refreshBubble();
}

void FilmStripKnob::mouseUp (const juce::MouseEvent& e)
{
    if (bubble != nullptr)
        bubble->startTimer (hideDelayMs);

    juce::Slider::mouseUp (e);
}

void FilmStripKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (showPopupBubble)
        showBubble();

    juce::Slider::mouseWheelMove (e, FineAdjustment::wheel (e, wheel));

    if (bubble != nullptr)
    {
        refreshBubble();
        bubble->startTimer (hideDelayMs);
    }
}

void FilmStripKnob::timerCallback()
{
    if (showPopupBubble)
        showBubble();

    if (bubble != nullptr)
        refreshBubble();

    stopTimer();
}

//==============================================================================
juce::String FilmStripKnob::getTextFromValue (double value)
{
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
