#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace brimlow
{
// Every file the tool writes goes to a temporary file beside it first and replaces the old file
// only once it is complete: a failed run leaves the previous file as it was.

// Whether everything written to a file stream reached the file, once the stream's buffer has been
// written out. A short write (a full disk, a file size limit) sets no error status: the stream
// drops the rest of its buffer without a word.
bool reachedTheFile (juce::FileOutputStream& stream);

// Puts a complete temporary file in place of its target; false, with the target untouched, when
// it cannot. Where the file system can swap two names in one step, the two are swapped and the
// old content deleted after: the target is never missing, and the new data need not reach the
// disk first (a rename over an existing file makes ext4 allocate the renamed file's blocks inside
// the rename, milliseconds for a few megabytes).
bool replaceTargetWithTemporary (const juce::TemporaryFile& temp);

// Writes a whole file through a temporary one: write fills the stream and says whether it could.
// A failure is returned as a message naming the file.
juce::Result writeThroughTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write);
} // namespace brimlow
