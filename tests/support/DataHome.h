#pragma once

#include "support/TempFolder.h"

#include <cstdlib>

// A temporary data home: XDG_DATA_HOME points at it for the lifetime of the object, so that the
// settings and presets of every processor built meanwhile live below it .
struct TempDataHome
{
    TempDataHome()
    {
        if (const char* previous = std::getenv ("XDG_DATA_HOME"))
            previousValue = previous, hadPrevious = true;

        root = brimlow::test::createUniqueTempFolder ("brimlow-data-home");
        setenv ("XDG_DATA_HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~TempDataHome()
    {
        if (hadPrevious)
            setenv ("XDG_DATA_HOME", previousValue.toRawUTF8(), 1);
        else
            unsetenv ("XDG_DATA_HOME");
        root.deleteRecursively();
    }

    juce::String base() const { return root.getFullPathName(); }
    juce::File settingsFolder() const { return root.getChildFile ("Velmora/Settings"); }
    juce::File settingsFile() const { return settingsFolder().getChildFile ("The Brimlow.aus"); }
    juce::File presetsFolder() const { return root.getChildFile ("Velmora/Presets/The Brimlow"); }

    juce::File root;
    juce::String previousValue;
    bool hadPrevious = false;
};
