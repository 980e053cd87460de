// The window's controls operated with the pointer inside the shipped VST3, as a user in a DAW
// operates them: X test events on the display move, press and turn the wheel over the plug-in's
// own window, and the host must hear each change as one gesture: begin, value, end.

#include "HostWindow.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <map>

namespace brimlow::test
{
namespace
{
using hosttest::HostWindow;
using hosttest::pump;

// What the host hears, parameter by parameter, in order.
struct HostLog : juce::AudioProcessorListener
{
    explicit HostLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.add ("set " + juce::String (index)); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + juce::String (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Empty when every value arrived inside a gesture of its own parameter and every gesture
    // carries a value and ends; otherwise what went wrong. touched: the parameters it saw.
    juce::String check (juce::Array<int>& touched) const
    {
        std::map<int, int> open; // parameter -> values in its open gesture
        for (const auto& e : events)
        {
            const auto index = e.fromFirstOccurrenceOf (" ", false, false).getIntValue();
            touched.addIfNotAlreadyThere (index);
            if (e.startsWith ("begin "))
            {
                if (open.count (index) != 0)
                    return "a second begin for " + juce::String (index);
                open[index] = 0;
            }
            else if (e.startsWith ("set "))
            {
                if (open.count (index) == 0)
                    return "a value outside a gesture for " + juce::String (index);
                ++open[index];
            }
            else
            {
                if (open.count (index) == 0)
                    return "an end without a begin for " + juce::String (index);
                if (open[index] == 0)
                    return "a gesture without a value for " + juce::String (index);
                open.erase (index);
            }
        }
        return open.empty() ? juce::String() : juce::String ("a gesture left open");
    }

    juce::AudioProcessor& processor;
    juce::StringArray events;
};

// The real pointer and keyboard of the X display.
struct Pointer
{
    Pointer() : display (XOpenDisplay (nullptr)) {}
    ~Pointer() { if (display != nullptr) XCloseDisplay (display); }

    void moveTo (juce::Point<int> p)
    {
        XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
        flush (15);
    }

    void button (unsigned int which, bool down)
    {
        XTestFakeButtonEvent (display, which, down ? True : False, CurrentTime);
        flush (25);
    }

    void click (juce::Point<int> p)
    {
        moveTo (p);
        button (1, true);
        button (1, false);
    }

    void drag (juce::Point<int> from, int dy)
    {
        moveTo (from);
        button (1, true);
        for (int step = 1; step <= 4; ++step)
            moveTo (from.translated (0, dy * step / 4));
        button (1, false);
    }

    void key (KeySym symbol, bool down)
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, symbol), down ? True : False, CurrentTime);
        flush (15);
    }

    void flush (int milliseconds)
    {
        XFlush (display);
        pump (milliseconds);
    }

    Display* display;
};

// The whole screen as a PNG in the temporary folder, for a failure to be looked at.
juce::String grabScreen (Display* display, const juce::String& name)
{
    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, root, &attributes);
    const auto width = juce::jmin (attributes.width, 800), height = juce::jmin (attributes.height, 700);
    auto* xImage = XGetImage (display, root, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (xImage == nullptr)
        return "(no screen)";

    juce::Image image (juce::Image::RGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto pixel = XGetPixel (xImage, x, y);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff),
                                                  (juce::uint8) (pixel & 0xff)));
        }
    XDestroyImage (xImage);

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("brimlow-" + name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file.getFullPathName();
}

} // namespace

TEST (Vst3Gestures, EveryControlOfTheWindowWritesInsideOneGesturePerParameter)
{
    hosttest::tolerateXErrors();
    auto instance = hosttest::loadBuilt ("VST3");
    ASSERT_NE (instance, nullptr);
    Pointer pointer;
    ASSERT_NE (pointer.display, nullptr) << "run under a display (xvfb-run)";
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE (XTestQueryExtension (pointer.display, &eventBase, &errorBase, &major, &minor));

    HostWindow window (*instance, 300);
    ASSERT_NE (window.editor, nullptr);
    ASSERT_EQ (window.editor->getWidth(), 700);

    const auto indexOf = [&] (const char* name) { return hosttest::parameterNamed (*instance, name)->getParameterIndex(); };

    struct Action
    {
        const char* what;
        std::function<void()> act;
        juce::Array<int> expected; // the parameters the host must hear about
    };

    // Points of the design: knob centres, the footswitch, the preset bar's HQ and randomise
    // buttons, and the TYPE menu with its "Fat" entry in the menu that opens above it.
    const auto gain = window.at (246, 124), tone = window.at (352, 124), volume = window.at (463, 124);
    const auto mix = window.at (458, 581);

    const Action actions[] = {
        { "drag Gain", [&] { pointer.drag (gain, -40); }, { indexOf ("Gain") } },
        { "drag Mix", [&] { pointer.drag (mix, 30); }, { indexOf ("Mix") } }, // down: it starts at its top, 100 %
        { "double-click Tone", [&] {
              pointer.drag (tone, -30); // away from its default first
              pump (450);
              pointer.click (tone);
              pointer.click (tone);
          }, { indexOf ("Tone") } },
        { "Alt-click Volume", [&] {
              pointer.drag (volume, -30); // away from its default first
              pointer.key (XK_Alt_L, true);
              pointer.click (volume);
              pointer.key (XK_Alt_L, false);
          }, { indexOf ("Volume") } },
        { "wheel on Gain", [&] { pointer.moveTo (gain); pointer.button (4, true); pointer.button (4, false); }, { indexOf ("Gain") } },
        { "footswitch", [&] { pointer.click (window.at (347, 375)); }, { indexOf ("Power") } },
        { "HQ", [&] { pointer.click (window.at (142, 18)); }, { indexOf ("HQ") } },
        { "randomise", [&] { pointer.click (window.at (169, 19)); },
          { indexOf ("Gain"), indexOf ("Tone"), indexOf ("Volume"), indexOf ("Input Gain"), indexOf ("Output Gain"),
            indexOf ("Mix"), indexOf ("Noise Gate"), indexOf ("Circuit Type") } },
        { "TYPE menu", [&] {
              pointer.click (window.at (238, 581)); // opens above the box: Default, Fat, Hot
              pump (350);
              pointer.moveTo (window.at (238, 547));
              pump (150);
              pointer.button (1, true);
              pointer.button (1, false);
          }, { indexOf ("Circuit Type") } },
    };

    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.what);
        // The TYPE menu's "Fat" must be a change: randomise may have chosen it.
        if (juce::String (action.what) == "TYPE menu")
            hosttest::parameterNamed (*instance, "Circuit Type")->setValue (0.0f);
        pump (450); // past the double-click time of the previous action
        HostLog log (*instance);
        action.act();
        pump (120);

        juce::Array<int> touched;
        EXPECT_EQ (log.check (touched), "") << log.events.joinIntoString (", ");
        touched.sort();
        auto expected = action.expected;
        expected.sort();
        EXPECT_EQ (touched, expected) << log.events.joinIntoString (", ") << " (screen: "
                                      << (touched == expected ? juce::String() : grabScreen (pointer.display, juce::String (action.what).replaceCharacter (' ', '-')))
                                      << ")";
    }
}
} // namespace brimlow::test
