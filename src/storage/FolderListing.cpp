/*
 * Lists folders with POSIX calls and decides which of the sub-folders found a tree walk may
 * descend into. The caller passes one FolderWalkLimits by reference through its listFolder calls,
 * so the budget of names is shared by the whole walk. Before descending, it hands the entry to
 * mayEnterFolder, with the root and ancestors in the form canonicalPath returns, because they are
 * compared as text.
 */
#include "storage/FolderListing.h"

#include "storage/StorageFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace brimlow
{
namespace
{
void logSkippedNameOnce (const juce::File& folder)
{
    static std::atomic<bool> logged { false };
    if (! logged.exchange (true))
        juce::Logger::writeToLog ("The Brimlow: skipping file names that are not valid UTF-8 in "
                                  + folder.getFullPathName() + " (and wherever else they occur)");
}
} // namespace

std::vector<FolderEntry> listFolder (const juce::File& folder, FolderWalkLimits& limits)
{
    std::vector<FolderEntry> entries;
    if (folder == juce::File())
        return entries;

    const auto parent = folder.getFullPathName();
    DIR* dir = opendir (parent.toRawUTF8());
    if (dir == nullptr)
        return entries;

    const auto prefix = parent.endsWithChar ('/') ? parent : parent + "/";

    while (limits.entriesLeft > 0)
    {
        const auto* entry = readdir (dir);
        if (entry == nullptr)
            break;

        const char* name = entry->d_name;
        if (std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0)
            continue;

        // Counted before the name is checked, so skipped names use up the budget too.
        --limits.entriesLeft;

        if (! isStrictUtf8 (name, std::strlen (name)))
        {
            logSkippedNameOnce (folder);
            continue;
        }

        FolderEntry found;
        found.file = juce::File (prefix + juce::String::fromUTF8 (name));

        const auto path = found.file.getFullPathName();
        struct stat info {};
        if (lstat (path.toRawUTF8(), &info) != 0)
            continue;

        // isLink must be set first, because stat then overwrites info with the link's target.
        found.isLink = S_ISLNK (info.st_mode);
        if (found.isLink && stat (path.toRawUTF8(), &info) != 0)
            info.st_mode = 0; // a dangling link: neither folder nor file worth reading

        found.isFolder = S_ISDIR (info.st_mode);
        entries.push_back (std::move (found));
    }

    closedir (dir);
    return entries;
}

std::string canonicalPath (const juce::File& file)
{
    char* resolved = realpath (file.getFullPathName().toRawUTF8(), nullptr);
    if (resolved == nullptr)
        return {};

    // realpath allocated this buffer with malloc, so it is copied and then freed here.
    std::string result (resolved);
    std::free (resolved);
    return result;
}

bool mayEnterFolder (const FolderEntry& entry, int depth, const std::string& canonicalRoot,
                     const std::vector<std::string>& ancestors)
{
    if (! entry.isFolder || depth > FolderWalkLimits::maxDepth || canonicalRoot.empty())
        return false;

    if (! entry.isLink)
        return true;

    // The added "/" keeps siblings out: for the root /a/presets, /a/presets/x passes, but
    // /a/presets2 and the root itself do not. A root of "/" would give the prefix "//", hence its
    // own case.
    const auto target = canonicalPath (entry.file);
    const auto inside = canonicalRoot == "/" ? target.size() > 1
                                             : target.rfind (canonicalRoot + "/", 0) == 0;
    return inside && std::find (ancestors.begin(), ancestors.end(), target) == ancestors.end();
}
} // namespace brimlow
