// What the controls send to the processor and the host, and what the timer brings back.

#include "EditorTestSupport.h"

#include "editor/LogoMenu.h"

namespace brimlow::test
{

namespace
{
int indexOf (BrimlowProcessor& p, juce::AudioProcessorParameter* parameter)
{
    return p.getParameters().indexOf (parameter);
}

// Runs one block so that the processor takes over a parameter change, as it does when playing
// (the first prepareToPlay sets every parameter to its default, so prepare before automating).
void runOneBlock (BrimlowProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}
} // namespace

TEST_F (EditorTest, KnobDragsWriteTheirParameterInsideAGestureAndMarkThePreset)
{
    auto& e = openEditor();

    struct Row { juce::Slider* knob; PedalParameter* parameter; };
    const Row rows[] = {
        { e.gainSlider.get(), processor->gainParam },        { e.toneSlider.get(), processor->toneParam },
        { e.volumeSlider.get(), processor->volumeParam },    { e.inputGainKnob.get(), processor->inputGainParam },
        { e.outputGainKnob.get(), processor->outputGainParam }, { e.mixKnob.get(), processor->mixParam },
        { e.gateKnob.get(), processor->noiseGateParam },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.parameter->getName (20).toStdString());
        row.parameter->setValueNotifyingHost (0.5f);
        pump();
        processor->presetModified = false;
        e.presetMenu.setPresetModified (false);
        const auto before = row.parameter->getValue();
        const auto index = indexOf (*processor, row.parameter);

        HostRecorder host (*processor);
        bool markedWhileHeld = false;
        Mouse::drag (*row.knob, -40.0f, [&] { markedWhileHeld = processor->presetModified; });

        EXPECT_TRUE (markedWhileHeld);
        EXPECT_TRUE (e.presetMenu.getText().endsWith ("*"));
        EXPECT_GT (row.parameter->getValue(), before);
        EXPECT_FLOAT_EQ (row.parameter->getValue(), (float) row.knob->getValue());

        // The host hears begin, the new values, end; and nothing for any other parameter.
        ASSERT_GE (host.events.size(), 3);
        EXPECT_EQ (host.events[0], "begin " + juce::String (index));
        EXPECT_EQ (host.events[host.events.size() - 1], "end " + juce::String (index));
        for (int i = 1; i < host.events.size() - 1; ++i)
            EXPECT_TRUE (host.events[i].startsWith ("set " + juce::String (index) + " ")) << host.events[i];
    }

    // A press without movement marks the preset all the same, and releasing keeps the mark.
    processor->presetModified = false;
    e.presetMenu.setPresetModified (false);
    Mouse::drag (*e.toneSlider, 0.0f);
    EXPECT_TRUE (processor->presetModified);
    EXPECT_TRUE (e.presetMenu.getText().endsWith ("*"));
}

TEST_F (EditorTest, FootswitchHqAndCircuitMenuWriteWithoutGestures)
{
    auto& e = openEditor();
    HostRecorder host (*processor);

    // Footswitch: on only from exactly 0.
    struct PowerRow { float before, after; };
    for (const auto& row : { PowerRow { 0.0f, 1.0f }, PowerRow { 0.3f, 0.0f }, PowerRow { 0.999f, 0.0f }, PowerRow { 1.0f, 0.0f } })
    {
        processor->powerParam->setValueNotifyingHost (row.before);
        e.footswitch.triggerClick();
        pump (20);
        EXPECT_EQ (processor->powerParam->getValue(), row.after) << row.before;
    }

    // HQ follows the button's toggle state after the click.
    e.hqButton->triggerClick();
    pump (20);
    EXPECT_TRUE (e.hqButton->getToggleState());
    EXPECT_EQ (processor->hqParam->getValue(), 1.0f);
    e.hqButton->triggerClick();
    pump (20);
    EXPECT_EQ (processor->hqParam->getValue(), 0.0f);

    // Circuit menu: item id = type + 1, in the order Default, Fat, Hot.
    ASSERT_EQ (e.circuitMenu.getNumItems(), 3);
    const std::pair<const char*, int> items[] = { { "Default", 1 }, { "Fat", 3 }, { "Hot", 2 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (e.circuitMenu.getItemText (i), items[i].first);
        EXPECT_EQ (e.circuitMenu.getItemId (i), items[i].second);
    }
    for (const auto& [text, id] : items)
    {
        e.circuitMenu.setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (processor->circuitTypeParam->getRealValue(), (float) (id - 1)) << text;
    }

    EXPECT_TRUE (host.gestures().isEmpty()) << host.gestures().joinIntoString (", ");
}

TEST_F (EditorTest, RandomiseDrawsForEveryParameterButLeavesHq)
{
    auto& e = openEditor();
    processor->hqParam->setValueNotifyingHost (1.0f);
    const auto seed = (juce::int64) 1234;
    e.randomiser.setSeed (seed);

    HostRecorder host (*processor);
    e.randButton->triggerClick();
    pump (20);

    juce::Random expected (seed);
    const auto& parameters = processor->getParameters();
    ASSERT_EQ (parameters.size(), 10);
    for (auto* parameter : parameters)
    {
        const auto draw = expected.nextFloat();  // HQ's draw is made and thrown away
        if (parameter == processor->hqParam)
            EXPECT_EQ (parameter->getValue(), 1.0f);
        else
            EXPECT_EQ (parameter->getValue(), draw) << parameter->getName (20);
    }
    EXPECT_TRUE (processor->presetModified);
    EXPECT_TRUE (e.presetMenu.getText().endsWith ("*"));
    EXPECT_TRUE (host.gestures().isEmpty());
    EXPECT_EQ (host.events.size(), 9);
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
    EXPECT_DOUBLE_EQ (e.gainSlider->getValue(), 0.25);
    EXPECT_DOUBLE_EQ (e.mixKnob->getValue(), 0.125);
    EXPECT_TRUE (e.hqButton->getToggleState());
    processor->hqParam->setValueNotifyingHost (0.49f);
    pump();
    EXPECT_FALSE (e.hqButton->getToggleState());

    // The LED shows Power as it is (its frames are probed in the painting tests).
    for (const auto power : { 0.0f, 0.3f, 0.999f, 1.0f })
    {
        processor->powerParam->setValueNotifyingHost (power);
        pump();
        EXPECT_EQ (e.powerLed->getValue(), (double) power);
    }

    // The circuit menu follows the type the processor took over; a type without an item shows
    // no item at all rather than a wrong one.
    struct TypeRow { float type; int shownId; const char* text; };
    for (const auto& row : { TypeRow { 2.0f, 3, "Fat" }, TypeRow { 1.0f, 2, "Hot" }, TypeRow { 7.0f, 0, "" },
                             TypeRow { 0.0f, 1, "Default" } })
    {
        setParameterRealValue (*processor->circuitTypeParam, row.type);
        runOneBlock (*processor);
        pump();
        EXPECT_EQ (e.circuitMenu.getSelectedId(), row.shownId) << row.type;
        EXPECT_EQ (e.circuitMenu.getText(), row.text);
        EXPECT_FALSE (processor->circuitTypeChanged.load());
    }
}

TEST_F (EditorTest, CaptionsShowTheValueWhileAKnobIsTurned)
{
    auto& e = openEditor();

    // Automation moves the knob but leaves the caption.
    processor->inputGainParam->setValueNotifyingHost (0.375f);
    pump();
    EXPECT_DOUBLE_EQ (e.inputGainKnob->getValue(), 0.375);
    EXPECT_EQ (e.inLabel.getText(), "IN");

    // While the button is held on the knob the caption shows the value, however long (the
    // knob asks its seam whether a button is held; synthetic events hold no real mouse).
    bool held = false;
    e.inputGainKnob->isButtonHeldOn = [&held] (const juce::Component&) { return held; };
    juce::String whileHeld;
    Mouse::drag (*e.inputGainKnob, 0.0f, [&]
    {
        held = true;
        pump (700);
        whileHeld = e.inLabel.getText();
        held = false;
    });
    EXPECT_EQ (whileHeld, processor->inputGainParam->getText (processor->inputGainParam->getValue(), 2));
    EXPECT_EQ (whileHeld, "-6.0 dB");
    pump (450);
    EXPECT_EQ (e.inLabel.getText(), "IN");

    // A short press: the value stays until about 300 ms after the press, then the name returns.
    Mouse::drag (*e.inputGainKnob, 0.0f);
    pump (100);
    EXPECT_EQ (e.inLabel.getText(), "-6.0 dB");
    pump (450);
    EXPECT_EQ (e.inLabel.getText(), "IN");
    EXPECT_EQ (e.outLabel.getText(), "OUT");
    EXPECT_EQ (e.mixLabel.getText(), "MIX");
    EXPECT_EQ (e.gateLabel.getText(), "GATE");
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

// The HQ factor sub-menu sets the processor's factor and ticks the one in effect.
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
}

} // namespace brimlow::test
