// The processor's editor factory lives with the editor, so the processor's own sources need
// nothing from the editor.
#include "editor/BrimlowEditor.h"

namespace brimlow
{

juce::AudioProcessorEditor* BrimlowProcessor::createEditor()
{
    return new BrimlowEditor (*this);
}

} // namespace brimlow
