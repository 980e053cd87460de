// The bundles this build made, loaded as a host loads them, and the lookup every host test needs.
#pragma once

#include "hostlib/PluginHost.h"

#include <gtest/gtest.h>

namespace brimlow::test
{

namespace hosttest
{
// The VST3 binary sits in <bundle>/Contents/<architecture>/.
inline juce::File bundleFor (const juce::String& format)
{
    return format == "VST3" ? juce::File (BRIMLOW_VST3_BINARY_DIR).getParentDirectory().getParentDirectory()
                            : juce::File (BRIMLOW_LV2_BUNDLE);
}

// The built plug-in in the given format; a plug-in that does not load fails the test.
inline std::unique_ptr<juce::AudioPluginInstance> loadBuilt (const juce::String& format = "VST3",
                                                             double rate = 48000.0, int block = 512)
{
    juce::String error;
    auto instance = brimlow::loadPlugin (bundleFor (format), format, rate, block, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

// The parameter the host shows under this name; a missing one fails the test (nullptr).
inline juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& p, const juce::String& name)
{
    for (auto* param : p.getParameters())
        if (param->getName (100) == name)
            return param;
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}
} // namespace hosttest

} // namespace brimlow::test
