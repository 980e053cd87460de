#include "editor/DesktopOpener.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimlow
{
namespace
{
constexpr const char* openerName = "xdg-open";

// The opener's full path from PATH, as execvp would find it; empty when there is none.
std::string findOnPath (const char* name)
{
    const char* path = std::getenv ("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    dirs += ':';

    for (size_t start = 0, end; (end = dirs.find (':', start)) != std::string::npos; start = end + 1)
    {
        auto dir = dirs.substr (start, end - start);
        const auto candidate = (dir.empty() ? std::string (".") : dir) + "/" + name;
        struct stat info {};
        if (::stat (candidate.c_str(), &info) == 0 && S_ISREG (info.st_mode) && ::access (candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}
} // namespace

OpenResult openWithDesktop (const juce::String& target)
{
    const auto opener = findOnPath (openerName);
    if (opener.empty())
        return OpenResult::noOpener;

    // Everything the children need is made before fork: after it, only calls that are safe in
    // the child of a multi-threaded process.
    std::string argument = target.toStdString();
    char* const argv[] = { const_cast<char*> (openerName), argument.data(), nullptr };

    int report[2];
    if (::pipe2 (report, O_CLOEXEC) != 0)
        return OpenResult::failed;

    const pid_t child = ::fork();
    if (child == 0)
    {
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
        {
            // The opener must not keep the host's files open; the pipe closes on exec, which
            // tells the parent that the exec worked.
            ::close (report[0]);
            ::close_range (3, ~0u, CLOSE_RANGE_CLOEXEC);
            ::execv (opener.c_str(), argv);
            const int error = errno;
            [[maybe_unused]] auto written = ::write (report[1], &error, sizeof (error));
            ::_exit (127);
        }
        ::_exit (grandchild < 0 ? 1 : 0);
    }

    ::close (report[1]);
    if (child < 0)
    {
        ::close (report[0]);
        return OpenResult::failed;
    }

    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}

    // Nothing to read (end of file) once the opener has been exec'd; its errno when not.
    int error = 0;
    ssize_t n;
    while ((n = ::read (report[0], &error, sizeof (error))) < 0 && errno == EINTR) {}
    ::close (report[0]);

    const bool forked = WIFEXITED (status) && WEXITSTATUS (status) == 0;
    return forked && n == 0 ? OpenResult::started : OpenResult::failed;
}

juce::String describeOpenFailure (OpenResult result)
{
    if (result == OpenResult::noOpener)
        return "No program to open it with was found: the desktop's opener \"xdg-open\" (package "
               "xdg-utils) is not installed.";

    return "The desktop's opener \"xdg-open\" could not be started.";
}
} // namespace brimlow
