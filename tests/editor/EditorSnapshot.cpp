// Pictures of the editor for people to look at (scripts/screenshots.sh):
//   editor_snapshot render <folder>       the editor at the three menu sizes and at 1000 x 600
//                                         (off the design ratio), the preset menu open at
//                                         Small and at the default size, and the About
//                                         overlay and the Settings window at 700 x 600, as PNGs
//   editor_snapshot grab-screen <file>    the whole X screen ($DISPLAY), as a PNG

#include "editor/BrimlowEditor.h"
#include "windows/SettingsPanel.h"

namespace brimlow::test
{
// Down to the menu's first row, right into its sub-menu, as a user's keys would (before Xlib's
// headers, whose KeyPress macro hides JUCE's class).
inline void openFirstSubMenu (juce::Component& menuWindow)
{
    menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
}
} // namespace brimlow::test

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <iostream>

namespace brimlow::test
{

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

// The About overlay over the editor, and the Settings window where it opens: centred on the
// editor. That window is a desktop window of its own, so its content is drawn over a snapshot of
// the editor here, framed in the window's grey (its title bar is the window manager's).
int renderWindows (const juce::File& folder, BrimlowProcessor& processor, BrimlowEditor& editor)
{
    editor.setSize (700, 600);
    editor.aboutOverlay.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    const auto about = folder.getChildFile ("about-700x600.png");
    if (! writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), about))
        return 1;
    std::cout << about.getFullPathName() << "\n";
    editor.aboutOverlay.setVisible (false);

    brimlow::NativeDialogs dialogs;
    brimlow::SettingsPanel content (processor.presets.pluginSettings, dialogs);
    auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    {
        juce::Graphics g (image);
        const auto area = content.getLocalBounds().withCentre (image.getBounds().getCentre());
        g.setColour (juce::Colour (0xff808080));
        g.fillRect (area.expanded (2));
        g.drawImageAt (content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f), area.getX(), area.getY());
    }
    const auto settings = folder.getChildFile ("settings-700x600.png");
    if (! writePng (image, settings))
        return 1;
    std::cout << settings.getFullPathName() << "\n";
    return 0;
}

int render (const juce::File& folder)
{
    folder.createDirectory();
    BrimlowProcessor processor;
    BrimlowEditor editor (processor);

    // A pedal in use: the knobs somewhere off their defaults, Power on, HQ on.
    processor.gainParam->setValueNotifyingHost (0.68f);
    processor.toneParam->setValueNotifyingHost (0.42f);
    processor.volumeParam->setValueNotifyingHost (0.55f);
    processor.inputGainParam->setValueNotifyingHost (0.5f);
    processor.mixParam->setValueNotifyingHost (0.8f);
    processor.noiseGateParam->setValueNotifyingHost (0.25f);
    processor.hqParam->setValueNotifyingHost (1.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (120);

    for (const auto& [w, h] : { std::pair { 467, 400 }, std::pair { 700, 600 }, std::pair { 1050, 900 }, std::pair { 1000, 600 } })
    {
        editor.setSize (w, h);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
        const auto file = folder.getChildFile ("editor-" + juce::String (w) + "x" + juce::String (h) + ".png");
        if (! writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), file))
            return 1;
        std::cout << file.getFullPathName() << "\n";
    }

    // The preset menu open with its first folder's sub-menu, at Small and at the default size.
    // Looked at as the menus open: their timers close them in a process without a focused window.
    for (const auto& [w, h] : { std::pair { 467, 400 }, std::pair { 700, 600 } })
    {
        editor.setSize (w, h);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
        editor.presetBar.presetMenu.showPopup();
        for (auto* child : editor.getChildren())
            if (child->getName() == "menu")
            {
                openFirstSubMenu (*child);
                break;
            }
        const auto file = folder.getChildFile ("preset-menu-" + juce::String (w) + "x" + juce::String (h) + ".png");
        const auto written = writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), file);
        juce::PopupMenu::dismissAllActiveMenus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
        if (! written)
            return 1;
        std::cout << file.getFullPathName() << "\n";
    }

    return renderWindows (folder, processor, editor);
}

int grabScreen (const juce::File& file)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return 1;

    const auto root = DefaultRootWindow (display);
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, root, &attributes);
    auto* xImage = XGetImage (display, root, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);
    if (xImage == nullptr)
    {
        XCloseDisplay (display);
        return 1;
    }

    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel (xImage, x, y);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff),
                                                  (juce::uint8) (pixel & 0xff)));
        }

    XDestroyImage (xImage);
    XCloseDisplay (display);

    if (! writePng (image, file))
        return 1;
    std::cout << file.getFullPathName() << "\n";
    return 0;
}
} // namespace
} // namespace brimlow::test

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: editor_snapshot render <folder> | grab-screen <file.png>\n";
        return 2;
    }

    const juce::String command (argv[1]);
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

    if (command == "grab-screen")
        return brimlow::test::grabScreen (target);

    juce::ScopedJuceInitialiser_GUI gui;
    return command == "render" ? brimlow::test::render (target) : 2;
}

