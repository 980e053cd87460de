// Helpers for driving widgets headless: synthetic mouse events, message-loop pumping, pixel
// probes of component snapshots and small synthetic film strips.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brimlow::test
{

namespace widgettest
{
// A mouse event on the component at a local position, with the given buttons/modifiers.
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                             juce::ModifierKeys mods = {}, int numberOfClicks = 1,
                             juce::Point<float> mouseDownPosition = {}, bool wasDragged = false);

juce::MouseWheelDetails wheelUp();

// Buttons keep their mouse handlers protected; events reach them through the component interface.
inline juce::Component& asComponent (juce::Component& c) { return c; }

// Sets the application's modifier state for the duration of a scope.
struct ScopedModifiers
{
    explicit ScopedModifiers (juce::ModifierKeys mods);
    ~ScopedModifiers();
    const juce::ModifierKeys previous;
};

// Runs the message loop for the given time (timers fire inside it).
void pump (int milliseconds);

// Milliseconds since construction. On a loaded machine a pump can overrun: "not yet" checks of a
// timer only hold while less time than the timer's delay has really passed.
struct Clock
{
    double elapsed() const { return juce::Time::getMillisecondCounterHiRes() - start; }
    const double start = juce::Time::getMillisecondCounterHiRes();
};

// Runs the message loop until the condition holds or the time is up; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 3000);

juce::Image snapshot (juce::Component&);
juce::Colour pixel (juce::Component&, int x, int y);

// True when both colours agree within the tolerance on every channel (anti-aliasing, premultiplication).
bool near (juce::Colour a, juce::Colour b, int tolerance = 3);

// A strip of solid frames; frame i has red = i, green = 0x40, blue = 0xc0, opaque.
juce::Image numberedStrip (int numFrames, int frameWidth, int frameHeight, bool horizontal = false);
juce::Colour numberedFrameColour (int index);

// The frame number a snapshot pixel of a numbered strip shows, or -1 when transparent.
int frameShownAt (juce::Component&, int x, int y);
} // namespace widgettest

// Tests that need real desktop windows (keyboard focus, desktop bubbles) run only under a window
// manager: ctest runs them through with-window-manager.sh. Elsewhere they are skipped.
#define REQUIRE_WINDOW_MANAGER()                                                     \
    if (! widgettest::hasWindowManager())                                            \
        GTEST_SKIP() << "needs a window manager (run through with-window-manager.sh)"

namespace widgettest
{
bool hasWindowManager();
}

} // namespace brimlow::test
