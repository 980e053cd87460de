/*
 * Supplies synthetic input to widget tests and reads back what a component draws. Mouse and wheel
 * events are built by hand and handed to a component, while timers get their turn inside pump,
 * which pumpUntil calls in short slices. On the output side snapshot feeds pixel, and pixel feeds
 * frameShownAt, which decodes the frame index that numberedStrip painted into the red channel. The
 * modifier state belongs to the whole process, so ScopedModifiers puts back what it found.
 */
#include "WidgetTestSupport.h"

#include "support/XErrorTolerance.h"

#include <cstdlib>

namespace brimlow::test
{

namespace widgettest
{
// The target is both the event's component and its originator, so the position counts as local to
// it. Event and mouse-down share one time stamp, which makes the press zero milliseconds long.
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                             int numberOfClicks, juce::Point<float> mouseDownPosition, bool wasDragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, mouseDownPosition, now,
                             numberOfClicks, wasDragged);
}

juce::MouseWheelDetails wheelUp()
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = 0.25f;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}

// The old state is saved in the initialiser list, before the body overwrites it; nested scopes
// therefore unwind in reverse order.
ScopedModifiers::ScopedModifiers (juce::ModifierKeys mods)
    : previous (juce::ModifierKeys::currentModifiers)
{
    juce::ModifierKeys::currentModifiers = mods;
}

ScopedModifiers::~ScopedModifiers()
{
    juce::ModifierKeys::currentModifiers = previous;
}

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    // The condition is tested before the first pump, so one that already holds returns without
    // dispatching anything.
    while (! condition() && juce::Time::getMillisecondCounter() < end)
        pump (20);
    // Asked once more, so a condition met during the last slice still counts. It must therefore
    // bear repeated calls.
    return condition();
}

juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

juce::Colour pixel (juce::Component& c, int x, int y)
{
    return snapshot (c).getPixelAt (x, y);
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    // The limit is inclusive: with a tolerance of 3, 0xcc matches 0xcf but not 0xd0.
    return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance
        && std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

juce::Colour numberedFrameColour (int index)
{
    // The index is narrowed to eight bits, so frames 0 to 255 are distinct and 256 would look like
    // 0.
    return juce::Colour ((juce::uint8) index, (juce::uint8) 0x40, (juce::uint8) 0xc0, (juce::uint8) 0xff);
}

juce::Image numberedStrip (int numFrames, int frameWidth, int frameHeight, bool horizontal)
{
    juce::Image strip (juce::Image::ARGB, horizontal ? frameWidth * numFrames : frameWidth,
                       horizontal ? frameHeight : frameHeight * numFrames, true);
    juce::Graphics g (strip);

    for (int i = 0; i < numFrames; ++i)
    {
        g.setColour (numberedFrameColour (i));
        if (horizontal)
            g.fillRect (i * frameWidth, 0, frameWidth, frameHeight);
        else
            g.fillRect (0, i * frameHeight, frameWidth, frameHeight);
    }

    return strip;
}

int frameShownAt (juce::Component& c, int x, int y)
{
    const auto shown = pixel (c, x, y);
    // Must come before the red channel is read: a transparent pixel has red 0 and would pass for
    // frame 0.
    if (shown.getAlpha() == 0)
        return -1;

    return shown.getRed();
}
} // namespace widgettest

namespace widgettest
{
bool hasWindowManager()
{
    if (juce::SystemStats::getEnvironmentVariable ("BRIMLOW_WINDOW_MANAGER", {}) != "1")
        return false;

    // The manager may still be interning its atoms when JUCE looks them up at start-up (a slow,
    // instrumented build loses that race): a window property on a missing atom is then a harmless
    // BadAtom, which Xlib's default handler would turn into the end of the run.
    tolerateMissingWindowManager();
    return true;
}
} // namespace widgettest

} // namespace brimlow::test
