/*
 * Hands out the artwork, logo and fonts embedded in the binary, with each getter pairing a data
 * array with its own size. Images go through juce::ImageCache, while typefaces are built on first
 * use and kept in function-local statics. The font getters put a requested height on those shared
 * typefaces.
 */
#include "resources/Resources.h"

#include <BrimlowFontData.h>
#include <BrimlowImageData.h>

namespace brimlow::resources
{
namespace
{
juce::Image cached (const char* data, int size)
{
    // The cache looks an image up by the address of its data, so repeated calls for one embedded
    // array share the decoded pixels.
    return juce::ImageCache::getFromMemory (data, size);
}

juce::Typeface::Ptr makeTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}

juce::Font fontOn (juce::Typeface::Ptr typeface, float height)
{
    // Without a typeface the text is still drawn, in JUCE's default font at the same height.
    if (typeface == nullptr)
        return juce::Font (height);

    return juce::Font (typeface).withHeight (height);
}
} // namespace

juce::Image backgroundTexture() { return cached (BrimlowImageData::background_png, BrimlowImageData::background_pngSize); }
juce::Image pedalArtwork() { return cached (BrimlowImageData::pedal_png, BrimlowImageData::pedal_pngSize); }
juce::Image knobStrip() { return cached (BrimlowImageData::knob_png, BrimlowImageData::knob_pngSize); }
juce::Image ledStrip() { return cached (BrimlowImageData::led_png, BrimlowImageData::led_pngSize); }
juce::Image footswitchUp() { return cached (BrimlowImageData::footswitch_up_png, BrimlowImageData::footswitch_up_pngSize); }
juce::Image footswitchDown() { return cached (BrimlowImageData::footswitch_down_png, BrimlowImageData::footswitch_down_pngSize); }
juce::Image makerLogo() { return cached (BrimlowImageData::maker_logo_png, BrimlowImageData::maker_logo_pngSize); }

const char* logoSvgData() { return BrimlowImageData::logo_svg; }
int logoSvgSize() { return BrimlowImageData::logo_svgSize; }

std::unique_ptr<juce::Drawable> createLogoDrawable()
{
    // Parses the SVG anew on each call, so a caller owns its drawable and can recolour it without
    // changing another's.
    return juce::Drawable::createFromImageData (logoSvgData(), static_cast<size_t> (logoSvgSize()));
}

juce::Typeface::Ptr iconTypeface()
{
    // The first call initialises the static, even with several threads calling. A failed creation
    // is kept as well: later calls return the same null pointer and do not try again.
    static const juce::Typeface::Ptr typeface =
        makeTypeface (BrimlowFontData::fontawesomewebfont_ttf, BrimlowFontData::fontawesomewebfont_ttfSize);
    return typeface;
}

juce::Typeface::Ptr regularTypeface()
{
    static const juce::Typeface::Ptr typeface =
        makeTypeface (BrimlowFontData::CabinRegular_otf, BrimlowFontData::CabinRegular_otfSize);
    return typeface;
}

juce::Typeface::Ptr boldTypeface()
{
    static const juce::Typeface::Ptr typeface =
        makeTypeface (BrimlowFontData::CabinBold_otf, BrimlowFontData::CabinBold_otfSize);
    return typeface;
}

juce::Font iconFont (float height) { return fontOn (iconTypeface(), height); }
juce::Font regularFont (float height) { return fontOn (regularTypeface(), height); }
juce::Font boldFont (float height) { return fontOn (boldTypeface(), height); }
} // namespace brimlow::resources
