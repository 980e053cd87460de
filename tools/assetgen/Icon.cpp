// The app's icon: the pedal seen from above, cut down to what still reads at 16 pixels (the
// enclosure, the title panel, three knobs, the LED and the footswitch) in the artwork's colours and
// at the artwork's places. The same shapes make the scalable SVG and every PNG size, each drawn at
// its own size rather than shrunk from a large picture.
#include "Artwork.h"
#include "Drawing.h"

#include <vector>

namespace assetgen
{
namespace
{
constexpr float box = 256.0f;

// The casting's 720 × 984 artwork pixels (from x 22, y 12), fitted to the box's height.
constexpr float scale = 236.0f / 984.0f;
constexpr float castingWidth = 720.0f * scale;

juce::Point<float> toIcon (juce::Point<float> artwork)
{
    return { box * 0.5f + (artwork.x - 382.0f) * scale, 10.0f + (artwork.y - 12.0f) * scale };
}

juce::Path disc (juce::Point<float> c, float r)
{
    juce::Path p;
    p.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    return p;
}

struct Shape
{
    juce::Path path;
    juce::Colour colour;
};

std::vector<Shape> iconShapes()
{
    std::vector<Shape> shapes;
    const juce::Rectangle<float> casting (box * 0.5f - castingWidth * 0.5f, 10.0f, castingWidth, 236.0f);

    juce::Path rim;
    rim.addRoundedRectangle (casting, 58.0f * scale);
    shapes.push_back ({ rim, palette::enamelDark });
    juce::Path face;
    face.addRoundedRectangle (casting.reduced (12.0f * scale), 46.0f * scale);
    shapes.push_back ({ face, palette::enamel });

    // The title panel's frame.
    juce::Path frame;
    const auto topLeft = toIcon ({ 78.0f, 282.0f }), bottomRight = toIcon ({ 686.0f, 442.0f });
    juce::PathStrokeType (6.0f).createStrokedPath (frame, [&] {
        juce::Path r;
        r.addRectangle (juce::Rectangle<float> (topLeft, bottomRight));
        return r;
    }());
    shapes.push_back ({ frame, palette::cream });

    // The title inside it, as one bar of lettering.
    juce::Path title;
    const auto panel = juce::Rectangle<float> (topLeft, bottomRight);
    title.addRoundedRectangle (panel.withSizeKeepingCentre (panel.getWidth() - 36.0f, 9.0f), 2.0f);
    shapes.push_back ({ title, palette::cream });

    // Knobs with their pointers straight up (the knob strip's middle frame).
    for (int i = 0; i < 3; ++i)
    {
        const auto c = toIcon (layout::knobCentre (i));
        shapes.push_back ({ disc (c, 21.0f), juce::Colour (0xff0b0b0c) });
        juce::Path pointer;
        pointer.addRoundedRectangle (c.x - 2.5f, c.y - 18.0f, 5.0f, 13.0f, 2.5f);
        shapes.push_back ({ pointer, palette::cream });
    }

    shapes.push_back ({ disc (toIcon (layout::ledCentre()), 7.0f), juce::Colour (0xffe8452c) });

    const auto foot = toIcon (layout::footswitchCentre());
    shapes.push_back ({ disc (foot, 22.0f), juce::Colour (0xffc9ccd1) });
    shapes.push_back ({ disc (foot, 14.0f), juce::Colour (0xff7d8187) });
    return shapes;
}

juce::String hexColour (juce::Colour c)
{
    return "#" + juce::String::toHexString ((int) (c.getARGB() & 0xffffff)).paddedLeft ('0', 6);
}
} // namespace

juce::Image drawIcon (int size)
{
    auto image = newImage (size, size);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) size / box));
    for (const auto& shape : iconShapes())
    {
        g.setColour (shape.colour);
        g.fillPath (shape.path);
    }
    return image;
}

juce::String makeIconSvg()
{
    juce::String svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const auto& shape : iconShapes())
        svg << "  <path fill=\"" << hexColour (shape.colour) << "\" d=\"" << svgPathData (shape.path) << "\"/>\n";
    svg << "</svg>\n";
    return svg;
}
} // namespace assetgen
