// What the controls send to the processor and the host, and what the timer brings back.

#include "EditorTestSupport.h"

#include "editor/LogoMenu.h"

#include <set>

namespace brimlow::test
{

namespace
{
int indexOf (BrimlowProcessor& p, juce::AudioProcessorParameter* parameter)
{
    return p.getParameters().indexOf (parameter);
}

// Whether a host's automation lane records it in Touch or Latch mode: every write from the
// window is one begin, value, end for its parameter.
void expectOneGesturePerWrite (const HostRecorder& host, juce::Array<int> parameters)
{
    juce::StringArray expected;
    for (auto index : parameters)
        for (const char* event : { "begin ", "set ", "end " })
            expected.add (event + juce::String (index));

    juce::StringArray actual;
    for (const auto& event : host.events)
        actual.add (event.startsWith ("set ") ? event.upToLastOccurrenceOf (" ", false, false) : event);
    EXPECT_EQ (actual.joinIntoString (", "), expected.joinIntoString (", "));
}

// The window's seven knobs with their parameters.
struct KnobRow
{
    juce::Slider* knob;
    PedalParameter* parameter;
};

std::vector<KnobRow> everyKnob (BrimlowEditor& e, BrimlowProcessor& p)
{
    return { { e.pedal.gainSlider.get(), p.gainParam },
             { e.pedal.toneSlider.get(), p.toneParam },
             { e.pedal.volumeSlider.get(), p.volumeParam },
             { e.bottomStrip.inputGainKnob.get(), p.inputGainParam },
             { e.bottomStrip.outputGainKnob.get(), p.outputGainParam },
             { e.bottomStrip.mixKnob.get(), p.mixParam },
             { e.bottomStrip.gateKnob.get(), p.noiseGateParam } };
}
} // namespace

TEST_F (EditorTest, KnobDragsWriteTheirParameterInsideAGestureAndMarkThePreset)
{
    auto& e = openEditor();


    for (const auto& row : everyKnob (e, *processor))
    {
        SCOPED_TRACE (row.parameter->getName (20).toStdString());
        row.parameter->setValueNotifyingHost (0.5f);
        pump();
        processor->presets.presetModified = false;
        e.presetBar.presetMenu.setPresetModified (false);
        const auto before = row.parameter->getValue();
        const auto index = indexOf (*processor, row.parameter);

        HostRecorder host (*processor);
        bool markedWhileHeld = false;
        Mouse::drag (*row.knob, -40.0f, [&] { markedWhileHeld = processor->presets.presetModified; });

        EXPECT_TRUE (markedWhileHeld);
        EXPECT_TRUE (e.presetBar.presetMenu.getText().endsWith ("*"));
        EXPECT_GT (row.parameter->getValue(), before);
        EXPECT_FLOAT_EQ (row.parameter->getValue(), (float) row.knob->getValue());

        // The host hears begin, the new values, end; and nothing for any other parameter.
        ASSERT_GE (host.events.size(), 3);
        EXPECT_EQ (host.events[0], "begin " + juce::String (index));
        EXPECT_EQ (host.events[host.events.size() - 1], "end " + juce::String (index));
        for (int i = 1; i < host.events.size() - 1; ++i)
            EXPECT_TRUE (host.events[i].startsWith ("set " + juce::String (index) + " ")) << host.events[i];
    }

    // A click that changes nothing tells the host nothing and marks nothing.
    processor->presets.presetModified = false;
    e.presetBar.presetMenu.setPresetModified (false);
    HostRecorder host (*processor);
    Mouse::drag (*e.pedal.toneSlider, 0.0f);
    Mouse::drag (*e.bottomStrip.mixKnob, 0.0f);
    EXPECT_FALSE (processor->presets.presetModified);
    EXPECT_FALSE (e.presetBar.presetMenu.getText().endsWith ("*"));
    EXPECT_TRUE (host.events.isEmpty()) << host.events.joinIntoString (", ");
}

// Double-click, Alt-click and a wheel notch on any of the seven knobs: the default value (for the
// resets), one gesture around it and the "*" mark.
TEST_F (EditorTest, ResetsAndTheWheelAreOneGestureEachAndMarkThePreset)
{
    auto& e = openEditor();

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

    for (const auto& row : everyKnob (e, *processor))
        for (const juce::String way : { "double-click", "Alt-click", "wheel" })
        {
            SCOPED_TRACE ((row.parameter->getName (20) + ", " + way).toStdString());
            row.parameter->setValueNotifyingHost (row.parameter->getDefaultValue() < 0.5f ? 0.9f : 0.1f);
            pump();
            processor->presets.presetModified = false;
            e.presetBar.presetMenu.setPresetModified (false);
            const auto index = indexOf (*processor, row.parameter);
            auto& knob = *row.knob;
            const auto centre = knob.getLocalBounds().getCentre().toFloat();

            HostRecorder host (*processor);
            if (way == "double-click")
            {
                Mouse::click (knob);
                Mouse::click (knob);
                knob.mouseDoubleClick (Mouse::event (knob, centre, centre, {}, 2));
            }
            else if (way == "Alt-click")
            {
                juce::ModifierKeys::currentModifiers = altLeft;
                knob.mouseDown (Mouse::event (knob, centre, centre, altLeft));
                juce::ModifierKeys::currentModifiers = {};
                knob.mouseUp (Mouse::event (knob, centre, centre, juce::ModifierKeys::altModifier));
            }
            else
            {
                juce::MouseWheelDetails notch {};
                notch.deltaY = 0.25f;
                knob.mouseWheelMove (Mouse::event (knob, centre, centre, {}), notch);
            }

            const juce::StringArray expected { "begin " + juce::String (index), "set " + juce::String (index),
                                               "end " + juce::String (index) };
            ASSERT_EQ (host.events.size(), 3) << host.events.joinIntoString (", ");
            EXPECT_EQ (host.gestures(), juce::StringArray (expected[0], expected[2]));
            EXPECT_TRUE (host.events[1].startsWith (expected[1] + " "));
            if (way != "wheel")
                EXPECT_FLOAT_EQ (row.parameter->getValue(), row.parameter->getDefaultValue());
            EXPECT_FLOAT_EQ (row.parameter->getValue(), (float) knob.getValue());
            EXPECT_TRUE (processor->presets.presetModified);
            EXPECT_TRUE (e.presetBar.presetMenu.getText().endsWith ("*"));
        }
}

TEST_F (EditorTest, FootswitchHqAndCircuitMenuWriteInsideGesturesAndMarkTheSoundChanges)
{
    auto& e = openEditor();
    const auto clearMark = [&]
    {
        processor->presets.presetModified = false;
        e.presetBar.presetMenu.setPresetModified (false);
    };

    // Footswitch: on only from exactly 0; a change of the sound.
    struct PowerRow { float before, after; };
    for (const auto& row : { PowerRow { 0.0f, 1.0f }, PowerRow { 0.3f, 0.0f }, PowerRow { 0.999f, 0.0f }, PowerRow { 1.0f, 0.0f } })
    {
        processor->powerParam->setValueNotifyingHost (row.before);
        clearMark();
        HostRecorder host (*processor);
        e.pedal.footswitch.triggerClick();
        pump (20);
        EXPECT_EQ (processor->powerParam->getValue(), row.after) << row.before;
        expectOneGesturePerWrite (host, { indexOf (*processor, processor->powerParam) });
        EXPECT_TRUE (processor->presets.presetModified);
        EXPECT_TRUE (e.presetBar.presetMenu.getText().endsWith ("*"));
    }

    // HQ follows the button's toggle state after the click; quality is no change of the preset.
    clearMark();
    for (const auto on : { true, false })
    {
        HostRecorder host (*processor);
        e.presetBar.hqButton->triggerClick();
        pump (20);
        EXPECT_EQ (e.presetBar.hqButton->getToggleState(), on);
        EXPECT_EQ (processor->hqParam->getValue(), on ? 1.0f : 0.0f);
        expectOneGesturePerWrite (host, { indexOf (*processor, processor->hqParam) });
    }
    EXPECT_FALSE (processor->presets.presetModified);

    // Circuit menu: item id = type + 1, in the order Default, Fat, Hot; a change of the sound.
    ASSERT_EQ (e.bottomStrip.circuitMenu.getNumItems(), 3);
    const std::pair<const char*, int> items[] = { { "Default", 1 }, { "Fat", 3 }, { "Hot", 2 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (e.bottomStrip.circuitMenu.getItemText (i), items[i].first);
        EXPECT_EQ (e.bottomStrip.circuitMenu.getItemId (i), items[i].second);
    }
    for (const auto& [text, id] : { items[1], items[2], items[0] })
    {
        clearMark();
        HostRecorder host (*processor);
        e.bottomStrip.circuitMenu.setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (processor->circuitTypeParam->getRealValue(), (float) (id - 1)) << text;
        expectOneGesturePerWrite (host, { indexOf (*processor, processor->circuitTypeParam) });
        EXPECT_TRUE (processor->presets.presetModified) << text;
    }
}

TEST_F (EditorTest, RandomiseDrawsTheSoundAndLeavesPowerAndHq)
{
    auto& e = openEditor();
    processor->hqParam->setValueNotifyingHost (1.0f);
    processor->powerParam->setValueNotifyingHost (1.0f);
    e.presetBar.randomiser.setSeed ((juce::int64) 1234);

    juce::Array<int> randomised;
    for (auto* parameter : processor->getParameters())
        if (parameter != processor->powerParam && parameter != processor->hqParam)
            randomised.add (parameter->getParameterIndex());

    std::set<int> typesSeen;
    for (int round = 0; round < 30; ++round)
    {
        SCOPED_TRACE (round);
        processor->presets.presetModified = false;
        const auto gainBefore = processor->gainParam->getValue();
        HostRecorder host (*processor);
        e.presetBar.randButton->triggerClick();
        pump (5);

        // Every circuit the menu offers, and only those: the menu never goes blank.
        const auto type = processor->circuitTypeParam->getRealValue();
        EXPECT_TRUE (type == 0.0f || type == 1.0f || type == 2.0f) << type;
        typesSeen.insert ((int) type);
        pump (60);
        EXPECT_NE (e.bottomStrip.circuitMenu.getSelectedId(), 0);
        EXPECT_EQ (e.bottomStrip.circuitMenu.getSelectedId(), (int) type + 1);

        EXPECT_EQ (processor->powerParam->getValue(), 1.0f);
        EXPECT_EQ (processor->hqParam->getValue(), 1.0f);
        EXPECT_NE (processor->gainParam->getValue(), gainBefore);
        expectOneGesturePerWrite (host, randomised);
        EXPECT_TRUE (processor->presets.presetModified);
        EXPECT_TRUE (e.presetBar.presetMenu.getText().endsWith ("*"));
    }
    EXPECT_EQ (typesSeen.size(), 3u);
}

TEST_F (EditorTest, TheTimerBringsTheProcessorBackToTheControls)
{
    processor->prepareToPlay (48000.0, 64);
    auto& e = openEditor();

    // Knobs and HQ from host automation.
    processor->gainParam->setValueNotifyingHost (0.25f);
    processor->mixParam->setValueNotifyingHost (0.125f);
    processor->hqParam->setValueNotifyingHost (0.5f);
    pump();
    EXPECT_DOUBLE_EQ (e.pedal.gainSlider->getValue(), 0.25);
    EXPECT_DOUBLE_EQ (e.bottomStrip.mixKnob->getValue(), 0.125);
    EXPECT_TRUE (e.presetBar.hqButton->getToggleState());
    // HQ reads as the sound plays it: on for any value but 0.
    processor->hqParam->setValueNotifyingHost (0.01f);
    pump();
    EXPECT_TRUE (e.presetBar.hqButton->getToggleState());
    processor->hqParam->setValueNotifyingHost (0.0f);
    pump();
    EXPECT_FALSE (e.presetBar.hqButton->getToggleState());

    // The LED shows Power as it is (its frames are probed in the painting tests).
    for (const auto power : { 0.0f, 0.3f, 0.999f, 1.0f })
    {
        processor->powerParam->setValueNotifyingHost (power);
        pump();
        EXPECT_EQ (e.pedal.powerLed->getValue(), (double) power);
    }

    // The circuit menu follows the parameter on the message thread, with no block run (a project
    // restored or a preset loaded while the transport is stopped); a type without an item shows
    // no item at all rather than a wrong one.
    struct TypeRow { float type; int shownId; const char* text; };
    for (const auto& row : { TypeRow { 2.0f, 3, "Fat" }, TypeRow { 1.0f, 2, "Hot" }, TypeRow { 7.0f, 0, "" },
                             TypeRow { 0.0f, 1, "Default" } })
    {
        setParameterRealValue (*processor->circuitTypeParam, row.type);
        pump();
        EXPECT_EQ (e.bottomStrip.circuitMenu.getSelectedId(), row.shownId) << row.type;
        EXPECT_EQ (e.bottomStrip.circuitMenu.getText(), row.text);
    }

    // A restored project shows its circuit at once, in a window opened before any block.
    {
        BrimlowProcessor saved;
        setParameterRealValue (*saved.circuitTypeParam, 2.0f);
        juce::MemoryBlock state;
        saved.getStateInformation (state);
        editor.reset();
        processor = std::make_unique<BrimlowProcessor>();
        processor->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (openEditor().bottomStrip.circuitMenu.getText(), "Fat");
    }
}

TEST_F (EditorTest, CaptionsShowTheValueWhileAKnobIsTurned)
{
    auto& e = openEditor();

    // Automation moves the knob but leaves the caption.
    processor->inputGainParam->setValueNotifyingHost (0.375f);
    pump();
    EXPECT_DOUBLE_EQ (e.bottomStrip.inputGainKnob->getValue(), 0.375);
    EXPECT_EQ (e.bottomStrip.inLabel.getText(), "IN");

    // While the button is held on the knob the caption shows the value, however long (the
    // knob asks its seam whether a button is held; synthetic events hold no real mouse).
    bool held = false;
    e.bottomStrip.inputGainKnob->isButtonHeldOn = [&held] (const juce::Component&) { return held; };
    juce::String whileHeld;
    Mouse::drag (*e.bottomStrip.inputGainKnob, 0.0f, [&]
    {
        held = true;
        pump (700);
        whileHeld = e.bottomStrip.inLabel.getText();
        held = false;
    });
    EXPECT_EQ (whileHeld, processor->inputGainParam->getText (processor->inputGainParam->getValue(), 2));
    EXPECT_EQ (whileHeld, "-6.0 dB");
    pump (450);
    EXPECT_EQ (e.bottomStrip.inLabel.getText(), "IN");

    // A short press: the value stays until about 300 ms after the press, then the name returns.
    Mouse::drag (*e.bottomStrip.inputGainKnob, 0.0f);
    pump (100);
    EXPECT_EQ (e.bottomStrip.inLabel.getText(), "-6.0 dB");
    pump (450);
    EXPECT_EQ (e.bottomStrip.inLabel.getText(), "IN");
    EXPECT_EQ (e.bottomStrip.outLabel.getText(), "OUT");
    EXPECT_EQ (e.bottomStrip.mixLabel.getText(), "MIX");
    EXPECT_EQ (e.bottomStrip.gateLabel.getText(), "GATE");
}

// Resting the pointer on any of the seven knobs shows its value in a bubble drawn by the
// window's look-and-feel; leaving the knob hides it.
TEST_F (EditorTest, EveryKnobShowsItsValueBubbleOnHover)
{
    auto& e = openEditor();
    processor->mixParam->setValueNotifyingHost (0.25f);
    pump();

    for (const auto& row : everyKnob (e, *processor))
    {
        SCOPED_TRACE (row.knob->getName() + " " + row.parameter->getName (20));
        const auto centre = row.knob->getLocalBounds().getCentre().toFloat();
        row.knob->mouseEnter (Mouse::event (*row.knob, centre, centre, {}));
        pump (700);

        juce::BubbleComponent* bubble = nullptr;
        for (auto* child : e.getChildren())
            if (auto* b = dynamic_cast<ValueBubble::Display*> (child); b != nullptr && b->isVisible())
                bubble = b;
        ASSERT_NE (bubble, nullptr);
        EXPECT_EQ (static_cast<ValueBubble::Display*> (bubble)->text, row.parameter->getText (row.parameter->getValue(), 2));
        EXPECT_EQ (&bubble->getLookAndFeel(), e.pluginLaf.get());
        EXPECT_LT (bubble->getBounds().getCentreY(), boundsInEditor (e, *row.knob).getY()); // above the knob

        row.knob->mouseExit (Mouse::event (*row.knob, centre.translated (100.0f, 0.0f), centre, {}));
        for (auto* child : e.getChildren())
            EXPECT_EQ (dynamic_cast<ValueBubble::Display*> (child), nullptr);
    }
}

TEST_F (EditorTest, TheLogoMenuListsItsItemsAndOpensOnlyThroughTheBrowserSeam)
{
    auto& e = openEditor();

    juce::StringArray listed;
    std::function<void (const juce::PopupMenu&, juce::String)> walk = [&] (const juce::PopupMenu& menu, juce::String indent)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            listed.add (indent + (item.isSeparator ? juce::String ("---") : juce::String (item.itemID) + " " + item.text));
            if (item.subMenu != nullptr)
                walk (*item.subMenu, indent + "  ");
        }
    };
    walk (*e.logoMenu.getRootMenu(), {});

    EXPECT_EQ (listed.joinIntoString ("\n"), juce::StringArray ({
        "1 Visit Velmora Website", "2 Open Online Manual", "---", "0 Velmora Online",
        "  100 Velmora YouTube", "  101 Facebook Page", "  102 Facebook User Group", "  103 Velmora User Area",
        "---", "4 About", "---", "5 Settings", "---", "0 Size", "  203 Small", "  204 Default", "  205 Big",
        "---", "0 HQ Factor", "  302 2x (standard)", "  304 4x", "  308 8x", "  316 16x",
    }).joinIntoString ("\n"));

    // Each web item hands its build-setting address to the browser seam.
    for (const auto id : { 1, 2, 100, 101, 102, 103 })
    {
        e.logoMenu.setSelectedId (id, juce::sendNotificationSync);
        pump (20);
        EXPECT_EQ (e.logoMenu.getSelectedId(), 0);
    }
    ASSERT_EQ (opened->size(), 6);
    EXPECT_TRUE ((*opened)[1].endsWith ("/manuals/Velmora_TheBrimlow_Manual.pdf"));
    EXPECT_TRUE ((*opened)[5].endsWith ("/user-area/"));
    for (const auto& address : *opened)
        EXPECT_TRUE (address.startsWith ("https://")) << address;

    // "About" twice in a row opens the overlay both times.
    for (int i = 0; i < 2; ++i)
    {
        e.aboutOverlay.setVisible (false);
        e.logoMenu.setSelectedId (brimlow::logoMenu::about, juce::sendNotificationSync);
        pump (20);
        EXPECT_TRUE (e.aboutOverlay.isVisible());
        EXPECT_EQ (e.aboutOverlay.getBounds(), e.getLocalBounds());
    }
}

// The HQ factor sub-menu sets the processor's factor and ticks the one in effect, whoever set it.
TEST_F (EditorTest, TheLogoMenuChoosesTheHqFactor)
{
    auto& e = openEditor();
    auto tickedFactors = [&e]
    {
        juce::Array<int> ticked;
        for (juce::PopupMenu::MenuItemIterator it (*e.logoMenu.getRootMenu(), true); it.next();)
            if (it.getItem().isTicked)
                ticked.add (brimlow::logoMenu::hqFactorFor (it.getItem().itemID));
        return ticked;
    };
    EXPECT_EQ (tickedFactors(), juce::Array<int> ({ 2 }));

    for (int factor : { 16, 4, 2 })
    {
        e.logoMenu.setSelectedId (brimlow::logoMenu::hqFactorBase + factor, juce::sendNotificationSync);
        pump (20);
        EXPECT_EQ (processor->getHqFactor(), factor);
        EXPECT_EQ (tickedFactors(), juce::Array<int> ({ factor }));
        EXPECT_EQ (e.logoMenu.getSelectedId(), 0);
    }

    // A host state loaded while the window is open brings its factor, and a state without one 2x:
    // the ticks follow.
    for (int factor : { 8, 2 })
    {
        BrimlowProcessor saved;
        saved.setHqFactor (factor);
        juce::MemoryBlock state;
        saved.getStateInformation (state);
        processor->setStateInformation (state.getData(), (int) state.getSize());
        pump();
        EXPECT_EQ (processor->getHqFactor(), factor);
        EXPECT_EQ (tickedFactors(), juce::Array<int> ({ factor }));
    }
}

} // namespace brimlow::test
