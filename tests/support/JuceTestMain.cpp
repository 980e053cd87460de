// GoogleTest entry point with JUCE's message manager and GUI subsystems initialised.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/TempFolder.h"

#include <cstdlib>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Every processor reads its settings and presets below $XDG_DATA_HOME: point it at
    // an empty folder of this run, so that no test ever sees or writes the user's own files.
    const auto dataHome = brimlow::test::createUniqueTempFolder ("brimlow-test-data");
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    dataHome.deleteRecursively();
    return result;
}
