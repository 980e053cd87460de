/*
 * Shows a knob's current value text in a pop-up bubble and takes it away again. Mouse events and
 * the hover timer lead to show(), which builds a new Display, and then to refresh(), which fills
 * and places it. A null display pointer means that no bubble is up, so callers test it before
 * refresh(). The owner's timer waits out the hover; the Display's own timer waits to hide and ends
 * by having the owner delete that Display.
 */
#include "widgets/ValueBubble.h"

#include <cmath>

namespace brimlow
{
namespace
{
constexpr int hoverDelayMs = 500;
constexpr int hideDelayMs = 300;
constexpr int bubbleDistance = 15, bubbleArrowLength = 10;
} // namespace

ValueBubble::Display::Display (ValueBubble& ownerToUse, const juce::Font& fontToUse)
    : owner (ownerToUse), font (fontToUse)
{
}

void ValueBubble::Display::getContentSize (int& width, int& height)
{
    // Rounded up so that the text is not squeezed: 30.2 px of text gives 31 + 18 = 49.
    width = (int) std::ceil (font.getStringWidthFloat (text)) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void ValueBubble::Display::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (findColour (juce::TooltipWindow::textColourId));
    g.drawFittedText (text, { 0, 0, width, height }, juce::Justification::centred, 1);
}

void ValueBubble::Display::timerCallback()
{
    owner.hide(); // destroys this bubble: nothing of it may be touched afterwards
}

//==============================================================================
ValueBubble::ValueBubble (juce::Slider& knobToUse) : knob (knobToUse)
{
}

ValueBubble::~ValueBubble()
{
    display.reset();
}

void ValueBubble::show()
{
    if (! enabled)
        return;

    auto& lf = look != nullptr ? *look : knob.getLookAndFeel();
    // A new bubble replaces any old one, and a hide delay still running on the old one dies with
    // it.
    auto fresh = std::make_unique<Display> (*this, lf.getSliderPopupFont (knob));
    fresh->setAlwaysOnTop (true);
    fresh->setAllowedPlacement (lf.getSliderPopupPlacement (knob));
    fresh->setLookAndFeel (&lf);
    display = std::move (fresh);

    if (parent == nullptr)
        display->addToDesktop (0);
    else
        parent->addChildComponent (display.get(), -1);

    display->setVisible (true);
}

void ValueBubble::refresh()
{
    // The text must be set before setPosition(), which asks getContentSize() for the bubble's
    // size.
    display->text = knob.getTextFromValue (knob.getValue());
    display->setPosition (&knob, bubbleDistance, bubbleArrowLength);
    display->repaint();
}

void ValueBubble::pointerEntered()
{
    // Entering again restarts the full delay.
    startTimer (hoverDelayMs);
}

void ValueBubble::pointerLeft()
{
    display.reset();
    stopTimer();
}

void ValueBubble::pressed()
{
    // The application's modifier state, not the event's copy: a right button shows nothing.
    if (juce::ModifierKeys::currentModifiers.isLeftButtonDown())
        show();

    if (display != nullptr)
        refresh(); // an Alt-click has reset the value by now
}

void ValueBubble::dragged()
{
    if (display != nullptr)
        refresh();
}

void ValueBubble::released()
{
    if (display != nullptr)
        display->startTimer (hideDelayMs);
}

void ValueBubble::wheelTurned()
{
    show();

    if (display != nullptr)
    {
        refresh();
        display->startTimer (hideDelayMs);
    }
}

void ValueBubble::timerCallback()
{
    show();

    if (display != nullptr)
        refresh();

    // JUCE timers repeat, so without this the bubble would be rebuilt every 500 ms.
    stopTimer();
}
} // namespace brimlow
