#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{
// A link from the news server made safe to hand to a browser: only absolute http and https
// links with a host pass (anything else gives empty text), and every byte outside the plain
// URL characters - quotes, backticks, "$", brackets, spaces, control and non-ASCII bytes - is
// percent-encoded, so no part of it can mean anything to a shell.
juce::String makeSafeNewsLink (const juce::String& url);
} // namespace velmora
