// The pedal's rotary knob: a slider painted as one frame of a pre-rendered film strip, with a
// value bubble (showing the value after each change) while it is hovered, pressed, dragged or
// turned with the wheel. With Shift held, a drag or the wheel turns it a tenth as fast.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/FilmStrip.h"
#include "widgets/FineAdjustment.h"

#include <functional>
#include <memory>

namespace brimlow
{
class FilmStripKnob : public juce::Slider,
                      private juce::Timer // the hover delay
{
public:
    // The value bubble: the knob's value text in a small frameless bubble next to it. Its own
    // timer is a one-shot hide delay.
    class KnobPopupDisplayComponent : public juce::BubbleComponent,
                                      public juce::Timer
    {
    public:
        KnobPopupDisplayComponent (FilmStripKnob& owner, const juce::Font& font);

        void getContentSize (int& width, int& height) override;
        void paintContent (juce::Graphics&, int width, int height) override;
        void timerCallback() override;

        FilmStripKnob& owner;
        const juce::Font font;
        juce::String text;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobPopupDisplayComponent)
    };

    FilmStripKnob (const juce::Image& filmStrip, juce::AudioProcessorParameter* parameter,
                   int numFrames = 128, bool isHorizontalStrip = false);
    ~FilmStripKnob() override;

    void paint (juce::Graphics&) override;
    void moved() override;
    void resized() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    double getValueFromText (const juce::String&) override;
    juce::String getTextFromValue (double) override;

    // The bubble currently shown, if any.
    KnobPopupDisplayComponent* getBubble() const noexcept { return bubble.get(); }
    void hideBubble() { bubble.reset(); }

    juce::Component* popupParent = nullptr; // hosts the bubble; null puts it on the desktop

    // What lies behind the knob at its bounds, drawn under each frame so that the knob can be
    // opaque and its repaint paints nothing behind it. Asked again after a move or resize; when
    // unset the frame is drawn alone.
    std::function<juce::Image()> pictureBehind;
    bool showPopupBubble = false;
    const int numFrames;
    const bool isHorizontalStrip;
    const juce::Image filmStrip;
    const int frameWidth, frameHeight; // fixed at construction

private:
    filmstrip::SizedFrames sizedFrames;
    void timerCallback() override;
    void showBubble();
    void refreshBubble();

    std::unique_ptr<KnobPopupDisplayComponent> bubble;
    FineAdjustment fine;
    juce::Image behind; // pictureBehind's answer for the current bounds
    juce::AudioProcessorParameter* const parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripKnob)
};
} // namespace brimlow
