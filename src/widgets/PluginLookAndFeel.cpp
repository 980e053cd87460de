/*
 * Draws the menus, combo boxes, labels, bubbles and resize corner, and picks their fonts.
 * Component names steer much of it: createComboBoxTextBox passes a box's name to its label, and
 * getLabelFont chooses the typeface and size by that name. The scale is read whenever a label font
 * is asked for, so a new value shows at the next paint. Pop-up menus go into menuParent when there
 * is one, and the width given to sub-menu rows is measured against that component's screen bounds.
 */
#include "widgets/PluginLookAndFeel.h"

#include "resources/Resources.h"
#include "widgets/Theme.h"

namespace brimlow
{
PluginLookAndFeel::PluginLookAndFeel (juce::Component* menuParentToUse)
    : menuParent (menuParentToUse)
{
    // The highlighted row swaps the two menu colours: its background is the normal text colour,
    // and its text is the normal background colour with the same alpha of 0xe6.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffe8e0cb));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xe62b302c));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xe62b302c));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffe8e0cb));
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xd525251d));
    setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xd5eeece7));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xd5eeece7));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffdedddd));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff313030));
}

//==============================================================================
void PluginLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>&,
                                    const juce::Rectangle<float>& body)
{
    // The tip position is not used, so the bubble is a plain rounded box with no pointer towards
    // its component.
    juce::Path outline;
    outline.addRoundedRectangle (body, 3.0f);

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (outline);

    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

//==============================================================================
void PluginLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    // The half-pixel inset leaves an equal margin on all sides, and jmax keeps the size of an
    // empty menu at 0 instead of -1.
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1), 4.0f);
}

void PluginLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // The two 1 px lines straddle the middle: in a row 10 px high, 4 px are skipped, then the
        // dark line takes the fifth pixel row and the light one the sixth.
        r.removeFromTop (r.getHeight() / 2 - 1);

        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));

        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // An item's own colour applies only while its row is not highlighted; the highlight brings its
    // own text colour.
    const auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour);
    }

    // This must follow the colour choice, because setColour brings its own alpha. It dims the
    // text, the dot and the arrow; the icon is drawn with an opacity of its own.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // The text is kept clear of the row's edges: a row 26 px high allows a font height of 20 at
    // most.
    const auto maxFontHeight = (float) area.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // The column is taken off even without an icon or dot, so that the texts of all rows line up.
    // A row 22 px high leaves r at 20, which gives a column 25 px wide and an icon area of 19 x
    // 14.
    const auto iconArea = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        // A dot rather than a tick mark.
        const auto centre = iconArea.getCentre();
        g.fillEllipse (centre.x - 2.0f, centre.y - 2.0f, 5.0f, 5.0f);
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the menu font before any reduction to the row height. Its strip
        // is cut from r, so the text drawn later ends before it.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (arrow);
    }

    r.removeFromRight (3);
    // Fitting to one line squeezes a name that is too long, which is what lets the sub-menu width
    // be limited below.
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Component* PluginLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // The editor passed to the constructor takes precedence over a parent named in the menu's
    // options.
    return menuParent != nullptr ? menuParent : options.getParentComponent();
}

void PluginLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                                              int standardMenuItemHeight, int& idealWidth,
                                                              int& idealHeight, const juce::PopupMenu::Options& options)
{
    // The usual size is worked out first and stands unless the limit below applies; the height is
    // never changed.
    getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);

    // JUCE opens a sub-menu (the one kind without a target component) beside its row only while
    // the wider side has 32 px to spare next to it, and over its parent otherwise. The menu's own
    // borders and a few pixels of margin come off as well.
    const auto row = options.getTargetScreenArea();
    if (menuParent == nullptr || options.getTargetComponent() != nullptr || row.isEmpty())
        return;

    const auto area = menuParent->getScreenBounds();
    // The roomier side counts. With the parent from 0 to 800 and the row from 200 to 350, the
    // right side has 450 and the left 200; a border of 2 then leaves 450 - 32 - 8 - 4 = 406.
    const auto room = juce::jmax (area.getRight() - row.getRight(), row.getX() - area.getX())
                      - 32 - 4 * getPopupMenuBorderSizeWithOptions (options) - 4;
    // The width is only ever reduced, and not below 40: with room for 406, 500 becomes 406 and 300
    // stays; with room for 10, 500 becomes 40 and 30 stays 30.
    idealWidth = juce::jlimit (juce::jmin (idealWidth, 40), idealWidth, room);
}

//==============================================================================
void PluginLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    // Focus shows as a thicker outline; passing false means that focus held by a child, such as
    // the text label, does not count.
    const int thickness = box.isEnabled() && box.hasKeyboardFocus (false) ? 2 : 1;
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height, thickness);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font PluginLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // This font is set on the label by positionComboBoxText, but drawLabel paints with the one
    // from getLabelFont, so a change of visible size belongs there.
    if (box.getName() == "presetMenu")
        return resources::regularFont (16.0f);

    return juce::Font (14.0f, juce::Font::plain);
}

juce::Label* PluginLookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    // Named after the box, so that getLabelFont can tell the boxes apart.
    return new juce::Label (box.getName(), {});
}

void PluginLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label reaches the box's right edge, since drawComboBox draws no arrow that would need
    // room.
    label.setBounds (1, 0, box.getWidth() - 1, box.getHeight() - 1);
    label.setFont (getComboBoxFont (box));

    // The TYPE box is a text's height at the smallest size: its text gets the whole box.
    if (box.getName() == "circuitMenu")
        label.setBorderSize ({ 0, 1, 0, 1 });
}

//==============================================================================
juce::Font PluginLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto& name = label.getName();

    // At scale 0.5 the nominal 14 would be 7 and is raised to 10; at 1.5 it is 21. Labels with
    // none of these names get a fixed 11 that ignores the scale.
    if (name == "presetMenu")
        return resources::regularFont (theme::legible (14.0f * scale));

    if (name == "pluginVersion")
        return resources::regularFont (theme::legible (9.0f * scale));

    if (name == "circuitMenu")
        return resources::boldFont (theme::legible (10.0f * scale));

    return resources::boldFont (11.0f);
}

void PluginLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the preset name is being edited, the base class draws the label as it does the others.
    if (label.getName() != "presetMenu" || label.isBeingEdited())
    {
        juce::LookAndFeel_V3::drawLabel (g, label);
        return;
    }

    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (font);
    // The last argument turns off drawText's own ellipsis, which could cut off the modified mark.
    g.drawText (fitPresetText (label.getText(), font, (float) area.getWidth()), area, label.getJustificationType(), false);
}

juce::String PluginLookAndFeel::fitPresetText (const juce::String& text, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (text) <= width)
        return text;

    // The mark is set aside, so that only the name is shortened: "Warm Lead*" can become "Warm…*",
    // the space before the ellipsis trimmed away.
    const juce::String mark = text.endsWithChar ('*') ? "*" : "";
    const auto ellipsis = juce::String::charToString ((juce::juce_wchar) 0x2026) + mark;
    auto name = text.dropLastCharacters (mark.length()).trimEnd();

    // Each pass removes at least one character, so the loop ends. If nothing fits, the ellipsis
    // and the mark are returned alone, even when they are wider than the space.
    while (name.isNotEmpty() && font.getStringWidthFloat (name + ellipsis) > width)
        name = name.dropLastCharacters (1).trimEnd();

    return name + ellipsis;
}

//==============================================================================
juce::Font PluginLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return resources::boldFont (12.0f);
}

int PluginLookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above;
}

//==============================================================================
void PluginLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    const auto width = (float) w, height = (float) h;
    const auto thickness = juce::jmin (width, height) * 0.075f;

    // Four pairs of diagonals, at i = 0, 0.3, 0.6 and 0.9, get shorter towards the bottom-right
    // corner. In a 20 x 20 corner the first light line runs from (0, 21) to (21, 0), and its dark
    // partner lies 1.5 px further on.
    for (float i = 0.0f; i < 1.0f; i += 0.3f)
    {
        g.setColour (lightColour);
        g.drawLine (width * i, height + 1.0f, width + 1.0f, height * i, thickness);

        g.setColour (darkColour);
        g.drawLine (width * i + thickness, height + 1.0f, width + 1.0f, height * i + thickness, thickness);
    }
}

void PluginLookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&)
{
    // No visible frame.
}
} // namespace brimlow
