#include "editor/BrimlowEditor.h"

#include "news/NewsHandOver.h"
#include "resources/Resources.h"
#include "widgets/ImageResampling.h"
#include "widgets/Theme.h"

#include <cmath>

namespace brimlow
{

namespace res = brimlow::resources;
namespace size = brimlow::editorSize;

namespace
{
// Keys belong to the host: a click gives no part of the window the keyboard focus, so arrow
// keys, Return, space and Tab go on to the host instead of moving a knob or re-firing a button.
void leaveKeysToTheHost (juce::Component& component)
{
    component.setWantsKeyboardFocus (false);
    component.setMouseClickGrabsKeyboardFocus (false);
    for (auto* child : component.getChildren())
        leaveKeysToTheHost (*child);
}
} // namespace

BrimlowEditor::BrimlowEditor (BrimlowProcessor& p, EditorSeams seams)
    : AudioProcessorEditor (p),
      processor (p),
      dialogs (seams.dialogs != nullptr ? std::shared_ptr<brimlow::Dialogs> (std::move (seams.dialogs))
                                        : std::make_shared<brimlow::NativeDialogs>()),
      browser (seams.browser != nullptr ? std::move (seams.browser)
                                        : std::make_unique<brimlow::SystemBrowserLauncher> (
                                            [this] (const juce::String& message) { presetBar.presetFlows.reportError ("Open web page", message); })),
      pluginLaf (std::make_unique<brimlow::PluginLookAndFeel> (this)),
      settingsWindow (*this, p.presets.pluginSettings),
      presetBar (p, *pluginLaf, dialogs),
      pedal (p, *pluginLaf, *this, [this] { presetBar.presetFlows.markModified(); }),
      bottomStrip (p, *pluginLaf, *this, [this] { presetBar.presetFlows.markModified(); })
{
    settingsWindow.setDialogs (dialogs);
    settingsWindow.onPresetsFolderChanged = [this] (const juce::String&) { presetBar.presetFlows.presetsFolderChanged(); };
    settingsWindow.newsAvailable = processor.newsfeed->hasService();

    theme::colourMenusAndBubbles (*pluginLaf);
    setLookAndFeel (pluginLaf.get());
    setOpaque (true); // the backdrop covers the whole window

    addAndMakeVisible (logoMenu);
    logoMenu.setLookAndFeel (pluginLaf.get());
    theme::makeTransparent (logoMenu, juce::Colours::transparentBlack);
    logoMenu.showHqFactor (processor.getHqFactor());
    logoMenu.openWebPage = [this] (const juce::String& address) { browser->openWebPage (address); }; // reports its own failures
    logoMenu.chooseHqFactor = [this] (int factor) { processor.setHqFactor (factor); };
    logoMenu.chooseItem = [this] (int itemId) { logoMenuChosen (itemId); };

    addAndMakeVisible (presetBar);

    newsFeed = std::make_unique<brimlow::NewsBell> (theme::cream);
    addAndMakeVisible (*newsFeed);
    newsFeed->setVisible (processor.newsEnabled);
    newsFeed->onOpenLink = browser->asCallback();

    backgroundTexture = res::backgroundTexture();
    logo = res::createLogoDrawable(); // parsed once; drawn into the backdrop at each new size
    if (logo != nullptr)
        logo->replaceColour (juce::Colours::black, theme::cream);

    addAndMakeVisible (pedal);
    pedal.paintBehind = [this] (juce::Graphics& g)
    {
        g.setOrigin (-pedal.getPosition());
        paint (g);
    };
    addAndMakeVisible (bottomStrip);

    addAndMakeVisible (aboutOverlay);
    aboutOverlay.setVisible (false);

    resizeCorner = std::make_unique<brimlow::ResizeCorner> (this, &sizeConstrainer);
    resizeCorner->defaultSize = { size::baseWidth, size::baseHeight };
    addAndMakeVisible (*resizeCorner);

    // A stored size comes from a host project: bring it into the limits before it makes images.
    setSizeWithinScreen (processor.editorWidth, processor.editorHeight);

    installSizeLimits();
    leaveKeysToTheHost (*this);

    // The controls show the processor's values from the first paint on, not one tick later.
    timerCallback();
    startTimer (50);
}

BrimlowEditor::~BrimlowEditor()
{
    stopTimer();
    setConstrainer (nullptr);

    // No part may draw through a look-and-feel that is about to go.
    std::function<void (juce::Component&)> forget = [&] (juce::Component& component)
    {
        component.setLookAndFeel (nullptr);
        for (auto* child : component.getChildren())
            forget (*child);
    };
    forget (*this);
}

void BrimlowEditor::setSizeWithinScreen (int width, int height)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto userArea = display != nullptr ? display->userArea : juce::Rectangle<int>();
    const auto size = size::clampStoredSize (width, height, userArea);
    setBounds (getX(), getY(), size.x, size.y);
}

void BrimlowEditor::installSizeLimits()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto maximum = size::maximumSize (display != nullptr ? display->userArea : juce::Rectangle<int>());

    sizeConstrainer.setSizeLimits (size::smallWidth, size::smallHeight, maximum.x, maximum.y);
    sizeConstrainer.setFixedAspectRatio (size::aspectRatio());
    setConstrainer (&sizeConstrainer);
}

void BrimlowEditor::logoMenuChosen (int itemId)
{
    namespace item = brimlow::logoMenu;

    switch (itemId)
    {
        case item::about: aboutOverlay.setVisible (true); break;
        case item::settings: settingsWindow.open(); break;
        case item::sizeSmall: setSizeWithinScreen (size::smallWidth, size::smallHeight); break;
        case item::sizeDefault: setSizeWithinScreen (size::baseWidth, size::baseHeight); break;
        case item::sizeBig: setSizeWithinScreen (size::bigWidth, size::bigHeight); break;
        default: break;
    }
}

void BrimlowEditor::timerCallback()
{
    if (brimlow::handOverNews (*processor.newsfeed, *newsFeed, newsDelivered, newsReadSaved))
        repaint();

    logoMenu.showHqFactor (processor.getHqFactor()); // a host state may bring another factor
    presetBar.showProcessorValues();
    pedal.showProcessorValues();
    bottomStrip.showProcessorValues();
}

//==============================================================================
void BrimlowEditor::paint (juce::Graphics& g)
{
    // Everything the window itself draws is one picture at the current size, made after a resize;
    // a repaint (a knob turned by automation) only copies the part it needs.
    if (backdrop.getWidth() != getWidth() || backdrop.getHeight() != getHeight())
        backdrop = renderBackdrop();

    g.drawImageAt (backdrop, 0, 0);
}

juce::Image BrimlowEditor::renderBackdrop() const
{
    const auto width = juce::jmax (1, getWidth()), height = juce::jmax (1, getHeight());
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Graphics g (image);
    g.fillAll (theme::window);

    // The texture keeps its top-left corner at the window's and covers the whole window.
    if (backgroundTexture.isValid())
    {
        const auto textureScale = juce::jmax ((float) (layout.scaleX * size::artworkScale * 1.12),
                                              (float) width / (float) backgroundTexture.getWidth(),
                                              (float) height / (float) backgroundTexture.getHeight());
        g.drawImageAt (resampled (backgroundTexture, (int) std::ceil ((float) backgroundTexture.getWidth() * textureScale),
                                  (int) std::ceil ((float) backgroundTexture.getHeight() * textureScale)),
                       0, 0);
    }

    if (logo != nullptr)
    {
        const auto origin = layout.designBox.getPosition();
        logo->draw (g, 1.0f,
                    juce::AffineTransform::scale (0.12f * layout.scaleX, 0.12f * layout.scaleY)
                        .translated (origin.x + 10 * layout.scaleX, origin.y + 10 * layout.scaleY));
    }

    return image;
}

void BrimlowEditor::resized()
{
    layout = brimlow::computeEditorLayout (getWidth(), getHeight());
    backdrop = {};
    pluginLaf->scale = layout.scaleY;

    aboutOverlay.setBounds (layout.aboutOverlay);
    logoMenu.setBounds (layout.logoMenu);
    presetBar.setLayout (layout);

    // Placed even while hidden (no news service, or switched off), like every other part.
    newsFeed->setBounds (layout.newsFeed);
    newsFeed->setScale (layout.scaleX, layout.scaleY);

    pedal.setLayout (layout);
    bottomStrip.setLayout (layout);
    resizeCorner->setBounds (layout.resizeCorner);

    processor.editorWidth = getWidth();
    processor.editorHeight = getHeight();
}

} // namespace brimlow
