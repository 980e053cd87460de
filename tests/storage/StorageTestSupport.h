#pragma once

#include "plugin/BrimlowProcessor.h"
#include "support/DataHome.h"
#include "support/StateDocuments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace brimlow::test
{

// Runs the message loop for a while, so that asynchronous change notifications arrive.
inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Counts how often the processor applies a document (each readStateXml notifies Gain once).
struct LoadCounter : juce::AudioProcessorParameter::Listener
{
    explicit LoadCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~LoadCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    int count = 0;
};

} // namespace brimlow::test
