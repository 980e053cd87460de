// Lets windows and pop-up menus open on a bare X server (no window manager).
#pragma once

namespace brimlow::test
{
void tolerateMissingWindowManager();
} // namespace brimlow::test
