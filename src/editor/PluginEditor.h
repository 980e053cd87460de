// The plug-in window: the pedal in its dark case, scaled as a whole from one 700 x 600 design.
#pragma once

#include "editor/BrowserLauncher.h"
#include "editor/EditorLayout.h"
#include "news/KD_NewsFeedComponent.h"
#include "news/NewsHandOver.h"
#include "plugin/PluginProcessor.h"
#include "storage/KD_PresetMenu.h"
#include "storage/PresetFlows.h"
#include "widgets/FilmStripKnob.h"
#include "widgets/KD_Animation.h"
#include "widgets/KD_ColorKnob.h"
#include "widgets/KD_ComboBox.h"
#include "widgets/KD_ImageButton.h"
#include "widgets/KD_ResizableCornerComponent.h"
#include "widgets/KD_ResizableLabel.h"
#include "widgets/KD_ScaledImage.h"
#include "widgets/KD_TextButton.h"
#include "widgets/PluginLookAndFeel.h"
#include "windows/KD_NewAboutComponent.h"
#include "windows/KD_SettingsWindow.h"

#include <array>
#include <memory>

// What the editor reaches the outside world through; tests replace them.
struct EditorSeams
{
    std::unique_ptr<velmora::PresetDialogs> dialogs;   // native dialogs when empty
    std::unique_ptr<velmora::BrowserLauncher> browser; // the system's browser when empty
};

class TheBrimlowAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Slider::Listener,
                                       public juce::ComboBox::Listener,
                                       public juce::Button::Listener,
                                       public juce::Timer
{
public:
    explicit TheBrimlowAudioProcessorEditor (TheBrimlowAudioProcessor&, EditorSeams seams = {});
    ~TheBrimlowAudioProcessorEditor() override;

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

    TheBrimlowAudioProcessor& processor;

private:
    std::unique_ptr<velmora::BrowserLauncher> browser; // outlives every widget that shows links

public:
    // The window's parts, in the order they are built; they are public so that the window can
    // be driven and inspected like a user would.
    juce::Image backgroundTexture;
    juce::Image pedalImage;
    velmora::KD_ScaledImage pedalArtwork;
    std::unique_ptr<velmora::pluginLookAndFeel> pluginLaf;

    velmora::KD_NewAboutComponent aboutOverlay;
    velmora::KD_SettingsWindow settingsWindow;

    velmora::KD_ComboBox logoMenu;
    std::unique_ptr<velmora::KD_TextButton> prevButton, nextButton, saveButton, delButton, randButton, resetButton,
        hqButton;
    velmora::KD_PresetMenu presetMenu;
    velmora::PresetFlows presetFlows;
    juce::Label pluginVersion;
    std::unique_ptr<velmora::FilmStripKnob> gainSlider, toneSlider, volumeSlider;
    std::unique_ptr<velmora::KD_Animation> powerLed;
    velmora::KD_ImageButton footswitch;
    velmora::KD_ResizableLabel inLabel, outLabel, mixLabel, gateLabel, typeLabel;
    std::unique_ptr<velmora::KD_ColorKnob> inputGainKnob, outputGainKnob, mixKnob, gateKnob;
    velmora::KD_ComboBox circuitMenu;
    std::unique_ptr<velmora::KD_ResizableCornerComponent> resizeCorner;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    std::unique_ptr<velmora::KD_NewsFeedComponent> newsFeed;
    bool newsDelivered = false, newsReadSaved = false; // the timer's one-shot news duties

    juce::Random randomiser; // seeded randomly; drives the randomise button

    float scaleX = 1.0f, scaleY = 1.0f;

    static constexpr juce::uint32 panelColour = 0xff3f3f3f;
    static constexpr juce::uint32 textColour = 0xfff0e9de;
    static constexpr juce::uint32 windowColour = 0xff171819;

private:
    struct KnobBinding
    {
        juce::Slider* slider;
        KD_NewFloatParameter* parameter;
        velmora::KD_ColorKnob* colourKnob; // null for the pedal's knobs
    };

    void buildPresetBar();
    void buildPedal();
    void buildBottomStrip();
    void installSizeLimits();

    const KnobBinding* findBinding (juce::Slider*) const;
    void showValueInCaption (velmora::KD_ColorKnob&);
    void logoMenuChosen (int itemId);
    void randomiseParameters();
    void setCaptionFonts (float height);

    std::array<KnobBinding, 7> knobBindings {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TheBrimlowAudioProcessorEditor)
};
