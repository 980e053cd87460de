#pragma once

#include "news/NewsItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brimlow
{
// The editor's news bell: a bell glyph with a red badge counting unread items; a click opens a
// menu of the news, and choosing an item hands its link to onOpenLink. The editor feeds it the
// feed's results and reads menuOpened from its own timer. Message thread only.
class NewsBell : public juce::Component,
                             private juce::Timer
{
public:
    explicit NewsBell (juce::Colour iconColour);
    ~NewsBell() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Builds the news menu and shows it asynchronously; 2 s later menuOpened turns true.
    void showNewsMenu();

    // The menu as showNewsMenu shows it.
    juce::PopupMenu createNewsMenu() const;

    // What the menu does when it closes with `result`: a news item's link goes to onOpenLink.
    void handleMenuResult (int result);

    // Sets the editor's scale factors and repaints.
    void setScale (float newScaleX, float newScaleY);

    // The red counter over the bell; nothing is drawn for a count of 0 or less.
    class UnreadBadge : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
        void resized() override {}

        int badgeCount = 0;
    };

    juce::Colour iconColour;
    juce::Array<NewsItem> newsItems;
    juce::Array<NewsCacheEntry> cacheEntries;
    float scaleX = 1.0f, scaleY = 1.0f;
    bool menuOpened = false;  // the news menu has been shown for 2 s; never reset
    UnreadBadge icon;

    // Receives the link of a chosen item (http or https, unsafe characters percent-encoded).
    // The editor wires it to its browser launcher; nothing opens while it is empty.
    std::function<void (const juce::String& url)> onOpenLink;

    static constexpr int menuSeenMs = 2000;

private:
    enum class TimerMode { none, menuShown };

    void timerCallback() override;

    TimerMode timerMode = TimerMode::none;
    bool menuShowing = false; // the menu this bell opened has not closed yet

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewsBell)
};
} // namespace brimlow
