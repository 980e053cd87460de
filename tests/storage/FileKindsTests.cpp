// The settings file, a preset and the news cache when something other than a small regular file
// sits at their place: a FIFO, a link to /dev/zero, a file of gigabytes, one byte over the cap.

#include "StorageTestSupport.h"
#include "news/NewsCache.h"
#include "storage/PluginSettings.h"
#include "storage/StorageFiles.h"

#include <atomic>
#include <chrono>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brimlow::test
{
namespace
{
enum class Kind { fifo, linkToDevZero, sparseHuge, oneByteOverCap };

// Puts a thing of the given kind at `file`. A FIFO is opened for writing (and closed again) after
// a while by a helper thread, so that a reader that blocks on it comes back late instead of never.
struct OddFile
{
    OddFile (const juce::File& f, Kind kind) : file (f)
    {
        const auto path = file.getFullPathName().toStdString();
        file.getParentDirectory().createDirectory();
        switch (kind)
        {
            case Kind::fifo:
                made = ::mkfifo (path.c_str(), 0644) == 0;
                unblocker = std::thread ([path, this]
                {
                    for (int i = 0; i < 300 && ! finished; ++i)
                        std::this_thread::sleep_for (std::chrono::milliseconds (10));
                    const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close (fd);
                });
                break;
            case Kind::linkToDevZero:
                made = ::symlink ("/dev/zero", path.c_str()) == 0;
                break;
            case Kind::sparseHuge:
                made = file.create() && ::truncate (path.c_str(), 2LL * 1024 * 1024 * 1024) == 0;
                break;
            case Kind::oneByteOverCap:
                made = file.replaceWithText ("<NEWSFEED/>" + juce::String::repeatedString (" ", (int) maxReadFileBytes - 10));
                break;
        }
    }

    ~OddFile()
    {
        finished = true;
        if (unblocker.joinable())
            unblocker.join();
    }

    juce::File file;
    bool made = false;
    std::atomic<bool> finished { false };
    std::thread unblocker;
};

const struct
{
    const char* name;
    Kind kind;
} kinds[] = {
    { "FIFO", Kind::fifo },
    { "link to /dev/zero", Kind::linkToDevZero },
    { "2 GB sparse file", Kind::sparseHuge },
    { "one byte over the cap", Kind::oneByteOverCap },
};

// What lstat says of a path: its type and size.
std::string describeNode (const juce::File& file)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return "missing";
    return std::to_string (info.st_mode & S_IFMT) + "/" + std::to_string (info.st_size);
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

// Each reader treats such a thing as unreadable, at once: the processor starts with the defaults
// and leaves the thing alone, a preset of that kind loads nothing, a cache of that kind holds no
// entries.
TEST (FileKinds, OnlySmallRegularFilesAreRead)
{
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.name);
        {
            TempDataHome home;
            ASSERT_TRUE (home.settingsFolder().createDirectory());
            OddFile odd (home.settingsFile(), k.kind);
            ASSERT_TRUE (odd.made);

            const auto before = describeNode (home.settingsFile());
            const auto start = std::chrono::steady_clock::now();
            BrimlowProcessor processor;
            EXPECT_LT (secondsSince (start), 1.5);
            EXPECT_EQ (processor.presets.pluginSettings.presetsPath, home.base() + "/Velmora/Presets/The Brimlow/");
            EXPECT_EQ (describeNode (home.settingsFile()), before);

            OddFile preset (home.presetsFolder().getChildFile ("User/Odd.aup"), k.kind);
            ASSERT_TRUE (preset.made);
            const auto presetStart = std::chrono::steady_clock::now();
            EXPECT_FALSE (processor.loadPresetFile (preset.file));
            EXPECT_LT (secondsSince (presetStart), 1.5);
        }
        {
            TempDataHome home;
            OddFile cache (home.settingsFolder().getChildFile ("newsfeed.xml"), k.kind);
            ASSERT_TRUE (cache.made);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE (newscache::read (cache.file).isEmpty());
            EXPECT_LT (secondsSince (start), 1.5);
        }
    }
}

// The cap itself is a size a real file may have.
TEST (FileKinds, AFileOfExactlyTheCapIsRead)
{
    TempDataHome home;
    const auto file = home.root.getChildFile ("capped.xml");
    const juce::String text = "<NEWSFEED/>";
    ASSERT_TRUE (file.replaceWithText (text + juce::String::repeatedString (" ", (int) maxReadFileBytes - text.length())));
    juce::String read;
    ASSERT_TRUE (readTextFile (file, read));
    EXPECT_EQ ((std::size_t) read.getNumBytesAsUTF8(), maxReadFileBytes);
    EXPECT_NE (parseWellFormedXmlFile (file), nullptr);
}
} // namespace brimlow::test
