// Host state blocks: whatever a host hands to setStateInformation. The state the processor gives
// back must be a fixed point (reading it back changes nothing), and audio must stay finite.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = fuzzing::processor();

    p.setStateInformation (data, (int) size);

    juce::MemoryBlock first, second;
    p.getStateInformation (first);
    p.setStateInformation (first.getData(), (int) first.getSize());
    p.getStateInformation (second);
    FUZZ_CHECK (first == second);

    for (auto* parameter : p.getParameters())
        FUZZ_CHECK (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);
    FUZZ_CHECK (p.editorWidth >= 1 && p.editorHeight >= 1);

    fuzzing::processAndCheck (p);
    return 0;
}
