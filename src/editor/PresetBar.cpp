/*
 * Builds the preset menu, buttons and version label, places them, and turns clicks into preset
 * flows or parameter writes. HQ travels both ways: showProcessorValues pulls it from the processor
 * into its button, and a click pushes the button's state back. The menu is shared with
 * presetFlows, which selects its entries and answers its choices. The constructor creates the
 * buttons that the other methods dereference without a check.
 */
#include "editor/PresetBar.h"

#include "editor/DesktopOpener.h"
#include "editor/KnobGestures.h"
#include "resources/Resources.h"
#include "state/ParameterTable.h"
#include "widgets/Theme.h"

#include "BuildInfo.h"

namespace brimlow
{
namespace res = brimlow::resources;

// presetFlows keeps a reference to presetMenu, so the menu must stay declared before it in the
// class: it is then built first and destroyed last. The flows take p because the member processor
// is declared after them and is not bound yet.
PresetBar::PresetBar (BrimlowProcessor& p, juce::LookAndFeel& look, std::shared_ptr<Dialogs> dialogs)
    : presetFlows (p, presetMenu, std::move (dialogs)), processor (p)
{
    presetMenu.setPresetsFolder (processor.presets.pluginSettings.presetsPath);
    presetMenu.onOpenFolder = [this] (const juce::File& folder)
    {
        if (const auto result = openWithDesktop (folder.getFullPathName()); result != OpenResult::started)
            presetFlows.reportError ("Open presets folder", describeOpenFailure (result));
    };
    addAndMakeVisible (presetMenu);
    presetMenu.setName ("presetMenu");
    presetMenu.setEditableText (false);
    presetMenu.setJustificationType (juce::Justification::centred);
    presetMenu.setLookAndFeel (&look);
    theme::makeTransparent (presetMenu, theme::presetArrow);
    presetMenu.setTextWhenNothingSelected ("Default");
    // Selects the preset the processor already holds without loading it, so opening the editor
    // keeps unsaved changes and their mark.
    presetFlows.showInitialPreset();

    const struct
    {
        // Refers to the owning member, so the loop below fills the class's own pointers through
        // this local table.
        std::unique_ptr<FlatButton>& button;
        const char* name;
        juce::String text;
    } buttons[] = {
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
        entry.button = std::make_unique<FlatButton> (theme::cream, theme::cream);
        addAndMakeVisible (*entry.button);
        entry.button->setName (entry.name);
        entry.button->setButtonText (entry.text);
        // JUCE flips the toggle state before it calls the listener, so buttonClicked reads the HQ
        // state the user has just chosen.
        entry.button->setClickingTogglesState (true);
        entry.button->addListener (this);
    }

    // HQ on: full cream on a faint cream plate; off: dim text alone, told apart at a glance.
    hqButton->setColour (juce::TextButton::textColourOnId, theme::cream);
    hqButton->setColour (juce::TextButton::textColourOffId, theme::hqOffText);
    hqButton->setColour (juce::TextButton::buttonOnColourId, theme::hqOnPlate);

    addAndMakeVisible (pluginVersion);
    pluginVersion.setName ("pluginVersion");
    pluginVersion.setText ("v" + juce::String (buildInfo::version), juce::dontSendNotification);
    pluginVersion.setJustificationType (juce::Justification::centred);
    pluginVersion.setLookAndFeel (&look);
    pluginVersion.setColour (juce::Label::textColourId, theme::cream);
}

void PresetBar::setLayout (const EditorLayout& l)
{
    // The layout's rectangles share the bar's parent's coordinates, while children are placed
    // relative to the bar. Subtracting origin converts them: with the bar at x = 100, a button at
    // x = 130 goes to x = 30. A control outside this union would be clipped.
    const auto area = l.presetMenu.getUnion (l.hqButton).getUnion (l.delButton).getUnion (l.pluginVersion);
    setBounds (area);
    const auto origin = area.getPosition();

    presetMenu.setBounds (l.presetMenu - origin);
    presetMenu.menuItemHeight = l.presetMenuRowHeight;
    pluginVersion.setBounds (l.pluginVersion - origin);

    const struct
    {
        FlatButton& button;
        juce::Rectangle<int> bounds;
        juce::Font font;
    } placed[] = {
        { *prevButton, l.prevButton, res::iconFont (l.arrowIconHeight) },
        { *nextButton, l.nextButton, res::iconFont (l.arrowIconHeight) },
        { *saveButton, l.saveButton, res::iconFont (l.fileIconHeight) },
        { *delButton, l.delButton, res::iconFont (l.fileIconHeight) },
        { *resetButton, l.resetButton, res::iconFont (l.smallIconHeight) },
        { *randButton, l.randButton, res::iconFont (l.smallIconHeight) },
        { *hqButton, l.hqButton, res::boldFont (l.hqFontHeight) },
    };
    for (const auto& entry : placed)
    {
        entry.button.setBounds (entry.bounds - origin);
        // A new font does not redraw the button, and setBounds repaints only when the bounds
        // change, hence the explicit repaint.
        entry.button.buttonLookAndFeel.buttonFont = entry.font;
        entry.button.repaint();
    }
}

void PresetBar::showProcessorValues()
{
    // Without dontSendNotification, showing the value would count as a click and write it back to
    // the processor.
    hqButton->setToggleState (isOn (processor.hqParam->getValue()), juce::dontSendNotification);
}

void PresetBar::buttonClicked (juce::Button* button)
{
    if (button == hqButton.get())
        writeInOneGesture (*processor.hqParam, hqButton->getToggleState() ? 1.0f : 0.0f);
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

void PresetBar::randomiseParameters()
{
    for (auto* parameter : processor.getParameters())
    {
        // Every parameter not named here is randomised, so a new one that must keep its value has
        // to be added to this test.
        if (parameter == processor.powerParam || parameter == processor.hqParam)
            continue;

        // Draws a whole index from 0 to numCircuitTypes() - 1 and normalises it, so the value
        // lands exactly on a type. On a linear range of 0 to 3, index 1 becomes about 0.333.
        if (parameter == processor.circuitTypeParam)
            writeInOneGesture (*parameter, processor.circuitTypeParam->range.convertTo0to1 ((float) randomiser.nextInt (numCircuitTypes())));
        else
            writeInOneGesture (*parameter, randomiser.nextFloat());
    }

    // Marked once, after all the writes; Revert can then reload the listed preset's file.
    presetFlows.markModified();
}
} // namespace brimlow
