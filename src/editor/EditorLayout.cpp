#include "editor/EditorLayout.h"

#include "resources/Resources.h"
#include "widgets/Theme.h"

#include <algorithm>
#include <cmath>

namespace brimlow
{
namespace editorSize
{
juce::Point<int> maximumSize (juce::Rectangle<int> userArea)
{
    if (userArea.isEmpty())
        return { bigWidth, bigHeight };

    return { std::max (smallWidth, userArea.getWidth()), std::max (smallHeight, userArea.getHeight()) };
}

juce::Point<int> clampStoredSize (int width, int height, juce::Rectangle<int> userArea)
{
    const auto maximum = maximumSize (userArea);

    if (width >= smallWidth && width <= maximum.x && height >= smallHeight && height <= maximum.y)
        return { width, height };

    // The largest design-ratio size inside the box the limits leave, never below the smallest.
    const auto boxWidth = (double) juce::jlimit (smallWidth, maximum.x, width);
    const auto boxHeight = (double) juce::jlimit (smallHeight, maximum.y, height);
    const auto scale = std::min (boxWidth / baseWidth, boxHeight / baseHeight);

    return { std::max (smallWidth, juce::roundToInt (baseWidth * scale)),
             std::max (smallHeight, juce::roundToInt (baseHeight * scale)) };
}
} // namespace editorSize

namespace
{
juce::Rectangle<int> truncated (float x, float y, float w, float h)
{
    return { (int) x, (int) y, (int) w, (int) h };
}

// A caption's colour knob or menu: centred under the caption, one pixel to the left.
int centredUnder (const juce::Rectangle<int>& caption, float captionWidth, float width)
{
    return (int) ((float) caption.getX() + captionWidth * 0.5f - 1.0f - width * 0.5f);
}
} // namespace

EditorLayout computeEditorLayout (int width, int height)
{
    using namespace editorSize;
    namespace res = resources;

    EditorLayout l;
    const auto W = (float) width, H = (float) height;

    // The design box: the whole window when it has the design ratio (give or take the pixel the
    // ratio rounds to), else the largest box of that ratio, centred, so that the artwork and the
    // controls placed on it keep one scale and the whole pedal stays in view at any size.
    auto sx = W / (float) baseWidth;
    auto sy = H / (float) baseHeight;
    auto ox = 0.0f, oy = 0.0f;
    if (std::abs (juce::roundToInt (W * (float) baseHeight / (float) baseWidth) - height) > 1)
    {
        sx = sy = std::min (sx, sy);
        ox = (W - (float) baseWidth * sx) * 0.5f;
        oy = (H - (float) baseHeight * sy) * 0.5f;
    }
    l.designBox = juce::Rectangle<float> (ox, oy, (float) baseWidth * sx, (float) baseHeight * sy);

    const auto kx = (float) (sx * artworkScale);
    const auto ky = (float) (sy * artworkScale);
    l.scaleX = sx;
    l.scaleY = sy;
    l.artworkScaleX = kx;
    l.artworkScaleY = ky;

    l.aboutOverlay = { 0, 0, width, height };
    l.logoMenu = truncated (ox + 10 * sx, oy + 10 * sy, 103 * sx, 29 * sy);

    // Preset bar: the menu centred, icon buttons as squares of its height on either side.
    l.presetMenu = truncated (W * 0.5f - 225 * sx * 0.5f, oy + 6 * sy, 225 * sx, 27 * sy);
    const auto m = l.presetMenu;
    const auto side = m.getHeight();
    l.prevButton = { m.getX() - side, m.getY(), side, side };
    l.nextButton = { m.getRight(), m.getY(), side, side };
    l.saveButton = l.nextButton.withX (l.nextButton.getRight());
    l.delButton = l.saveButton.withX (l.saveButton.getRight());
    l.resetButton = l.prevButton.withX (l.prevButton.getX() - side);
    l.randButton = l.resetButton.withX (l.resetButton.getX() - side);
    l.hqButton = { l.randButton.getX() - side, (int) ((float) m.getY() - sy), side, side };

    l.arrowIconHeight = 18 * sy;
    l.fileIconHeight = 14 * sy;
    l.smallIconHeight = 12 * sy;
    l.hqFontHeight = theme::legible (12 * sy);
    l.presetMenuRowHeight = juce::roundToInt (theme::legible (20 * sy / 1.3f) * 1.3f);

    l.newsFeed = truncated ((float) l.delButton.getRight() - 10 * sx, oy, 40 * sx, 40 * sy);

    const auto versionWidth = (int) (248 * sx);
    l.pluginVersion = { width / 2 - versionWidth / 2, (int) ((float) m.getY() + 19 * sy), versionWidth, side };

    const auto artworkWidth = (int) ((float) res::pedalWidth * kx);
    const auto artworkHeight = (int) ((float) res::pedalHeight * ky);
    l.pedalArtwork = { width / 2 - artworkWidth / 2, height / 2 - artworkHeight / 2, artworkWidth, artworkHeight };

    const auto knobWidth = (float) res::knobFrameWidth * kx;
    const auto knobHeight = (float) res::knobFrameHeight * ky;
    l.gainSlider = truncated (ox + 216 * sx, oy + 95 * sy, knobWidth, knobHeight);
    l.toneSlider = truncated (ox + 322 * sx, oy + 95 * sy, knobWidth, knobHeight);
    l.volumeSlider = truncated (ox + 433 * sx, oy + 95 * sy, knobWidth, knobHeight);

    l.powerLed = truncated (ox + 339 * sx, oy + 284 * sy, (float) res::ledFrameWidth * kx, (float) res::ledFrameHeight * ky);
    l.footswitch = truncated (ox + 319 * sx, oy + 349 * sy, (float) res::footswitchWidth * kx, (float) res::footswitchHeight * ky);

    // Bottom strip: five captions side by side, each with its control underneath.
    // A caption's box holds its text: at the smallest sizes it grows upwards, towards the pedal.
    l.captionFontHeight = theme::legible (12 * sy);
    const auto cw = 55 * sx, ch = std::max (12 * sy, l.captionFontHeight);
    const auto grown = ch - 12 * sy; // exactly 0 where the text fits the design's box
    const auto kw = 17 * sx, kh = 17 * sy;

    l.inLabel = truncated (W * 0.5f - 28 * sx, oy + 558 * sy - grown, cw, ch);
    l.gateLabel = l.inLabel.withX (l.inLabel.getX() - l.inLabel.getWidth());
    l.typeLabel = l.gateLabel.withX (l.gateLabel.getX() - l.gateLabel.getWidth());
    l.outLabel = l.inLabel.withX (l.inLabel.getRight());
    l.mixLabel = l.outLabel.withX (l.outLabel.getRight());

    const auto knobY = (int) ((float) (l.inLabel.getBottom()) + 3 * sy);
    const auto knobUnder = [&] (const juce::Rectangle<int>& caption)
    {
        return juce::Rectangle<int> (centredUnder (caption, cw, kw), knobY, (int) kw, (int) kh);
    };
    l.gateKnob = knobUnder (l.gateLabel);
    l.inputGainKnob = knobUnder (l.inLabel);
    l.outputGainKnob = knobUnder (l.outLabel);
    l.mixKnob = knobUnder (l.mixLabel);

    const auto menuWidth = 60 * sx;
    l.circuitMenu = { centredUnder (l.typeLabel, cw, menuWidth), knobY, (int) menuWidth, (int) kh };

    l.resizeCorner = truncated (W - 12 * sx, H - 12 * sy, 12 * sx, 12 * sy);
    return l;
}
} // namespace brimlow
