#include "editor/BrimlowEditor.h"

#include "editor/DesktopOpener.h"
#include "editor/LogoMenu.h"
#include "state/ParameterTable.h"
#include "resources/Resources.h"
#include "widgets/ImageResampling.h"
#include "widgets/Theme.h"

#include <cmath>

#include "BuildInfo.h"

namespace brimlow
{

namespace res = brimlow::resources;
namespace size = brimlow::editorSize;

namespace
{
// An editor write as the host must hear it to record it in any automation mode: one gesture
// around the value.
void writeParameter (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (value);
    parameter.endChangeGesture();
}

// The TYPE menu's item for a circuit-type value: id = type + 1, none for a number without a type.
int circuitMenuId (const PedalParameter& circuitType)
{
    const auto type = juce::roundToInt (circuitType.getRealValue());
    return type >= 0 && type < numCircuitTypes() ? type + 1 : 0;
}

// Keys belong to the host: a click gives no part of the window the keyboard focus, so arrow
// keys, Return, space and Tab go on to the host instead of moving a knob or re-firing a button.
void leaveKeysToTheHost (juce::Component& component)
{
    component.setWantsKeyboardFocus (false);
    component.setMouseClickGrabsKeyboardFocus (false);
    for (auto* child : component.getChildren())
        leaveKeysToTheHost (*child);
}

void setButtonFont (brimlow::FlatButton& button, const juce::Font& font)
{
    button.buttonLookAndFeel.buttonFont = font;
    button.repaint();
}
} // namespace

BrimlowEditor::BrimlowEditor (BrimlowProcessor& p, EditorSeams seams)
    : AudioProcessorEditor (p),
      processor (p),
      dialogs (seams.dialogs != nullptr ? std::shared_ptr<brimlow::Dialogs> (std::move (seams.dialogs))
                                        : std::make_shared<brimlow::NativeDialogs>()),
      browser (seams.browser != nullptr ? std::move (seams.browser)
                                        : std::make_unique<brimlow::SystemBrowserLauncher> (
                                            [this] (const juce::String& message) { presetFlows.reportError ("Open web page", message); })),
      settingsWindow (*this, p.presets.pluginSettings),
      presetFlows (p, presetMenu, dialogs)
{
    settingsWindow.setDialogs (dialogs);
    settingsWindow.onPresetsFolderChanged = [this] (const juce::String&) { presetFlows.presetsFolderChanged(); };
    settingsWindow.newsAvailable = processor.newsfeed->hasService();

    pluginLaf = std::make_unique<brimlow::PluginLookAndFeel> (this);
    setLookAndFeel (pluginLaf.get());
    theme::colourMenusAndBubbles (*pluginLaf);

    setOpaque (true); // the backdrop covers the whole window

    addAndMakeVisible (logoMenu);
    logoMenu.setName ("logoMenu");
    logoMenu.addListener (this);
    logoMenu.setEditableText (false);
    logoMenu.setLookAndFeel (pluginLaf.get());
    theme::makeTransparent (logoMenu, juce::Colours::transparentBlack);
    showHqFactor (processor.getHqFactor());

    presetMenu.setPresetsFolder (processor.presets.pluginSettings.presetsPath);
    presetMenu.onOpenFolder = [this] (const juce::File& folder)
    {
        if (const auto result = brimlow::openWithDesktop (folder.getFullPathName()); result != brimlow::OpenResult::started)
            presetFlows.reportError ("Open presets folder", brimlow::describeOpenFailure (result));
    };
    addAndMakeVisible (presetMenu);
    presetMenu.setName ("presetMenu");
    presetMenu.setEditableText (false);
    presetMenu.setJustificationType (juce::Justification::centred);
    presetMenu.setLookAndFeel (pluginLaf.get());
    theme::makeTransparent (presetMenu, theme::presetArrow);
    presetMenu.setTextWhenNothingSelected ("Default");
    presetFlows.showInitialPreset();

    buildPresetBar();

    addAndMakeVisible (pluginVersion);
    pluginVersion.setName ("pluginVersion");
    pluginVersion.setText ("v" + juce::String (buildInfo::version), juce::dontSendNotification);
    pluginVersion.setJustificationType (juce::Justification::centred);
    pluginVersion.setLookAndFeel (pluginLaf.get());
    pluginVersion.setColour (juce::Label::textColourId, theme::cream);

    newsFeed = std::make_unique<brimlow::NewsBell> (theme::cream);
    addAndMakeVisible (*newsFeed);
    newsFeed->setVisible (processor.newsEnabled);
    newsFeed->onOpenLink = browser->asCallback();

    backgroundTexture = res::backgroundTexture();
    logo = res::createLogoDrawable(); // parsed once; drawn into the backdrop at each new size
    if (logo != nullptr)
        logo->replaceColour (juce::Colours::black, theme::cream);
    pedalImage = res::pedalArtwork();
    addAndMakeVisible (pedalArtwork);
    pedalArtwork.setName ("Plugin BG");

    buildPedal();
    buildBottomStrip();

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

    // No child may draw through a look-and-feel that is about to go.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void BrimlowEditor::buildPresetBar()
{
    struct PresetBarButton
    {
        std::unique_ptr<brimlow::FlatButton>& button;
        const char* name;
        juce::String text;
    };

    const PresetBarButton buttons[] = {
        { prevButton, "prevButton", juce::String::charToString (res::icons::caretLeft) },
        { nextButton, "nextButton", juce::String::charToString (res::icons::caretRight) },
        { saveButton, "saveButton", juce::String::charToString (res::icons::floppy) },
        { delButton, "delButton", juce::String::charToString (res::icons::cross) },
        { randButton, "randButton", juce::String::charToString (res::icons::shuffle) },
        { resetButton, "resetButton", juce::String::charToString (res::icons::rotate) },
        { hqButton, "hqButton", "HQ" },
    };

    for (const auto& entry : buttons)
    {
        entry.button = std::make_unique<brimlow::FlatButton> (theme::cream, theme::cream);
        addAndMakeVisible (*entry.button);
        entry.button->setName (entry.name);
        entry.button->setButtonText (entry.text);
        entry.button->setClickingTogglesState (true);
        entry.button->addListener (this);
    }

    hqButton->setColour (juce::TextButton::textColourOnId, theme::cream);
    hqButton->setColour (juce::TextButton::textColourOffId, theme::hqOffText);
    hqButton->setColour (juce::TextButton::buttonOnColourId, theme::hqOnPlate);
}

void BrimlowEditor::buildPedal()
{
    const auto strip = res::knobStrip();
    const std::pair<std::unique_ptr<brimlow::FilmStripKnob>&, PedalParameter*> knobs[] = {
        { gainSlider, processor.gainParam }, { toneSlider, processor.toneParam }, { volumeSlider, processor.volumeParam },
    };
    const char* names[] = { "gainSlider", "toneSlider", "volumeSlider" };

    for (size_t i = 0; i < 3; ++i)
    {
        auto& knob = knobs[i].first;
        auto* parameter = knobs[i].second;
        knob = std::make_unique<brimlow::FilmStripKnob> (strip, parameter);
        addAndMakeVisible (*knob);
        knob->setName (names[i]);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob->setTextValueSuffix ({});
        knob->valueBubble.enabled = true;
        knob->valueBubble.parent = this;
        knob->setLookAndFeel (pluginLaf.get());
        knob->setRange (0.0, 1.0, 0.0);
        knob->setDoubleClickReturnValue (true, parameter->getDefaultValue(), juce::ModifierKeys::altModifier);
        knob->setAlpha (1.0f);
        knob->addListener (this);
        // Opaque over a picture of the case and the pedal behind it: host automation repaints the
        // knob alone.
        knob->pictureBehind = [this, k = knob.get()] { return pictureBehind (*k); };
        knob->setOpaque (true);
        knobBindings[i] = { knob.get(), parameter, nullptr };
    }

    powerLed = std::make_unique<brimlow::PowerLed> (res::ledStrip(), res::ledFrames);
    addAndMakeVisible (*powerLed);
    powerLed->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    powerLed->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    powerLed->setTextValueSuffix ({});
    powerLed->setRange (0.0, 1.0, 0.0);
    powerLed->setAlpha (1.0f);

    const auto up = res::footswitchUp();
    const auto down = res::footswitchDown();
    addAndMakeVisible (footswitch);
    footswitch.setImages (true, true, true, up, 1.0f, juce::Colours::transparentBlack, {}, 1.0f,
                          juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack, 0.0f);
    footswitch.addListener (this);
    footswitch.setClickingTogglesState (false);
    footswitch.setAlpha (1.0f);
}

void BrimlowEditor::buildBottomStrip()
{
    struct Column
    {
        brimlow::CaptionLabel& label;
        const char* caption;
        std::unique_ptr<brimlow::ColourKnob>* knob;
        PedalParameter* parameter;
    };

    const Column columns[] = {
        { inLabel, "IN", &inputGainKnob, processor.inputGainParam },
        { outLabel, "OUT", &outputGainKnob, processor.outputGainParam },
        { mixLabel, "MIX", &mixKnob, processor.mixParam },
        { gateLabel, "GATE", &gateKnob, processor.noiseGateParam },
        { typeLabel, "TYPE", nullptr, nullptr },
    };

    size_t binding = 3;
    for (const auto& column : columns)
    {
        addAndMakeVisible (column.label);
        column.label.setText (column.caption, juce::dontSendNotification);
        column.label.setJustificationType (juce::Justification::centred);
        column.label.setColour (juce::Label::textColourId, theme::cream);

        if (column.knob == nullptr)
            continue;

        auto& knob = *column.knob;
        knob = std::make_unique<brimlow::ColourKnob> (theme::knobDisc, theme::cream, column.parameter);
        addAndMakeVisible (*knob);
        knob->addListener (this);
        knob->setRange (0.0, 1.0, 0.0);
        knob->setDoubleClickReturnValue (true, column.parameter->getDefaultValue(), juce::ModifierKeys::altModifier);
        knob->valueBubble.enabled = true; // drawn like the pedal knobs' bubbles
        knob->valueBubble.parent = this;
        knob->valueBubble.look = pluginLaf.get();
        knobBindings[binding++] = { knob.get(), column.parameter, knob.get() };
    }

    addAndMakeVisible (circuitMenu);
    circuitMenu.setName ("circuitMenu");
    circuitMenu.addListener (this);
    circuitMenu.setEditableText (false);
    circuitMenu.setJustificationType (juce::Justification::centred);
    circuitMenu.setLookAndFeel (pluginLaf.get());
    theme::makeTransparent (circuitMenu, juce::Colours::transparentBlack);
    circuitMenu.setColour (juce::ComboBox::outlineColourId, theme::cream);
    for (const int type : { 0, 2, 1 }) // the menu's order; item ID = type + 1
        circuitMenu.addItem (circuitTypeName (type), type + 1);
    circuitMenu.setSelectedId (circuitMenuId (*processor.circuitTypeParam), juce::dontSendNotification);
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

//==============================================================================
BrimlowEditor::KnobBinding* BrimlowEditor::findBinding (juce::Slider* slider)
{
    for (auto& binding : knobBindings)
        if (binding.slider == slider)
            return &binding;
    return nullptr;
}

void BrimlowEditor::showValueInCaption (brimlow::ColourKnob& knob)
{
    knob.showingValue = true;
    knob.startTimer (300);
}

void BrimlowEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* binding = findBinding (slider);
    if (binding == nullptr)
        return;

    // The gesture opens with the first change, so a click that changes nothing tells the host
    // nothing and leaves the preset unmarked. Every change of a knob (drag, wheel, reset) comes
    // between the slider's drag start and end; one outside them is a gesture of its own.
    auto& parameter = *binding->parameter;
    if (! binding->gestureOpen)
        parameter.beginChangeGesture();
    parameter.setValueNotifyingHost ((float) slider->getValue());
    binding->gestureOpen = binding->dragging;
    if (! binding->dragging)
        parameter.endChangeGesture();

    presetFlows.markModified();

    if (binding->colourKnob != nullptr)
        showValueInCaption (*binding->colourKnob);
}

void BrimlowEditor::sliderDragStarted (juce::Slider* slider)
{
    if (auto* binding = findBinding (slider))
    {
        binding->dragging = true;

        if (binding->colourKnob != nullptr)
            showValueInCaption (*binding->colourKnob);
    }
}

void BrimlowEditor::sliderDragEnded (juce::Slider* slider)
{
    if (auto* binding = findBinding (slider))
    {
        if (binding->gestureOpen)
            binding->parameter->endChangeGesture();
        binding->dragging = binding->gestureOpen = false;
    }
}

void BrimlowEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &logoMenu)
    {
        logoMenuChosen (logoMenu.getSelectedId());
        // No selection between uses, so the same item can be chosen again.
        logoMenu.setSelectedId (0, juce::sendNotificationAsync);
    }
    else if (box == &circuitMenu)
    {
        auto& type = *processor.circuitTypeParam;
        const auto id = circuitMenu.getSelectedId();
        if (id > 0 && id != circuitMenuId (type))
        {
            writeParameter (type, type.range.convertTo0to1 ((float) (id - 1)));
            presetFlows.markModified();
        }
    }
}

void BrimlowEditor::logoMenuChosen (int itemId)
{
    namespace item = brimlow::logoMenu;

    if (const auto address = item::webAddressFor (itemId); address.isNotEmpty())
    {
        browser->openWebPage (address); // a browser that cannot be launched reports itself
        return;
    }

    if (const int factor = item::hqFactorFor (itemId); factor > 0)
    {
        processor.setHqFactor (factor);
        showHqFactor (factor);
        return;
    }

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

void BrimlowEditor::showHqFactor (int factor)
{
    if (factor == tickedHqFactor)
        return;
    tickedHqFactor = factor;
    logoMenu.clear (juce::dontSendNotification);
    brimlow::logoMenu::addItems (logoMenu, factor);
}

void BrimlowEditor::buttonClicked (juce::Button* button)
{
    if (button == &footswitch)
    {
        writeParameter (*processor.powerParam, isOn (processor.powerParam->getValue()) ? 0.0f : 1.0f);
        presetFlows.markModified();
    }
    else if (button == hqButton.get())
        writeParameter (*processor.hqParam, hqButton->getToggleState() ? 1.0f : 0.0f);
    else if (button == prevButton.get())
        presetFlows.selectPreviousPreset();
    else if (button == nextButton.get())
        presetFlows.selectNextPreset();
    else if (button == saveButton.get())
        presetFlows.saveUserPreset();
    else if (button == delButton.get())
        presetFlows.deleteCurrentPreset();
    else if (button == resetButton.get())
        presetFlows.revertCurrentPreset();
    else if (button == randButton.get())
        randomiseParameters();
}

void BrimlowEditor::randomiseParameters()
{
    // A new sound: every knob anywhere on its range and one of the circuit types. Power and HQ
    // stay as they are: a random Power is a half-bypassed pedal with its LED off, and HQ is the
    // user's choice of quality, not part of the sound.
    for (auto* parameter : processor.getParameters())
    {
        if (parameter == processor.powerParam || parameter == processor.hqParam)
            continue;

        if (parameter == processor.circuitTypeParam)
            writeParameter (*parameter, processor.circuitTypeParam->range.convertTo0to1 ((float) randomiser.nextInt (numCircuitTypes())));
        else
            writeParameter (*parameter, randomiser.nextFloat());
    }

    presetFlows.markModified();
}

void BrimlowEditor::timerCallback()
{
    if (brimlow::handOverNews (*processor.newsfeed, *newsFeed, newsDelivered, newsReadSaved))
        repaint();

    powerLed->setValue (processor.powerParam->getValue(), juce::dontSendNotification);

    // The menu follows the parameter itself, so a restored project or a preset loaded while the
    // transport is stopped shows its circuit at once.
    if (const auto id = circuitMenuId (*processor.circuitTypeParam); id != circuitMenu.getSelectedId())
        circuitMenu.setSelectedId (id, juce::dontSendNotification);

    for (const auto& binding : knobBindings)
        binding.slider->setValue (binding.parameter->getValue(), juce::dontSendNotification);

    hqButton->setToggleState (isOn (processor.hqParam->getValue()), juce::dontSendNotification);
    showHqFactor (processor.getHqFactor()); // a host state may bring another factor

    const std::pair<brimlow::CaptionLabel*, brimlow::ColourKnob*> captions[] = {
        { &gateLabel, gateKnob.get() }, { &inLabel, inputGainKnob.get() },
        { &outLabel, outputGainKnob.get() }, { &mixLabel, mixKnob.get() },
    };
    const char* names[] = { "GATE", "IN", "OUT", "MIX" };

    for (size_t i = 0; i < 4; ++i)
    {
        auto& [label, knob] = captions[i];
        const auto* binding = findBinding (knob);
        const auto text = knob->showingValue ? binding->parameter->getText (binding->parameter->getValue(), 2)
                                             : juce::String (names[i]);
        label->setText (text, juce::dontSendNotification);
    }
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
        const auto textureScale = juce::jmax ((float) (scaleX * size::artworkScale * 1.12),
                                              (float) width / (float) backgroundTexture.getWidth(),
                                              (float) height / (float) backgroundTexture.getHeight());
        g.drawImageAt (resampled (backgroundTexture, (int) std::ceil ((float) backgroundTexture.getWidth() * textureScale),
                                  (int) std::ceil ((float) backgroundTexture.getHeight() * textureScale)),
                       0, 0);
    }

    if (logo != nullptr)
    {
        const auto origin = designBox.getPosition();
        logo->draw (g, 1.0f,
                    juce::AffineTransform::scale (0.12f * scaleX, 0.12f * scaleY)
                        .translated (origin.x + 10 * scaleX, origin.y + 10 * scaleY));
    }

    return image;
}

juce::Image BrimlowEditor::pictureBehind (const juce::Component& child)
{
    const auto area = child.getBounds();
    juce::Image image (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), false);
    juce::Graphics g (image);
    g.setOrigin (-area.getPosition());
    paint (g);
    g.setOrigin (pedalArtwork.getPosition());
    g.reduceClipRegion (pedalArtwork.getLocalBounds());
    pedalArtwork.paintEntireComponent (g, true);
    return image;
}

void BrimlowEditor::setCaptionFonts (float height)
{
    auto font = res::regularFont (height);
    font.setExtraKerningFactor (0.1f);

    for (auto* label : { &inLabel, &outLabel, &mixLabel, &gateLabel, &typeLabel })
        label->setFont (font);
}

void BrimlowEditor::resized()
{
    const auto l = brimlow::computeEditorLayout (getWidth(), getHeight());
    scaleX = l.scaleX;
    scaleY = l.scaleY;
    designBox = l.designBox;
    backdrop = {};

    aboutOverlay.setBounds (l.aboutOverlay);
    pluginLaf->scale = l.scaleY;

    logoMenu.setBounds (l.logoMenu);
    presetMenu.setBounds (l.presetMenu);
    presetMenu.menuItemHeight = l.presetMenuRowHeight;

    prevButton->setBounds (l.prevButton);
    nextButton->setBounds (l.nextButton);
    saveButton->setBounds (l.saveButton);
    delButton->setBounds (l.delButton);
    resetButton->setBounds (l.resetButton);
    randButton->setBounds (l.randButton);
    hqButton->setBounds (l.hqButton);
    setButtonFont (*prevButton, res::iconFont (l.arrowIconHeight));
    setButtonFont (*nextButton, res::iconFont (l.arrowIconHeight));
    setButtonFont (*saveButton, res::iconFont (l.fileIconHeight));
    setButtonFont (*delButton, res::iconFont (l.fileIconHeight));
    setButtonFont (*resetButton, res::iconFont (l.smallIconHeight));
    setButtonFont (*randButton, res::iconFont (l.smallIconHeight));
    setButtonFont (*hqButton, res::boldFont (l.hqFontHeight));

    // Placed even while hidden (no news service, or switched off), like every other child.
    newsFeed->setBounds (l.newsFeed);
    newsFeed->setScale (l.scaleX, l.scaleY);

    pluginVersion.setBounds (l.pluginVersion);

    pedalArtwork.image = pedalImage;
    pedalArtwork.scale = l.artworkScaleX;
    pedalArtwork.repaint();
    pedalArtwork.setBounds (l.pedalArtwork);

    gainSlider->setBounds (l.gainSlider);
    toneSlider->setBounds (l.toneSlider);
    volumeSlider->setBounds (l.volumeSlider);
    powerLed->setBounds (l.powerLed);
    footswitch.setBounds (l.footswitch);

    setCaptionFonts (l.captionFontHeight);
    typeLabel.setBounds (l.typeLabel);
    gateLabel.setBounds (l.gateLabel);
    inLabel.setBounds (l.inLabel);
    outLabel.setBounds (l.outLabel);
    mixLabel.setBounds (l.mixLabel);
    gateKnob->setBounds (l.gateKnob);
    inputGainKnob->setBounds (l.inputGainKnob);
    outputGainKnob->setBounds (l.outputGainKnob);
    mixKnob->setBounds (l.mixKnob);
    circuitMenu.setBounds (l.circuitMenu);

    resizeCorner->setBounds (l.resizeCorner);

    processor.editorWidth = getWidth();
    processor.editorHeight = getHeight();
}

} // namespace brimlow
