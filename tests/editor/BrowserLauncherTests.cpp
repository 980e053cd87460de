// The browser seam: which addresses may be opened and what reaches the system.

#include "editor/BrowserLauncher.h"

#include <gtest/gtest.h>

namespace brimlow::test
{


TEST (BrowserLauncher, OnlyWebAddressesWithAHostAreOpened)
{
    const char* refused[] = {
        "",
        "velmora.audio",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://velmora.audio/",
        "mailto:someone@velmora.audio",
        "https://",
        "https:///path",
        "/bin/sh -c id",
        "xhttps://velmora.audio/",
    };
    for (auto* address : refused)
        EXPECT_EQ (makeSafeWebAddress (address), juce::String()) << address;
}

TEST (BrowserLauncher, EncodesEverythingOutsideUriSyntax)
{
    struct Case { const char* given; const char* expected; };
    const Case cases[] = {
        { "https://velmora.audio/", "https://velmora.audio/" },
        { "HTTP://velmora.audio/a-b_c.d~e", "HTTP://velmora.audio/a-b_c.d~e" },
        { "  https://velmora.audio/user-area/  ", "https://velmora.audio/user-area/" },
        { "https://velmora.audio/s?q=a+b&n=1;x=2#top", "https://velmora.audio/s?q=a+b&n=1;x=2#top" },
        { "https://user@[::1]:8080/p,q*r!", "https://user@[::1]:8080/p,q*r!" },
        { "https://velmora.audio/a%20b%2f", "https://velmora.audio/a%20b%2f" },       // valid escapes stay
        { "https://velmora.audio/100%", "https://velmora.audio/100%25" },             // a lone "%" does not
        { "https://velmora.audio/%zz", "https://velmora.audio/%25zz" },
        { "https://velmora.audio/a b", "https://velmora.audio/a%20b" },
        { "https://velmora.audio/$(id)", "https://velmora.audio/%24%28id%29" },
        { "https://velmora.audio/`id`", "https://velmora.audio/%60id%60" },
        { "https://velmora.audio/\"; rm -rf ~; \"", "https://velmora.audio/%22;%20rm%20-rf%20~;%20%22" },
        { "https://velmora.audio/it's", "https://velmora.audio/it%27s" },
        { "https://velmora.audio/a\\b\nc", "https://velmora.audio/a%5Cb%0Ac" },
        { "https://velmora.audio/<x>{y}|^", "https://velmora.audio/%3Cx%3E%7By%7D%7C%5E" },
    };
    // A second pass changes nothing: the bell's links pass the rule again in the launcher.
    for (const auto& c : cases)
    {
        EXPECT_EQ (makeSafeWebAddress (c.given), juce::String (c.expected)) << c.given;
        EXPECT_EQ (makeSafeWebAddress (c.expected), juce::String (c.expected)) << c.expected;
    }

    // Non-ASCII text goes out as its UTF-8 bytes.
    EXPECT_EQ (makeSafeWebAddress (juce::String (juce::CharPointer_UTF8 ("https://velmora.audio/caf\xc3\xa9"))),
               juce::String ("https://velmora.audio/caf%C3%A9"));
}

// The opener hands the address on through a script: a safe address must come out of a shell,
// in double quotes, exactly as it went in, whatever the original held.
TEST (BrowserLauncher, ASafeAddressPassesAShellUnchanged)
{
    const char* hostile[] = {
        "https://velmora.audio/$(echo injected)",
        "https://velmora.audio/${HOME}/$HOME",
        "https://velmora.audio/`echo injected`",
        "https://velmora.audio/\" ; echo injected ; \"",
        "https://velmora.audio/\\\"$(echo injected)",
        "https://velmora.audio/'$(echo injected)'",
        "https://velmora.audio/?q=$(echo injected)#`echo injected`",
        "https://velmora.audio/a\nb!c*d&e;f|g",
    };

    for (auto* address : hostile)
    {
        const auto safe = makeSafeWebAddress (address);
        ASSERT_TRUE (safe.isNotEmpty()) << address;

        juce::ChildProcess shell;
        ASSERT_TRUE (shell.start (juce::StringArray { "/bin/sh", "-c", "printf '%s' " + safe.quoted() }));
        const auto echoed = shell.readAllProcessOutput();
        EXPECT_EQ (echoed, safe) << address;
    }
}

} // namespace brimlow::test
