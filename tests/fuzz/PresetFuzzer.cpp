// Preset files through the processor's preset loading path. A preset sets the sound only: the
// window size and HQ stay as they were, whatever the file holds.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = fuzzing::processor();
    const auto file = fuzzing::writeInput ("fuzz.aup", data, size);

    const auto hq = p.hqParam->getValue();
    const int width = p.editorWidth, height = p.editorHeight;

    p.loadPresetFile (file);

    FUZZ_CHECK (p.hqParam->getValue() == hq);
    FUZZ_CHECK (p.editorWidth == width && p.editorHeight == height);
    for (auto* parameter : p.getParameters())
        FUZZ_CHECK (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);

    // What the editor shows of it.
    for (auto* parameter : p.getParameters())
        juce::ignoreUnused (parameter->getCurrentValueAsText());

    juce::MemoryBlock state;
    p.getStateInformation (state);
    fuzzing::processAndCheck (p);
    return 0;
}
