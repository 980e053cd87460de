// brimlow_assetgen: draws the editor's artwork.
//
//   brimlow_assetgen --out DIR              write every PNG and the SVG logo into DIR
//   brimlow_assetgen --check DIR            compare the drawn files with those in DIR, byte for byte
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
struct Asset
{
    juce::String fileName;
    juce::MemoryBlock data;
};

juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

int usage()
{
    std::cerr << "usage: brimlow_assetgen [--out DIR] [--check DIR] [--contact-sheet FILE.png]\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    juce::String outDir, checkDir, sheetFile;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (i + 1 >= argc)
            return usage();

        const auto value = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]).getFullPathName();

        if (arg == "--out")
            outDir = value;
        else if (arg == "--check")
            checkDir = value;
        else if (arg == "--contact-sheet")
            sheetFile = value;
        else
            return usage();
    }

    if (outDir.isEmpty() && checkDir.isEmpty() && sheetFile.isEmpty())
        return usage();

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
    assets.push_back ({ "logo.svg", juce::MemoryBlock (logoSvg.toRawUTF8(), logoSvg.getNumBytesAsUTF8()) });

    int status = 0;

    if (outDir.isNotEmpty())
    {
        const juce::File dir (outDir);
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
    }

    if (checkDir.isNotEmpty())
    {
        for (const auto& asset : assets)
        {
            juce::MemoryBlock committed;
            const auto file = juce::File (checkDir).getChildFile (asset.fileName);

            if (! file.loadFileAsData (committed) || committed != asset.data)
            {
                std::cerr << "differs from the generator: " << file.getFullPathName() << "\n";
                status = 1;
            }
        }

        if (status == 0)
            std::cout << "all " << assets.size() << " files match\n";
    }

    if (sheetFile.isNotEmpty())
    {
        const auto sheet = assetgen::drawContactSheet (background, pedal, knobs, led, footUp, footDown, makerLogo, logoSvg);

        if (! assetgen::writePng (sheet, juce::File (sheetFile)))
        {
            std::cerr << "cannot write " << sheetFile << "\n";
            status = 1;
        }
    }

    return status;
}
