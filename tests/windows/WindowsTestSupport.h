#pragma once

#include "support/TempFolder.h"
#include "windows/Dialogs.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace brimlow::test
{

// A fresh folder below the system's temporary folder, deleted again at the end of the test.
struct TempFolder
{
    TempFolder()
    {
        root = brimlow::test::createUniqueTempFolder ("brimlow-windows-test");
    }
    ~TempFolder() { root.deleteRecursively(); }

    juce::File folder (const juce::String& relativePath) const
    {
        auto f = root.getChildFile (relativePath);
        f.createDirectory();
        return f;
    }

    juce::File root;
};

// Points XDG_DATA_HOME (the root of the settings and presets tree) at a temporary folder for
// the lifetime of the object.
struct ScopedDataHome
{
    ScopedDataHome()
    {
        if (const char* value = std::getenv ("XDG_DATA_HOME"))
            previous = value, hadPrevious = true;
        setenv ("XDG_DATA_HOME", temp.root.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedDataHome()
    {
        if (hadPrevious)
            setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("XDG_DATA_HOME");
    }

    juce::File settingsFolder() const { return temp.root.getChildFile ("Velmora/Settings"); }

    TempFolder temp;
    juce::String previous;
    bool hadPrevious = false;
};

// The dialogs of the Settings window answered by the test: folder requests are held until the
// test answers them, messages are recorded.
struct ScriptedDialogs : brimlow::Dialogs
{
    struct Request
    {
        juce::String title;
        juce::File startFolder;
        std::function<void (const juce::String&)> onChosen;
    };
    struct Message
    {
        juce::String title, text;
        bool isWarning;
    };

    void chooseFolder (const juce::String& title, const juce::File& startFolder,
                       std::function<void (const juce::String&)> onChosen) override
    {
        requests.push_back ({ title, startFolder, std::move (onChosen) });
    }

    void showMessage (const juce::String& title, const juce::String& text, bool isWarning) override
    {
        messages.push_back ({ title, text, isWarning });
    }

    // Answers the latest folder request as a chooser's confirm would.
    void answer (const juce::String& chosenPath)
    {
        ASSERT_FALSE (requests.empty());
        auto request = std::move (requests.back());
        requests.pop_back();
        request.onChosen (chosenPath);
    }

    std::vector<Request> requests;
    std::vector<Message> messages;
};

inline void pumpMessages (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// A left click (press and release) at the component's centre, delivered as mouse events.
inline void click (juce::Component& component)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto position = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent down (source, position, juce::ModifierKeys::leftButtonModifier,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, position, now, 1, false);
    const juce::MouseEvent up (source, position, juce::ModifierKeys(),
                               juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                               &component, &component, now, position, now, 1, false);
    component.mouseDown (down);
    component.mouseUp (up);
}

// True when the two colours differ by at most `tolerance` in every channel.
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    auto close = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };
    return close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen())
           && close (a.getBlue(), b.getBlue()) && close (a.getAlpha(), b.getAlpha());
}

// Number of pixels in the area whose colour is near the given one.
inline int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += near (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}

} // namespace brimlow::test
