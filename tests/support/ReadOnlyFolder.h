#pragma once

#include <juce_core/juce_core.h>

// A folder nobody may write into while the object lives. The write bits go first; a process that
// may write all the same (root ignores them) binds the folder read-only onto itself, as a read-only
// file system, and undoes it at the end. isReadOnly() tells whether either worked.
namespace brimlow::test
{
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder (const juce::File& f) : folder (f)
    {
        folder.setReadOnly (true, false);
        if (! isReadOnly())
            mounted = run ({ "mount", "--bind", "-o", "ro", folder.getFullPathName(), folder.getFullPathName() })
                      && isReadOnly();
    }

    ~ReadOnlyFolder()
    {
        if (mounted)
            run ({ "umount", folder.getFullPathName() });
        folder.setReadOnly (false, false);
    }

    bool isReadOnly() const
    {
        const auto probe = folder.getChildFile (".write-probe");
        if (probe.create().failed())
            return true;
        probe.deleteFile();
        return false;
    }

private:
    static bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        return process.start (command, 0) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
    }

    juce::File folder;
    bool mounted = false;

    JUCE_DECLARE_NON_COPYABLE (ReadOnlyFolder)
};
} // namespace brimlow::test
