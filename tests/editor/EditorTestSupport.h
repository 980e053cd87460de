// A processor and its editor, headless, with the dialogs and the browser behind test seams.
#pragma once

#include "support/XErrorTolerance.h"
#include "storage/StorageTestSupport.h"
#include "editor/BrimlowEditor.h"

#include <functional>
#include <memory>
#include <vector>

namespace brimlow::test
{


// Answers the dialogs later, when the test says so, and records what they were asked. The
// pending answers live outside the dialogs object, which dies with the editor.
struct DeferredDialogs : brimlow::Dialogs
{
    struct Pending
    {
        juce::StringArray asked;
        juce::StringArray errors;
        std::function<void (const juce::File&)> chosen;
        std::function<void (bool)> answered;
    };

    explicit DeferredDialogs (std::shared_ptr<Pending> p) : pending (std::move (p)) {}

    void chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& patterns,
                           std::function<void (const juce::File&)> onChosen) override
    {
        pending->asked.add ("save:" + title + "|" + start.getFullPathName() + "|" + patterns);
        pending->chosen = std::move (onChosen);
    }

    void confirmOkCancel (const juce::String& title, const juce::String& message,
                          std::function<void (bool)> onAnswer) override
    {
        pending->asked.add ("box:" + title + "|" + message);
        pending->answered = std::move (onAnswer);
    }

    void showMessage (const juce::String& title, const juce::String& message, bool) override
    {
        pending->errors.add (title + "|" + message);
    }

    std::shared_ptr<Pending> pending;
};

struct RecordingBrowser : brimlow::BrowserLauncher
{
    explicit RecordingBrowser (std::shared_ptr<juce::StringArray> o) : opened (std::move (o)) {}
    bool openWebPage (const juce::String& address) override
    {
        opened->add (address);
        return true;
    }
    std::shared_ptr<juce::StringArray> opened;
};

// Records what the host hears from the processor: values and change gestures by index.
struct HostRecorder : juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.add ("set " + juce::String (index) + " " + juce::String (value));
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.add ("begin " + juce::String (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.add ("end " + juce::String (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Only the gesture events, in order.
    juce::StringArray gestures() const
    {
        juce::StringArray result;
        for (const auto& e : events)
            if (! e.startsWith ("set "))
                result.add (e);
        return result;
    }

    juce::AudioProcessor& processor;
    juce::StringArray events;
};

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<BrimlowProcessor>(); }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    BrimlowEditor& openEditor()
    {
        editor.reset();
        dialogs = std::make_shared<DeferredDialogs::Pending>();
        opened = std::make_shared<juce::StringArray>();
        EditorSeams seams;
        seams.dialogs = std::make_unique<DeferredDialogs> (dialogs);
        seams.browser = std::make_unique<RecordingBrowser> (opened);
        editor = std::make_unique<BrimlowEditor> (*processor, std::move (seams));
        pumpMessages (10);
        return *editor;
    }

    // Runs the editor's timer (and anything else queued) for a while.
    static void pump (int milliseconds = 80) { pumpMessages (milliseconds); }

    TempDataHome home;
    std::unique_ptr<BrimlowProcessor> processor;
    std::unique_ptr<BrimlowEditor> editor;
    std::shared_ptr<DeferredDialogs::Pending> dialogs;
    std::shared_ptr<juce::StringArray> opened;
};

// Synthetic mouse events on a component, in its own coordinates.
struct Mouse
{
    static juce::MouseEvent event (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt,
                                   juce::ModifierKeys mods, int clicks = 1, bool dragged = false)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (source, at, mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, downAt, now, clicks, dragged);
    }

    // Press, drag vertically by dy pixels (upwards when negative) and release, as a user would.
    static void drag (juce::Component& c, float dy, std::function<void()> whileHeld = {})
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        juce::ModifierKeys::currentModifiers = left;
        c.mouseDown (event (c, centre, centre, left));
        for (int step = 1; step <= 4; ++step)
            c.mouseDrag (event (c, centre.translated (0, dy * (float) step / 4.0f), centre, left, 1, true));
        if (whileHeld)
            whileHeld();
        juce::ModifierKeys::currentModifiers = {};
        c.mouseUp (event (c, centre.translated (0, dy), centre, {}, 1, dy != 0.0f));
    }

    static void click (juce::Component& c)
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        juce::ModifierKeys::currentModifiers = left;
        c.mouseDown (event (c, centre, centre, left));
        juce::ModifierKeys::currentModifiers = {};
        c.mouseUp (event (c, centre, centre, {}));
    }
};

// Where a part of the window lies, in editor coordinates (the parts sit in the window's sections).
inline juce::Rectangle<int> boundsInEditor (juce::Component& editor, const juce::Component& part)
{
    return editor.getLocalArea (part.getParentComponent(), part.getBounds());
}

// A pixel of the editor as it is drawn, in editor coordinates.
inline juce::Colour pixelAt (juce::Component& c, int x, int y)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (x, y);
}

} // namespace brimlow::test
