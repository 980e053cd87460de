// Windows on a bare X server: with no window manager running, some window-manager atoms do not
// exist, and Xlib's default error handler would end the test run over a harmless BadAtom. Apart
// from the tests, since Xlib's macros (KeyPress, None) clash with JUCE's names.
#include "support/XErrorTolerance.h"

#include <X11/Xlib.h>

namespace brimlow::test
{
namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void tolerateMissingWindowManager()
{
    XSetErrorHandler (ignoreXError);
}
} // namespace brimlow::test
