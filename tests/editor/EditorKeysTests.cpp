// Keys belong to the host: with the window on the desktop and clicked as a user clicks it, no
// part of it takes the keyboard focus, and arrow keys, Return, space and Tab pass through it
// unused (a DAW's transport and shortcuts keep working while the plug-in is open).

#include "EditorTestSupport.h"

namespace brimlow::test
{
namespace
{
// A press and release of the left button through the window's peer, as the system delivers it.
void clickThroughPeer (juce::ComponentPeer& peer, juce::Point<float> at)
{
    const auto now = juce::Time::currentTimeMillis();
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                           juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, now);
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now + 20);
}

std::vector<float> parameterValues (BrimlowProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

bool isInside (const juce::Component* c, const juce::Component& window)
{
    return c != nullptr && (c == &window || window.isParentOf (c));
}
} // namespace

TEST_F (EditorTest, ClicksTakeNoKeyboardFocusAndKeysPassThroughToTheHost)
{
    tolerateMissingWindowManager();
    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);
    pump (100);
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr) << "run under a display (xvfb-run)";

    // No part of the window asks for the keyboard focus or grabs it on a click.
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        EXPECT_FALSE (c.getWantsKeyboardFocus() && c.getMouseClickGrabsKeyboardFocus())
            << c.getName() << " " << typeid (c).name();
        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (e);

    const std::pair<const char*, juce::Component*> controls[] = {
        { "gain knob", e.pedal.gainSlider.get() }, { "mix knob", e.bottomStrip.mixKnob.get() }, { "footswitch", &e.pedal.footswitch },
        { "randomise", e.presetBar.randButton.get() }, { "HQ", e.presetBar.hqButton.get() }, { "delete", e.presetBar.delButton.get() },
        { "next", e.presetBar.nextButton.get() },      { "LED", e.pedal.powerLed.get() },  { "artwork", &e.pedal.artwork },
    };
    const juce::KeyPress keys[] = {
        juce::KeyPress (juce::KeyPress::upKey),     juce::KeyPress (juce::KeyPress::downKey),
        juce::KeyPress (juce::KeyPress::leftKey),   juce::KeyPress (juce::KeyPress::rightKey),
        juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey),
        juce::KeyPress (juce::KeyPress::tabKey),
    };

    for (const auto& [name, control] : controls)
    {
        SCOPED_TRACE (name);
        clickThroughPeer (*peer, e.getLocalPoint (control, control->getLocalBounds().getCentre()).toFloat());
        pump (450); // past the double-click time, so the next click is a click of its own
        EXPECT_FALSE (isInside (juce::Component::getCurrentlyFocusedComponent(), e))
            << juce::Component::getCurrentlyFocusedComponent()->getName();

        const auto before = parameterValues (*processor);
        const auto presetShown = e.presetBar.presetMenu.getText();
        const auto asked = dialogs->asked.size();
        for (const auto& key : keys)
            EXPECT_FALSE (peer->handleKeyPress (key)) << key.getTextDescription();
        pump (60);
        EXPECT_EQ (parameterValues (*processor), before);
        EXPECT_EQ (e.presetBar.presetMenu.getText(), presetShown);
        EXPECT_EQ (dialogs->asked.size(), asked); // Return re-fires no button
    }

    e.removeFromDesktop();
}
} // namespace brimlow::test
