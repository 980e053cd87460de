#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Listing the user's folders. Every folder the plug-in lists goes through here, never through
// juce::File::findChildFiles or DirectoryIterator: JUCE's listing sizes a name's buffer by
// decoding it and then copies the raw bytes, so a name that is not valid UTF-8 (a Latin-1 "à",
// a stray 0x80, an overlong form) writes past the block.
namespace brimlow
{
struct FolderEntry
{
    juce::File file;
    bool isFolder = false; // a folder, or a link to one
    bool isLink = false;   // a symbolic link (to anything)
};

// Bounds of one walk through a folder tree: the preset tree may hold a link to "/" or to the home
// folder, and presetsPath itself may be "/", yet the menu must open at once.
struct FolderWalkLimits
{
    static constexpr int maxDepth = 8;          // folders entered below the root
    static constexpr int maxEntries = 10000;    // names looked at in one walk

    int entriesLeft = maxEntries;
};

// The direct children of a folder, read byte for byte with opendir/readdir, hidden ones included,
// "." and ".." left out, in the order the file system returns them. A name that is not strict
// UTF-8 is skipped (the first one is logged, once per process). Reading stops when the limits'
// entries run out; empty when the folder cannot be read.
std::vector<FolderEntry> listFolder (const juce::File& folder, FolderWalkLimits& limits);

// The real path of a file (links and "..", "." resolved); empty when it cannot be resolved.
std::string canonicalPath (const juce::File& file);

// Whether a walk rooted at canonicalRoot may enter the sub-folder `entry`, found at `depth`
// below the root (1 for the root's own children): not deeper than the limits allow, and a folder
// link only when it leads to a folder inside the tree that is not the root or one of `ancestors`
// (the canonical paths of the folders the walk is in).
bool mayEnterFolder (const FolderEntry& entry, int depth, const std::string& canonicalRoot,
                     const std::vector<std::string>& ancestors);
} // namespace brimlow
