// brimlow_assetgen: draws the editor's artwork and the app's icons.
//
//   brimlow_assetgen --out DIR              write every PNG and the SVG logo into DIR
//   brimlow_assetgen --check DIR            compare the drawn files with those in DIR, byte for byte
//   brimlow_assetgen --icons DIR            write the app's icons into DIR: <size>.png, scalable.svg
//   brimlow_assetgen --check-icons DIR      compare the drawn icons with those in DIR
//   brimlow_assetgen --contact-sheet FILE   write a PNG with every asset and the assembled pedal
//
// The options combine. Exit status: 0 success, 1 a file differs or cannot be written, 2 usage.
#include "Artwork.h"
#include "Drawing.h"

#include <iostream>
#include <utility>
#include <vector>

namespace
{
// A file name with its finished bytes. Writing and checking both work from these, so they cannot
// disagree about what was generated.
struct Asset
{
    juce::String fileName;
    juce::MemoryBlock data;
};

// Encodes in memory so that checking needs no temporary files. The comparison later is of PNG
// bytes, not pixels, so a change in the encoder's output counts as a difference too.
juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

int usage()
{
    std::cerr << "usage: brimlow_assetgen [--out DIR] [--check DIR] [--icons DIR] [--check-icons DIR]"
                 " [--contact-sheet FILE.png]\n";
    return 2;
}

// The byte count leaves out the terminating null, so the file holds just the SVG text.
Asset svgAsset (const juce::String& fileName, const juce::String& svg)
{
    return { fileName, juce::MemoryBlock (svg.toRawUTF8(), svg.getNumBytesAsUTF8()) };
}

// Carries on after a failed file, so one run reports every failure, and returns 1 if there was at
// least one. A directory that cannot be created shows up as files that cannot be written.
int writeAssets (const std::vector<Asset>& assets, const juce::File& dir)
{
    int status = 0;
    dir.createDirectory();

    for (const auto& asset : assets)
    {
        const auto file = dir.getChildFile (asset.fileName);

        if (! file.replaceWithData (asset.data.getData(), asset.data.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            status = 1;
        }
        else
        {
            std::cout << file.getFullPathName() << " (" << asset.data.getSize() << " bytes)\n";
        }
    }

    return status;
}

// Goes through the generated list, not the directory: a missing file counts as different, while
// extra files in DIR go unnoticed. Nothing is written there.
int checkAssets (const std::vector<Asset>& assets, const juce::File& dir)
{
    int status = 0;

    for (const auto& asset : assets)
    {
        juce::MemoryBlock committed;
        const auto file = dir.getChildFile (asset.fileName);

        if (! file.loadFileAsData (committed) || committed != asset.data)
        {
            std::cerr << "differs from the generator: " << file.getFullPathName() << "\n";
            status = 1;
        }
    }

    if (status == 0)
        std::cout << "all " << assets.size() << " files in " << dir.getFullPathName() << " match\n";

    return status;
}

// The icon sizes of the freedesktop hicolor theme that desktops ask for, and the scalable one.
std::vector<Asset> drawIcons()
{
    std::vector<Asset> icons;
    // Each size is rendered afresh and named by its number alone, such as 16.png.
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256, 512 })
        icons.push_back ({ juce::String (size) + ".png", encodePng (assetgen::drawIcon (size)) });
    icons.push_back (svgAsset ("scalable.svg", assetgen::makeIconSvg()));
    return icons;
}
} // namespace

// Reads all the options before drawing anything, so a bad command line leaves no files behind.
// Icons are handled first, then the artwork, then the contact sheet, and their failures are
// gathered into one exit status.
int main (int argc, char** argv)
{
    // Declared first so that JUCE is set up before fonts and images are used and is shut down only
    // after the locals below are destroyed.
    juce::ScopedJuceInitialiser_GUI juceInit;

    juce::String outDir, checkDir, iconsDir, checkIconsDir, sheetFile;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        // Every option needs a value, so a last word standing alone is a usage error, even if it
        // is a known option.
        if (i + 1 >= argc)
            return usage();

        // Turns relative paths into absolute ones, which juce::File expects, and leaves absolute
        // ones as they are. The increment consumes the value. A repeated option overwrites the
        // earlier one.
        const auto value = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]).getFullPathName();

        if (arg == "--out")
            outDir = value;
        else if (arg == "--check")
            checkDir = value;
        else if (arg == "--icons")
            iconsDir = value;
        else if (arg == "--check-icons")
            checkIconsDir = value;
        else if (arg == "--contact-sheet")
            sheetFile = value;
        else
            return usage();
    }

    if (outDir.isEmpty() && checkDir.isEmpty() && iconsDir.isEmpty() && checkIconsDir.isEmpty() && sheetFile.isEmpty())
        return usage();

    // Each step yields 0 or 1 and is joined with a bitwise or, so a later success cannot hide an
    // earlier failure.
    int status = 0;

    if (iconsDir.isNotEmpty() || checkIconsDir.isNotEmpty())
    {
        // Drawn once for both options. Writing comes before checking, so naming the same directory
        // twice checks the files just written.
        const auto icons = drawIcons();
        if (iconsDir.isNotEmpty())
            status |= writeAssets (icons, juce::File (iconsDir));
        if (checkIconsDir.isNotEmpty())
            status |= checkAssets (icons, juce::File (checkIconsDir));
    }

    // With only icon options given, the much larger pedal artwork need not be drawn.
    if (outDir.isEmpty() && checkDir.isEmpty() && sheetFile.isEmpty())
        return status;

    // The images are kept as well as their encoded bytes, because the contact sheet is put
    // together from the same pictures.
    const auto background = assetgen::drawBackgroundTexture();
    const auto pedal = assetgen::drawPedal();
    const auto knobs = assetgen::drawKnobStrip();
    const auto led = assetgen::drawLedStrip();
    const auto footUp = assetgen::drawFootswitch (false);
    const auto footDown = assetgen::drawFootswitch (true);
    const auto makerLogo = assetgen::drawMakerLogo();
    const auto logoSvg = assetgen::makeLogoSvg();

    std::vector<Asset> assets;
    assets.push_back ({ "background.png", encodePng (background) });
    assets.push_back ({ "pedal.png", encodePng (pedal) });
    assets.push_back ({ "knob.png", encodePng (knobs) });
    assets.push_back ({ "led.png", encodePng (led) });
    assets.push_back ({ "footswitch_up.png", encodePng (footUp) });
    assets.push_back ({ "footswitch_down.png", encodePng (footDown) });
    assets.push_back ({ "maker_logo.png", encodePng (makerLogo) });
    assets.push_back (svgAsset ("logo.svg", logoSvg));

    if (outDir.isNotEmpty())
        status |= writeAssets (assets, juce::File (outDir));

    if (checkDir.isNotEmpty())
        status |= checkAssets (assets, juce::File (checkDir));

    if (sheetFile.isNotEmpty())
    {
        // The sheet is a separate picture and not in the asset list, so --out does not write it
        // and --check does not compare it.
        const auto sheet = assetgen::drawContactSheet (background, pedal, knobs, led, footUp, footDown, makerLogo, logoSvg);

        if (! assetgen::writePng (sheet, juce::File (sheetFile)))
        {
            std::cerr << "cannot write " << sheetFile << "\n";
            status = 1;
        }
    }

    return status;
}
