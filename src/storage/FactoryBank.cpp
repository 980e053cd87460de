/*
 * Installs the presets carried with the plug-in module into the factory folder under the given
 * presets path. A record file there holds the installed version and a digest of the preset names
 * and contents, and comparing it with the carried bank decides whether anything is copied. The
 * record is written last, after every preset has been replaced, so an install that stops halfway
 * is tried again on the next call.
 */
#include "storage/FactoryBank.h"

#include "storage/PresetFiles.h"
#include "storage/StorageFiles.h"

#include <cstdint>

namespace brimlow
{
namespace
{
juce::Array<juce::File> presetsIn (const juce::File& folder)
{
    auto presets = folder.findChildFiles (juce::File::findFiles, false, presetFilePattern);
    // The digest depends on file order, and a directory search promises none, so the sort keeps it
    // the same for the same files.
    presets.sort();
    return presets;
}

// FNV-1a, 64 bits: enough to tell two banks apart.
void addToDigest (std::uint64_t& digest, const void* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        // XOR before multiply is what makes this FNV-1a, and the product is meant to wrap at 64
        // bits. Changing either step changes the digest and makes existing records of the same
        // version look different.
        digest ^= static_cast<const std::uint8_t*> (data)[i];
        digest *= 0x100000001b3ull;
    }
}

juce::String describe (const juce::Array<juce::File>& presets, const juce::String& version)
{
    std::uint64_t digest = 0xcbf29ce484222325ull;
    for (const auto& preset : presets)
    {
        const auto name = preset.getFileName();
        // The extra byte is the terminating zero. It separates name from contents, so that moving
        // a character from one to the other changes the bytes hashed.
        addToDigest (digest, name.toRawUTF8(), name.getNumBytesAsUTF8() + 1);
        juce::MemoryBlock bytes;
        preset.loadFileAsData (bytes);
        addToDigest (digest, bytes.getData(), bytes.getSize());
    }
    // Padding to 16 digits keeps leading zeros. The blank is what givesWay splits on, so the
    // version itself must not contain one.
    return version + " " + juce::String::toHexString ((juce::int64) digest).paddedLeft ('0', 16);
}

// "1.0.12" against "1.0.9": part by part as numbers, a missing part counting as 0.
int compareVersions (const juce::String& a, const juce::String& b)
{
    juce::StringArray x, y;
    x.addTokens (a, ".", {});
    y.addTokens (b, ".", {});
    // Indexing a StringArray past its end gives an empty string, which reads as 0, so "1.0" equals
    // "1.0.0". In "1.0.12" against "1.0.9" the third parts decide, 12 being greater than 9.
    for (int i = 0; i < juce::jmax (x.size(), y.size()); ++i)
        if (const auto p = x[i].getIntValue(), q = y[i].getIntValue(); p != q)
            return p < q ? -1 : 1;
    return 0;
}

// An installed bank gives way to the carried one when its record is unreadable, its version is
// older, or the version is the same and the presets are not. A newer bank, installed by a newer
// copy of the plug-in (a user's own ~/.vst3 beside the system's), stays.
bool givesWay (const juce::String& installed, const juce::String& carried)
{
    const auto version = installed.upToFirstOccurrenceOf (" ", false, false);
    const auto order = compareVersions (version, carried.upToFirstOccurrenceOf (" ", false, false));
    // An empty record has an empty version and gives way. With equal versions the full texts are
    // compared, so a changed digest alone is enough to reinstall.
    return version.isEmpty() || order < 0 || (order == 0 && installed != carried);
}

// Writes the copy beside its target and renames it over the target, so that a preset is never
// seen half-written.
juce::Result copyReplacing (const juce::File& source, const juce::File& target)
{
    juce::MemoryBlock bytes;
    if (! source.loadFileAsData (bytes))
        return juce::Result::fail ("cannot read " + source.getFullPathName());

    juce::TemporaryFile temporary (target);
    {
        // The inner block closes the stream before the rename, since Windows does not replace a
        // file with one that is still open. On an early return the TemporaryFile deletes what was
        // written.
        juce::FileOutputStream out (temporary.getFile());
        if (out.failedToOpen())
            return out.getStatus();
        out.write (bytes.getData(), bytes.getSize());
        // Flushing first brings out errors from buffered data, such as a full disk, while the
        // target is still untouched.
        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
    }
    return temporary.overwriteTargetFileWithTemporary() ? juce::Result::ok()
                                                        : juce::Result::fail ("cannot replace " + target.getFullPathName());
}

FactoryBankInstall failure (const juce::String& folder, const juce::String& reason)
{
    return { FactoryBankInstall::Outcome::failed,
             "Factory presets not installed: " + folder + " cannot be written (" + reason + ")" };
}
} // namespace

juce::File findCarriedFactoryBank (const juce::File& module)
{
    const auto folder = module.getParentDirectory();
    // Looks in a Resources folder beside the module's own folder, as in a bundle, then directly
    // beside the module. The first place holding at least one preset wins, and an empty juce::File
    // means neither does.
    for (const auto& bank : { folder.getSiblingFile ("Resources").getChildFile (factoryFolderName),
                              folder.getChildFile (factoryFolderName) })
        if (! presetsIn (bank).isEmpty())
            return bank;
    return {};
}

juce::String describeFactoryBank (const juce::File& bank, const juce::String& version)
{
    // The same text that installFactoryBank compares and records, without the closing newline.
    return describe (presetsIn (bank), version);
}

FactoryBankInstall installFactoryBank (const juce::File& bank, const juce::String& version, const juce::String& presetsPath)
{
    const auto presets = presetsIn (bank);
    if (presets.isEmpty())
        return { FactoryBankInstall::Outcome::noBank, {} };

    const auto factoryPath = factoryPresetsFolder (presetsPath);
    const auto factory = pathToFile (factoryPath);
    if (factory == juce::File())
        return failure (factoryPath, "not a full path");

    const auto carried = describe (presets, version);
    const auto record = factory.getChildFile (factoryBankRecordName);
    // trim() removes the newline written with the record, which would otherwise make equal banks
    // compare as different. Without a record the bank is installed.
    if (record.existsAsFile() && ! givesWay (record.loadFileAsString().trim(), carried))
        return { FactoryBankInstall::Outcome::upToDate, {} };

    if (const auto made = factory.createDirectory(); made.failed())
        return failure (factory.getFullPathName(), made.getErrorMessage());

    // Stops at the first failure and leaves the presets copied so far. Files of the same name are
    // replaced; others in the folder are not removed.
    for (const auto& preset : presets)
        if (const auto copied = copyReplacing (preset, factory.getChildFile (preset.getFileName())); copied.failed())
            return failure (factory.getFullPathName(), copied.getErrorMessage());

    if (! record.replaceWithText (carried + "\n"))
        return failure (factory.getFullPathName(), "cannot write " + record.getFileName());

    return { FactoryBankInstall::Outcome::installed, {} };
}
} // namespace brimlow
