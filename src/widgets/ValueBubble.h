// A knob's value in a small frameless bubble above it, always the value after the latest change:
// shown once the pointer has rested on the knob for half a second, while the left button holds
// it (hidden 300 ms after the release) and briefly after a wheel notch; leaving the knob hides it
// at once.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace brimlow
{
class ValueBubble : private juce::Timer // the hover delay
{
public:
    // The bubble itself. Its own timer is a one-shot hide delay.
    class Display : public juce::BubbleComponent,
                    public juce::Timer
    {
    public:
        Display (ValueBubble& owner, const juce::Font& font);

        void getContentSize (int& width, int& height) override;
        void paintContent (juce::Graphics&, int width, int height) override;
        void timerCallback() override;

        ValueBubble& owner;
        const juce::Font font;
        juce::String text;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Display)
    };

    explicit ValueBubble (juce::Slider& knob);
    ~ValueBubble() override;

    bool enabled = false;
    juce::Component* parent = nullptr; // hosts the bubble; null puts it on the desktop
    juce::LookAndFeel* look = nullptr; // draws the bubble; the knob's own when null

    // The knob's mouse handlers call these after the slider has handled the event.
    void pointerEntered();
    void pointerLeft();
    void pressed();
    void dragged();
    void released();
    void wheelTurned();

    Display* get() const noexcept { return display.get(); }
    void hide() { display.reset(); }

private:
    void timerCallback() override;
    void show();
    void refresh();

    juce::Slider& knob;
    std::unique_ptr<Display> display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBubble)
};
} // namespace brimlow
