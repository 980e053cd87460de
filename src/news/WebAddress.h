// The one rule for an address handed to a browser: news links from the server, and the editor's
// own links from build settings, all pass through it before the system sees them.
//
// The desktop's opener gets the address as one argument, with no shell in between; but the
// opener is itself a script that hands it on to a browser's command line, so an address never
// carries anything a shell would act on.
#pragma once

#include <juce_core/juce_core.h>

namespace brimlow
{
// The address as it may be handed to the system: only "http" and "https" addresses with a host
// are accepted (empty result otherwise); surrounding white space is dropped, and every byte
// outside the unreserved and reserved characters of URI syntax is percent-encoded, as are "$",
// "'", "(" and ")". A "%" already followed by two hex digits stays as it is.
juce::String makeSafeWebAddress (const juce::String& address);
} // namespace brimlow
