// The editor's look-and-feel: the embedded typefaces, the dark/cream scheme, flat combo boxes
// without arrows, rounded translucent pop-up menus that open inside the editor, frameless value
// bubbles and fonts chosen by component name and scaled with the editor.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brimlow
{
class PluginLookAndFeel : public juce::LookAndFeel_V3
{
public:
    // menuParent hosts every pop-up menu drawn with this look-and-feel (the editor); with none,
    // menus open where their options say.
    explicit PluginLookAndFeel (juce::Component* menuParent = nullptr);

    juce::Component* menuParent = nullptr;
    float scale = 1.0f; // editor height ÷ 600, written by the editor on every resize
    juce::Colour darkColour { 0xff2b302c };
    juce::Colour lightColour { 0xffe8e0cb };

    // Bubbles
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    // Pop-up menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    // A sub-menu is never wider than the room beside the row that opens it, so that it opens
    // beside its parent menu, not over it (a long name is squeezed to fit).
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight, const juce::PopupMenu::Options&) override;

    // Combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Labels
    juce::Font getLabelFont (juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // The preset menu's text as it fits the width: a long name is shortened with an ellipsis
    // and keeps its modified mark "*" at the end.
    static juce::String fitPresetText (const juce::String& text, const juce::Font& font, float width);

    // Slider value bubbles
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    // Resizers
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginLookAndFeel)
};
} // namespace brimlow
