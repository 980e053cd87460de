// The plug-in window: the pedal in its dark case, scaled as a whole from one 700 x 600 design.
// It assembles and places its parts (the logo menu, the preset bar, the pedal, the strip under
// it) and keeps them in step with the processor.
#pragma once

#include "editor/BottomStrip.h"
#include "editor/BrowserLauncher.h"
#include "editor/EditorLayout.h"
#include "editor/LogoMenu.h"
#include "editor/PedalPanel.h"
#include "editor/PresetBar.h"
#include "news/NewsBell.h"
#include "plugin/BrimlowProcessor.h"
#include "widgets/PluginLookAndFeel.h"
#include "widgets/ResizeCorner.h"
#include "widgets/FittingConstrainer.h"
#include "windows/AboutOverlay.h"
#include "windows/SettingsWindow.h"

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
                      public juce::Timer
{
public:
    explicit BrimlowEditor (BrimlowProcessor&, EditorSeams seams = {});
    ~BrimlowEditor() override;

    // Keeps the controls in step with the processor, 20 times a second.
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The name of the preset the window shows (kept by the preset flows).
    const juce::String& getShownPresetName() const noexcept { return presetBar.presetFlows.shownPresetName; }

    juce::ComponentBoundsConstrainer& getSizeConstrainer() noexcept { return sizeConstrainer; }

    BrimlowProcessor& processor;

private:
    std::shared_ptr<brimlow::Dialogs> dialogs;         // the preset bar's and the Settings window's
    std::unique_ptr<brimlow::BrowserLauncher> browser; // outlives every part that shows links

public:
    // The window's parts, in the order they are stacked; public so that the window can be driven
    // and inspected like a user would.
    std::unique_ptr<brimlow::PluginLookAndFeel> pluginLaf; // outlives every part it draws
    brimlow::AboutOverlay aboutOverlay;
    brimlow::SettingsWindow settingsWindow;
    brimlow::LogoMenu logoMenu;
    brimlow::PresetBar presetBar;
    std::unique_ptr<brimlow::NewsBell> newsFeed;
    brimlow::PedalPanel pedal;
    brimlow::BottomStrip bottomStrip;
    std::unique_ptr<brimlow::ResizeCorner> resizeCorner;

private:
    void installSizeLimits();
    // The size menu and a stored size: the size asked for where it fits the screen's usable
    // area, else the largest design-ratio size that does.
    void setSizeWithinScreen (int width, int height);
    void logoMenuChosen (int itemId);
    juce::Image renderBackdrop() const;

    brimlow::FittingConstrainer sizeConstrainer;
    bool newsDelivered = false, newsReadSaved = false; // the timer's one-shot news duties

    EditorLayout layout;                  // of the current size
    juce::Image backgroundTexture;
    std::unique_ptr<juce::Drawable> logo; // the maker's logo in cream
    juce::Image backdrop;                 // texture and logo at the current size

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrimlowEditor)
};

} // namespace brimlow
