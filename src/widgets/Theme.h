// The window's look in one place: its colours, the rule that keeps small text readable, and the
// settings every part of the window shares.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace brimlow::theme
{
inline const juce::Colour cream { 0xfff0e9de };  // text, outlines and the logo
inline const juce::Colour panel { 0xff3f3f3f };  // menus and bubbles, translucent
inline const juce::Colour window { 0xff171819 }; // behind the texture

inline const juce::Colour translucentPanel = panel.withAlpha ((juce::uint8) 0xd9);
inline const juce::Colour translucentCream = cream.withAlpha ((juce::uint8) 0xd9);
inline const juce::Colour presetArrow { 0xffececec };

// HQ on: full cream on a faint cream plate; off: dim text alone, told apart at a glance.
inline const juce::Colour hqOffText = cream.withAlpha ((juce::uint8) 0x66);
inline const juce::Colour hqOnPlate = cream.withAlpha ((juce::uint8) 0x40);

// The small knobs' dark disc: the cream darkened by 1/1.4 per channel (truncated), at alpha 0.8.
inline const juce::Colour knobDisc { 0xccaba69e };

// Text shrinks with the window but never below this height (the window's "Small" size would
// otherwise draw captions at 8 px and the version at 6 px).
inline constexpr float minimumTextHeight = 10.0f;
inline float legible (float height) { return std::max (height, minimumTextHeight); }

// A combo box that shows only its text (and this arrow colour) over the window's drawing.
void makeTransparent (juce::ComboBox&, juce::Colour arrow);

// The window's pop-up menus, value bubbles and tooltips in the cream-on-panel scheme.
void colourMenusAndBubbles (juce::LookAndFeel&);
} // namespace brimlow::theme
