// The settings folder of this test run (below $XDG_DATA_HOME, which the test main points at a
// temporary folder), created with a settings file for one test and removed afterwards.
#pragma once

#include "storage/PluginSettings.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
struct SettingsFolder
{
    explicit SettingsFolder (bool newsfeedDisabled)
    {
        PluginSettings settings;
        folder = juce::File (settings.settingsPath);
        EXPECT_TRUE (folder.createDirectory().wasOk());
        settings.newsfeedDisabled = newsfeedDisabled;
        EXPECT_TRUE (saveSettings (settings));
    }

    ~SettingsFolder() { folder.getParentDirectory().deleteRecursively(); }

    juce::File cache() const { return folder.getChildFile ("newsfeed.xml"); }

    juce::File folder;
};
} // namespace brimlow::test
