/*
 * Builds the row of captioned knobs and the circuit menu, places it, and keeps it in step with the
 * processor's parameters. User changes go out through the knob gestures or the menu listener, and
 * each path ends in soundChanged, which the editor uses to mark the preset as modified. Values
 * come back by polling: the editor's 50 ms timer calls showProcessorValues, which reads the
 * parameters without notifying listeners, so a host change is not taken for a user's edit.
 */
#include "editor/BottomStrip.h"

#include "resources/Resources.h"
#include "state/ParameterTable.h"
#include "widgets/Theme.h"

namespace brimlow
{
namespace
{
// The TYPE menu's item for a circuit-type value: id = type + 1, none for a number without a type.
int circuitMenuId (const PedalParameter& circuitType)
{
    // Type 2 gives id 3. A negative type, or one at or past numCircuitTypes(), gives 0, the id a
    // ComboBox uses for no selection.
    const auto type = juce::roundToInt (circuitType.getRealValue());
    return type >= 0 && type < numCircuitTypes() ? type + 1 : 0;
}

// The caption shows the knob's value from a touch until about 300 ms after the last one, or for
// as long as a button holds the knob.
void showValueInCaption (ColourKnob& knob)
{
    // Only the flag changes here; the text follows when showProcessorValues next runs. Starting a
    // running timer restarts its countdown, so each further touch postpones the end.
    knob.showingValue = true;
    knob.startTimer (300);
}
} // namespace

BottomStrip::BottomStrip (BrimlowProcessor& p, juce::LookAndFeel& look, juce::Component& bubbleParent,
                          std::function<void()> soundChangedCallback)
    : processor (p),
      soundChanged (std::move (soundChangedCallback)),
      gestures ([] (juce::Slider& knob) { showValueInCaption (static_cast<ColourKnob&> (knob)); },
                [this] { soundChanged(); })
{
    // The knob column points at the still empty unique_ptr members, which the loop below fills;
    // TYPE has a menu instead and so carries null for both knob and parameter.
    const struct
    {
        CaptionLabel& label;
        const char* caption;
        std::unique_ptr<ColourKnob>* knob;
        PedalParameter* parameter;
    } columns[] = {
        { inLabel, "IN", &inputGainKnob, processor.inputGainParam },
        { outLabel, "OUT", &outputGainKnob, processor.outputGainParam },
        { mixLabel, "MIX", &mixKnob, processor.mixParam },
        { gateLabel, "GATE", &gateKnob, processor.noiseGateParam },
        { typeLabel, "TYPE", nullptr, nullptr },
    };

    for (const auto& column : columns)
    {
        addAndMakeVisible (column.label);
        // The name keeps the caption's resting text: showProcessorValues reads it back once the
        // knob's value is no longer shown.
        column.label.setName (column.caption);
        column.label.setText (column.caption, juce::dontSendNotification);
        column.label.setJustificationType (juce::Justification::centred);
        column.label.setColour (juce::Label::textColourId, theme::cream);

        if (column.knob == nullptr)
            continue;

        auto& knob = *column.knob;
        knob = std::make_unique<ColourKnob> (theme::knobDisc, theme::cream, column.parameter);
        addAndMakeVisible (*knob);
        // The gestures' callback casts the slider it is given to ColourKnob unchecked, so nothing
        // but a ColourKnob may be bound here.
        gestures.bind (*knob, *column.parameter);
        knob->valueBubble.enabled = true; // drawn like the pedal knobs' bubbles
        knob->valueBubble.parent = &bubbleParent;
        knob->valueBubble.look = &look;
    }

    addAndMakeVisible (circuitMenu);
    circuitMenu.setName ("circuitMenu");
    circuitMenu.addListener (this);
    circuitMenu.setEditableText (false);
    circuitMenu.setJustificationType (juce::Justification::centred);
    circuitMenu.setLookAndFeel (&look);
    theme::makeTransparent (circuitMenu, juce::Colours::transparentBlack);
    circuitMenu.setColour (juce::ComboBox::outlineColourId, theme::cream);
    // The ids are added as 1, 3, 2, so an item's position does not tell its type. A further
    // circuit type needs an entry here too, or its id would match no item.
    for (const int type : { 0, 2, 1 }) // the menu's order; item ID = type + 1
        circuitMenu.addItem (circuitTypeName (type), type + 1);
    circuitMenu.setSelectedId (circuitMenuId (*processor.circuitTypeParam), juce::dontSendNotification);
}

void BottomStrip::setLayout (const EditorLayout& l)
{
    // Every child has to be in this list: the strip's bounds are the union of these rectangles,
    // and a part outside them would be clipped.
    const juce::Rectangle<int> parts[] = { l.typeLabel, l.circuitMenu, l.gateLabel, l.gateKnob, l.inLabel,
                                           l.inputGainKnob, l.outLabel, l.outputGainKnob, l.mixLabel, l.mixKnob };
    auto area = parts[0];
    for (const auto& part : parts)
        area = area.getUnion (part);
    setBounds (area);
    // The layout is in the parent's coordinates, children are placed relative to the strip: with
    // the strip at (100, 400), a part at (130, 410) goes to (30, 10).
    const auto origin = area.getPosition();

    auto font = resources::regularFont (l.captionFontHeight);
    font.setExtraKerningFactor (0.1f);
    for (auto* label : { &typeLabel, &gateLabel, &inLabel, &outLabel, &mixLabel })
        label->setFont (font);

    typeLabel.setBounds (l.typeLabel - origin);
    gateLabel.setBounds (l.gateLabel - origin);
    inLabel.setBounds (l.inLabel - origin);
    outLabel.setBounds (l.outLabel - origin);
    mixLabel.setBounds (l.mixLabel - origin);
    gateKnob->setBounds (l.gateKnob - origin);
    inputGainKnob->setBounds (l.inputGainKnob - origin);
    outputGainKnob->setBounds (l.outputGainKnob - origin);
    mixKnob->setBounds (l.mixKnob - origin);
    circuitMenu.setBounds (l.circuitMenu - origin);
}

void BottomStrip::showProcessorValues()
{
    // The menu follows the parameter itself, so a restored project or a preset loaded while the
    // transport is stopped shows its circuit at once.
    if (const auto id = circuitMenuId (*processor.circuitTypeParam); id != circuitMenu.getSelectedId())
        circuitMenu.setSelectedId (id, juce::dontSendNotification);

    gestures.showParameterValues();

    for (auto [label, knob] : { std::pair { &gateLabel, gateKnob.get() }, std::pair { &inLabel, inputGainKnob.get() },
                                std::pair { &outLabel, outputGainKnob.get() }, std::pair { &mixLabel, mixKnob.get() } })
    {
        // Dereferenced without a check, which relies on the constructor having bound all four
        // knobs.
        const auto& parameter = *gestures.parameterOf (*knob);
        label->setText (knob->showingValue ? parameter.getText (parameter.getValue(), 2) : label->getName(),
                        juce::dontSendNotification);
    }
}

void BottomStrip::comboBoxChanged (juce::ComboBox*)
{
    auto& type = *processor.circuitTypeParam;
    const auto id = circuitMenu.getSelectedId();
    // Id 0 means nothing is selected, and an id equal to the parameter's needs no write; without
    // this test, such a call would mark the preset as modified.
    if (id > 0 && id != circuitMenuId (type))
    {
        // Undoes the id offset, so id 3 becomes type 2, then scales it to the 0 to 1 range in
        // which parameters are written.
        writeInOneGesture (type, type.range.convertTo0to1 ((float) (id - 1)));
        soundChanged();
    }
}
} // namespace brimlow
