#include "OutputFile.h"

#ifdef __linux__
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
#endif

namespace brimlow
{
bool reachedTheFile (juce::FileOutputStream& stream)
{
    return stream.getStatus().wasOk() && stream.getFile().getSize() >= stream.getPosition();
}

bool replaceTargetWithTemporary (const juce::TemporaryFile& temp)
{
    const auto& file = temp.getFile();
    const auto& target = temp.getTargetFile();
    if (! file.existsAsFile())
        return false;

#ifdef __linux__
    // A folder in the target's place would be swapped in as well: left to the rename, which refuses it.
    if (! target.isDirectory())
    {
        const auto from = file.getFullPathName(), to = target.getFullPathName();
        if (::renameat2 (AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_EXCHANGE) == 0)
        {
            file.deleteFile(); // the old content now; TemporaryFile tries again should this fail
            return true;
        }
        if (errno == ENOENT) // no target yet
            return ::rename (from.toRawUTF8(), to.toRawUTF8()) == 0;
        // Anything else (a file system without the swap, a target on another one) takes the
        // ordinary way below.
    }
#endif
    return temp.overwriteTargetFileWithTemporary();
}

juce::Result writeThroughTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    juce::TemporaryFile temp (target);
    {
        juce::FileOutputStream stream (temp.getFile());
        const bool written = stream.openedOk() && write (stream);
        if (written)
            stream.flush();
        if (! written || ! reachedTheFile (stream))
            return juce::Result::fail ("cannot write " + target.getFullPathName()
                                       + (stream.getStatus().failed() ? ": " + stream.getStatus().getErrorMessage()
                                                                      : juce::String()));
    }
    if (! replaceTargetWithTemporary (temp))
        return juce::Result::fail ("cannot replace " + target.getFullPathName());
    return juce::Result::ok();
}
} // namespace brimlow
