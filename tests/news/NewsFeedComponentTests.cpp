// The news bell, headless: the badge, the menu's entries, the menu-seen flag and the links.
#include "NewsTestSupport.h"

#include "news/NewsBell.h"
#include "news/WebAddress.h"

#include <gtest/gtest.h>

namespace brimlow::test
{
namespace
{
// The tests fill a NewsBell's fields by hand and check what comes out in three places: the pixels
// of a snapshot, the entries of its popup menu, and the addresses passed to onOpenLink. newsItem
// builds the input, entriesOf copies a menu into plain values, and countPixels with isNear judges
// painted colours within a tolerance. No feed or server takes part. The menu-seen test alone opens
// a real menu, so it alone has to run the message loop. The last test leaves the bell aside and
// checks makeSafeWebAddress, whose encoding also appears in the links the bell hands over.
const juce::Colour textColour { 0xfff0e9de };
const juce::Colour badgeColour { 0xffb22c2c };
const juce::Colour starColour { 0xffc8c842 };
const juce::Colour dotColour { 0xff42a2c8 };
const juce::Colour greyText { 0xffacacac };

// Compares each channel on its own, alpha included, so a half-transparent pixel of the right hue
// does not match. The tolerance absorbs rounding and blending in the renderer.
bool isNear (juce::Colour a, juce::Colour b, int tolerance = 8)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> match)
{
    int count = 0;
    // Clipped to the image first, so that a caller may pass an area reaching past the edge without
    // reading pixels that do not exist.
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += match (image.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

NewsItem newsItem (int id, const juce::String& title, bool forThisPlugin, const juce::String& url = "https://velmora.example/n")
{
    NewsItem item;
    item.id = id;
    item.title = title;
    // The campaign query is part of the stored address here, as the bell receives it; the bell is
    // not expected to add it.
    item.url = url + "?utm_source=VLMPLG12H&utm_medium=newsfeed&utm_campaign=plugin_newsfeed";
    item.tags = forThisPlugin ? "VLMPLG12H" : "news";
    item.isForThisPlugin = forThisPlugin;
    return item;
}

struct MenuEntry
{
    int id;
    juce::String text;
    bool enabled, ticked;
    juce::Colour colour;
    juce::Image image;
};

// Copies every entry by value, because the callers pass a temporary menu that is gone once the
// call's statement ends.
std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        juce::Image image;

        // An entry without an icon gives a null pointer here, and the cast passes that on, so its
        // image stays invalid. The tests read an invalid image as "no mark".
        if (auto* drawable = dynamic_cast<juce::DrawableImage*> (item.image.get()))
            image = drawable->getImage();

        entries.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, item.colour, image });
    }

    return entries;
}

TEST (NewsFeedComponent, badgeSitsTopRightAndShowsOnlyPositiveCounts)
{
    NewsBell bell (textColour);
    bell.setSize (40, 40);
    // Both sides are a third of the bell's 40 pixels, rounded down to 13; x is half the width, and
    // y stays 4 at either size tested.
    EXPECT_EQ (bell.icon.getBounds(), juce::Rectangle<int> (20, 4, 13, 13));
    EXPECT_TRUE (bell.icon.isVisible());

    // Large enough to read the digit: the badge spans (60, 4, 40, 40).
    bell.setSize (120, 120);

    for (auto count : { 0, -3, 7 })
    {
        SCOPED_TRACE (count);
        bell.icon.badgeCount = count;
        // The snapshot paints the bell straight away, so the count set above shows without a
        // window or a running message loop.
        const auto snapshot = bell.createComponentSnapshot (bell.getLocalBounds());
        const auto badge = bell.icon.getBounds();

        const auto red = countPixels (snapshot, badge.reduced (2), [] (juce::Colour c) { return isNear (c, badgeColour); });
        // A tolerance of 40 also takes in textColour, which differs from white by 15, 22 and 33.
        // With no badge, the zero expected below therefore also demands that the bell glyph stays
        // out of this area.
        const auto white = countPixels (snapshot, badge.reduced (3), [] (juce::Colour c) { return isNear (c, juce::Colours::white, 40); });

        if (count > 0)
        {
            EXPECT_TRUE (isNear (snapshot.getPixelAt (badge.getX() + 3, badge.getY() + 3), badgeColour));
            // More than half of the inner 36 × 36 pixels, so 648, must be red; the digit takes up
            // some of the rest.
            EXPECT_GT (red, badge.reduced (2).getWidth() * badge.reduced (2).getHeight() / 2);
            EXPECT_GT (white, 5);  // the digit
        }
        else
        {
            EXPECT_EQ (red, 0);
            EXPECT_EQ (white, 0);
        }
    }
}

TEST (NewsFeedComponent, bellGlyphIsDrawnInTheIconColourAndScales)
{
    NewsBell bell (textColour);
    bell.setSize (60, 60);

    const auto glyphPixels = [&] (float scale) {
        bell.setScale (scale, scale);
        const auto snapshot = bell.createComponentSnapshot (bell.getLocalBounds());
        return countPixels (snapshot, snapshot.getBounds(), [] (juce::Colour c) { return isNear (c, textColour, 30); });
    };

    // Tripling both factors would enlarge a filled shape about nine times. Asking for more than
    // four leaves room for blended edge pixels, which weigh more in the small drawing.
    const auto small = glyphPixels (1.0f), large = glyphPixels (3.0f);
    EXPECT_GT (small, 5);
    EXPECT_GT (large, small * 4);
}

TEST (NewsFeedComponent, menuShowsNoNewsUntilItemsArrive)
{
    NewsBell bell (textColour);
    const auto entries = entriesOf (bell.createNewsMenu());

    ASSERT_EQ (entries.size(), 1u);
    // The placeholder has the id that the first news item has in a filled menu, so
    // handleMenuResult cannot tell the two apart by id and must cope with an empty item list.
    EXPECT_EQ (entries[0].id, 1);
    EXPECT_EQ (entries[0].text, "No news to display");
    EXPECT_TRUE (entries[0].enabled);
    EXPECT_FALSE (entries[0].ticked);

    // Choosing it opens nothing.
    int opened = 0;
    bell.onOpenLink = [&] (const juce::String&) { ++opened; };
    bell.handleMenuResult (1);
    EXPECT_EQ (opened, 0);
}

TEST (NewsFeedComponent, menuMarksUnreadNewsWithDotOrStarAndReadNewsInGrey)
{
    NewsBell bell (textColour);
    // Two different factors, so that a mix-up of width and height shows: the dot becomes 16 × 12,
    // and the star 30 × 22 from 30 × 22.5.
    bell.setScale (2.0f, 1.5f);
    bell.newsItems = { newsItem (10, "General, unread", false), newsItem (11, "Ours, read", true), newsItem (12, "General, read", false) };
    // The cache entries are in the reverse order of the items, so the read state must be looked up
    // by id. Matched by position, item 10 would wrongly count as read.
    for (auto entry : { NewsCacheEntry { 12, true, false }, NewsCacheEntry { 11, true, true }, NewsCacheEntry { 10, false, false } })
        bell.cacheEntries.add (entry);

    const auto entries = entriesOf (bell.createNewsMenu());
    ASSERT_EQ (entries.size(), 3u);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i].id, (int) i + 1);
        EXPECT_EQ (entries[i].text, bell.newsItems[(int) i].title);
    }

    // A blue dot of 8 × 8 design pixels, filling its image.
    const auto& dot = entries[0].image;
    ASSERT_TRUE (dot.isValid());
    EXPECT_EQ (dot.getBounds(), juce::Rectangle<int> (0, 0, 16, 12));
    EXPECT_TRUE (isNear (dot.getPixelAt (8, 6), dotColour));
    EXPECT_EQ (dot.getPixelAt (0, 0).getAlpha(), 0);

    // A yellow star of 15 × 15 design pixels, first point straight up.
    const auto& star = entries[1].image;
    // Item 11 is cached as read and still has its star: news for this plug-in is not greyed out
    // once read.
    ASSERT_TRUE (star.isValid());
    EXPECT_EQ (star.getBounds(), juce::Rectangle<int> (0, 0, 30, 22));
    EXPECT_TRUE (isNear (star.getPixelAt (15, 11), starColour));                       // centre
    // The star is 30 pixels wide, so its tip lies between columns 14 and 15 and either may hold
    // the stronger pixel.
    EXPECT_GT (juce::jmax (star.getPixelAt (14, 3).getAlpha(), star.getPixelAt (15, 3).getAlpha()), 100);  // top point
    EXPECT_EQ (star.getPixelAt (15, 19).getAlpha(), 0);  // between the two lower points
    EXPECT_EQ (star.getPixelAt (0, 0).getAlpha(), 0);

    // Read general news: grey text, no image.
    EXPECT_FALSE (entries[2].image.isValid());
    EXPECT_EQ (entries[2].colour, greyText);

    // Unread entries keep the menu's own text colour.
    EXPECT_EQ (entries[0].colour, juce::Colour());
    EXPECT_EQ (entries[1].colour, juce::Colour());
}

TEST (NewsFeedComponent, menuSeenTwoSecondsAfterOpeningEvenWhenClosedAtOnce)
{
    NewsBell bell (textColour);
    bell.setSize (40, 40);
    bell.newsItems = { newsItem (1, "One", false) };

    // Has to come before the menu opens, since opening it is what creates a window.
    tolerateMissingWindowManager();
    bell.showNewsMenu();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());  // it was on screen
    // Long enough for the dismissal to be delivered and far short of two seconds, so a flag set by
    // opening or closing the menu would be caught here.
    pumpFor (200);
    EXPECT_FALSE (bell.menuOpened);

    EXPECT_TRUE (pumpUntil ([&] { return bell.menuOpened; }, 4000));

    // Once set it stays set, and the timer has stopped.
    pumpFor (300);
    EXPECT_TRUE (bell.menuOpened);
}

TEST (NewsFeedComponent, choosingAnItemHandsItsSafeLinkToTheEditor)
{
    NewsBell bell (textColour);
    bell.newsItems = { newsItem (1, "Plain", false, "https://velmora.example/a"),
                       newsItem (2, "$(rm -rf ~) `id`", true, "https://velmora.example/b\"c'd$(reboot)`id` e"),
                       newsItem (3, "Script", false, "javascript:alert(1)"),
                       newsItem (4, "File", false, "file:///etc/passwd") };

    juce::StringArray opened;
    bell.onOpenLink = [&] (const juce::String& url) { opened.add (url); };

    // Results are positions counted from 1. Items 3 and 4 are refused for their scheme, 0 is
    // JUCE's result for a dismissed menu, and -1 and 5 lie outside the four items, so two links
    // remain.
    for (auto result : { 1, 2, 3, 4, 0, -1, 5 })
        bell.handleMenuResult (result);

    const auto query = juce::String ("?utm_source=VLMPLG12H&utm_medium=newsfeed&utm_campaign=plugin_newsfeed");
    ASSERT_EQ (opened.size(), 2);
    EXPECT_EQ (opened[0], "https://velmora.example/a" + query);
    // The quotes, dollar, brackets, backticks and space in the path are encoded, while the query's
    // own ?, = and & pass unchanged.
    EXPECT_EQ (opened[1], "https://velmora.example/b%22c%27d%24%28reboot%29%60id%60%20e" + query);

    // Nothing is launched without a receiver.
    bell.onOpenLink = nullptr;
    bell.handleMenuResult (1);
}

TEST (WebAddress, newsLinksPassOnlyAsWebAddressesWithShellCharactersEncoded)
{
    struct Case
    {
        const char* in;
        const char* out;
    };

    // An empty result means the address was refused. Accepted ones keep their scheme's case, their
    // ; and existing escapes: %25 stays %25 and does not become %2525. A character beyond ASCII is
    // encoded byte by byte, so é gives %C3%A9.
    const Case cases[] = {
        { "https://velmora.example/path?a=1&b=2#top", "https://velmora.example/path?a=1&b=2#top" },
        { "HTTP://velmora.example/x", "HTTP://velmora.example/x" },
        { "https://velmora.example/caf\xc3\xa9", "https://velmora.example/caf%C3%A9" },
        { "https://velmora.example/;$(id)|`x`<y>\\", "https://velmora.example/;%24%28id%29%7C%60x%60%3Cy%3E%5C" },
        { "https://velmora.example/a b\nc", "https://velmora.example/a%20b%0Ac" },
        { "https://velmora.example/100%25", "https://velmora.example/100%25" },
        { "javascript:alert(1)", "" },
        { "file:///etc/passwd", "" },
        { "https:///nohost", "" },
        { "velmora.example/relative", "" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeSafeWebAddress (juce::String::fromUTF8 (c.in)), juce::String (c.out)) << c.in;
}
} // namespace
} // namespace brimlow::test
