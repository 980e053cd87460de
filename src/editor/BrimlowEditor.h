// The plug-in window: the pedal in its dark case, scaled as a whole from one 700 x 600 design.
#pragma once

#include "editor/BrowserLauncher.h"
#include "editor/EditorLayout.h"
#include "news/NewsBell.h"
#include "news/NewsHandOver.h"
#include "plugin/BrimlowProcessor.h"
#include "editor/PresetMenu.h"
#include "editor/PresetFlows.h"
#include "widgets/FilmStripKnob.h"
#include "widgets/PowerLed.h"
#include "widgets/ColourKnob.h"
#include "widgets/MenuBox.h"
#include "widgets/Footswitch.h"
#include "widgets/ResizeCorner.h"
#include "widgets/CaptionLabel.h"
#include "widgets/ScaledImage.h"
#include "widgets/FlatButton.h"
#include "widgets/PluginLookAndFeel.h"
#include "windows/AboutOverlay.h"
#include "windows/SettingsWindow.h"

#include <array>
#include <memory>

namespace brimlow
{

// What the editor reaches the outside world through; tests replace them.
struct EditorSeams
{
    std::unique_ptr<brimlow::Dialogs> dialogs;         // native dialogs when empty
    std::unique_ptr<brimlow::BrowserLauncher> browser; // the system's browser when empty
};

class BrimlowEditor : public juce::AudioProcessorEditor,
                                       public juce::Slider::Listener,
                                       public juce::ComboBox::Listener,
                                       public juce::Button::Listener,
                                       public juce::Timer
{
public:
    explicit BrimlowEditor (BrimlowProcessor&, EditorSeams seams = {});
    ~BrimlowEditor() override;

    // Keeps the controls in step with the processor, 20 times a second.
    void timerCallback() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The name of the preset the window shows (kept by the preset flows).
    const juce::String& getShownPresetName() const noexcept { return presetFlows.shownPresetName; }

    juce::ComponentBoundsConstrainer& getSizeConstrainer() noexcept { return sizeConstrainer; }

    BrimlowProcessor& processor;

private:
    std::shared_ptr<brimlow::Dialogs> dialogs;         // the preset flows' and the Settings window's
    std::unique_ptr<brimlow::BrowserLauncher> browser; // outlives every widget that shows links

public:
    // The window's parts, in the order they are built; they are public so that the window can
    // be driven and inspected like a user would.
    juce::Image backgroundTexture;
    juce::Image pedalImage;
    brimlow::ScaledImage pedalArtwork;
    std::unique_ptr<brimlow::PluginLookAndFeel> pluginLaf;

    brimlow::AboutOverlay aboutOverlay;
    brimlow::SettingsWindow settingsWindow;

    brimlow::MenuBox logoMenu;
    int tickedHqFactor = 0; // the factor the logo menu shows ticked
    std::unique_ptr<brimlow::FlatButton> prevButton, nextButton, saveButton, delButton, randButton, resetButton,
        hqButton;
    brimlow::PresetMenu presetMenu;
    brimlow::PresetFlows presetFlows;
    juce::Label pluginVersion;
    std::unique_ptr<brimlow::FilmStripKnob> gainSlider, toneSlider, volumeSlider;
    std::unique_ptr<brimlow::PowerLed> powerLed;
    brimlow::Footswitch footswitch;
    brimlow::CaptionLabel inLabel, outLabel, mixLabel, gateLabel, typeLabel;
    std::unique_ptr<brimlow::ColourKnob> inputGainKnob, outputGainKnob, mixKnob, gateKnob;
    brimlow::MenuBox circuitMenu;
    std::unique_ptr<brimlow::ResizeCorner> resizeCorner;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    std::unique_ptr<brimlow::NewsBell> newsFeed;
    bool newsDelivered = false, newsReadSaved = false; // the timer's one-shot news duties

    juce::Random randomiser; // seeded randomly; drives the randomise button

    float scaleX = 1.0f, scaleY = 1.0f;
    juce::Rectangle<float> designBox { 0.0f, 0.0f, 700.0f, 600.0f }; // the 700 x 600 design in the window


private:
    struct KnobBinding
    {
        juce::Slider* slider;
        PedalParameter* parameter;
        brimlow::ColourKnob* colourKnob; // null for the pedal's knobs
        bool dragging = false;           // between the slider's drag start and end
        bool gestureOpen = false;        // the host was told of a gesture that has not ended
    };

    void buildPresetBar();
    void buildPedal();
    void buildBottomStrip();
    void installSizeLimits();
    // The size menu and a stored size: the size asked for where it fits the screen's usable
    // area, else the largest design-ratio size that does.
    void setSizeWithinScreen (int width, int height);

    KnobBinding* findBinding (juce::Slider*);
    void showValueInCaption (brimlow::ColourKnob&);
    void logoMenuChosen (int itemId);
    void showHqFactor (int factor); // rebuilds the logo menu with that factor ticked
    void randomiseParameters();
    void setCaptionFonts (float height);
    juce::Image renderBackdrop() const;
    juce::Image pictureBehind (const juce::Component& child); // the backdrop and the pedal at its bounds

    std::unique_ptr<juce::Drawable> logo; // the maker's logo in cream
    juce::Image backdrop;                 // texture and logo at the current size

    std::array<KnobBinding, 7> knobBindings {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrimlowEditor)
};

} // namespace brimlow
