/*
 * Draws the bell and its badge and runs the news menu. showNewsMenu builds a new menu from
 * newsItems and cacheEntries, shows it without blocking and starts a one-shot timer that sets
 * menuOpened. Row p carries the id p + 1; when the menu closes, handleMenuResult turns that id
 * back into an index into newsItems and passes the cleaned link to onOpenLink.
 */
#include "news/NewsBell.h"

#include "news/WebAddress.h"
#include "resources/Resources.h"

namespace brimlow
{
namespace
{
const juce::Colour badgeColour { 0xffb22c2c };
const juce::Colour readItemColour { 0xffacacac };
const juce::Colour starColour { 0xffc8c842 };
const juce::Colour dotColour { 0xff42a2c8 };

juce::Image makeImage (float width, float height)
{
    // The size is cut to whole pixels but never below 1, so a tiny scale still gives a valid
    // image: 15 at scale 1.5 becomes 22.
    return { juce::Image::ARGB, juce::jmax (1, (int) width), juce::jmax (1, (int) height), true };
}

// A five-pointed star, first point straight up, centred in a transparent image.
std::unique_ptr<juce::Drawable> createStarImage (float scaleX, float scaleY)
{
    auto image = makeImage (15.0f * scaleX, 15.0f * scaleY);
    const auto h = (float) image.getHeight();

    juce::Path star;
    // Both radii follow the height alone, so the star stays regular when the two scales differ. At
    // 15 pixels high they are 3 and 6.75, which leaves 0.75 above the top point.
    star.addStar ({ image.getWidth() * 0.5f, h * 0.5f }, 5, 0.2f * h, 0.45f * h);

    juce::Graphics g (image);
    g.setColour (starColour);
    g.fillPath (star);

    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

std::unique_ptr<juce::Drawable> createDotImage (float scaleX, float scaleY)
{
    auto image = makeImage (8.0f * scaleX, 8.0f * scaleY);

    juce::Graphics g (image);
    g.setColour (dotColour);
    g.fillEllipse (image.getBounds().toFloat());

    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}
} // namespace

NewsBell::NewsBell (juce::Colour colour)
    : iconColour (colour)
{
    addAndMakeVisible (icon);
}

NewsBell::~NewsBell()
{
    stopTimer();

    // The menu draws with the editor's look-and-feel, which goes with the editor: it must not
    // outlive this bell, not even until the framework notices its target is gone.
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();
}

void NewsBell::mouseDown (const juce::MouseEvent&)
{
    showNewsMenu();
}

void NewsBell::paint (juce::Graphics& g)
{
    // The limits keep the font height positive even at a scale of 0; a scale of 1.5 gives 18.
    g.setFont (resources::iconFont (juce::jlimit (0.1f, 10000.0f, 12.0f * scaleX)));
    g.setColour (iconColour);
    g.drawText (juce::String::charToString (resources::icons::bell), getLocalBounds(),
                juce::Justification::centred, true);
}

void NewsBell::resized()
{
    // A bell 30 wide gets a 10 by 10 badge at x 15, just right of the middle.
    const auto side = getWidth() / 3;
    icon.setBounds (getWidth() / 2, 4, side, side);
}

void NewsBell::setScale (float newScaleX, float newScaleY)
{
    scaleX = newScaleX;
    scaleY = newScaleY;
    repaint();
}

juce::PopupMenu NewsBell::createNewsMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());

    if (newsItems.isEmpty())
    {
        // This row can be chosen, but handleMenuResult drops its id 1 because the list is empty.
        menu.addItem (1, "No news to display", true, false);
        return menu;
    }

    for (int p = 0; p < newsItems.size(); ++p)
    {
        const auto& news = newsItems.getReference (p);

        juce::PopupMenu::Item item (news.title);
        item.itemID = p + 1;

        // Stays null for an item the cache does not know, which then counts as unread. With
        // duplicate ids the first entry decides.
        const NewsCacheEntry* entry = nullptr;

        for (const auto& cached : cacheEntries)
            if (cached.id == news.id)
            {
                entry = &cached;
                break;
            }

        // An item for this plugin keeps its star even once read; other items are greyed when read
        // and get a dot when not.
        if (entry != nullptr && entry->read && ! news.isForThisPlugin)
            item.colour = readItemColour;
        else if (news.isForThisPlugin)
            item.image = createStarImage (scaleX, scaleY);
        else
            item.image = createDotImage (scaleX, scaleY);

        menu.addItem (std::move (item));
    }

    return menu;
}

void NewsBell::showNewsMenu()
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withStandardItemHeight ((int) (30.0f * scaleY));

    // The callback may run after the bell is gone, and the safe pointer is then null.
    createNewsMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<NewsBell> (this)] (int result) {
        if (safeThis != nullptr)
        {
            safeThis->menuShowing = false;
            safeThis->handleMenuResult (result);
        }
    });
    menuShowing = true;

    // Opening the menu again before the time is up starts the count afresh.
    timerMode = TimerMode::menuShown;
    startTimer (menuSeenMs);
}

void NewsBell::handleMenuResult (int result)
{
    if (result <= 0 || result > newsItems.size())
        return;

    const auto link = makeSafeWebAddress (newsItems.getReference (result - 1).url);

    if (link.isNotEmpty() && onOpenLink != nullptr)
        onOpenLink (link);
}

void NewsBell::timerCallback()
{
    if (timerMode == TimerMode::menuShown)
        menuOpened = true;

    // A juce::Timer repeats until stopped, so it is stopped after its first tick.
    timerMode = TimerMode::none;
    stopTimer();
}

void NewsBell::UnreadBadge::paint (juce::Graphics& g)
{
    if (badgeCount <= 0)
        return;

    const auto w = getWidth(), h = getHeight();

    g.setColour (badgeColour);
    // The plate is inset by 1 pixel and its text by 3; a badge narrower than 2 pixels gets a width
    // of 0, not a negative one.
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2), 2.0f);

    g.setColour (juce::Colours::white);
    g.drawText (juce::String (badgeCount), juce::Rectangle<int> (3, 3, w - 6, h - 6),
                juce::Justification::centred, true);
}
} // namespace brimlow
