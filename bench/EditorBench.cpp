// What the editor costs to draw, as the software renderer draws it into an image the size of the
// window: a full paint at the three menu sizes, the repaint of one knob (what a host's automation
// of GAIN asks for up to 20 times a second), and a window opened, painted once and closed.
//   build/release/bench/editor_bench

#include "editor/BrimlowEditor.h"
#include "support/DataHome.h"

#include <benchmark/benchmark.h>

namespace
{
brimlow::BrimlowProcessor* processor = nullptr;
std::unique_ptr<brimlow::BrimlowEditor> editor;

void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

void BM_FullPaint (benchmark::State& state)
{
    const auto width = (int) state.range (0), height = (int) state.range (1);
    editor->setSize (width, height);
    settle();

    juce::Image canvas (juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_FullPaint)->Args ({ 466, 400 })->Args ({ 700, 600 })->Args ({ 1050, 900 })->Unit (benchmark::kMicrosecond);

// The Gain knob's area, repainted for a new value at the design size: the window paints whatever
// lies under it, then the knob.
void BM_KnobRepaint (benchmark::State& state)
{
    editor->setSize (700, 600);
    settle();

    auto& knob = *editor->pedal.gainSlider;
    const auto area = knob.getBoundsInParent();
    juce::Image canvas (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    int step = 0;
    for (auto _ : state)
    {
        knob.setValue ((double) (step++ % 128) / 127.0, juce::dontSendNotification);
        juce::Graphics g (canvas);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_KnobRepaint)->Unit (benchmark::kMicrosecond);

// A host opening the window at the design size, its first paint, and closing it (the decoded
// images stay in JUCE's cache between windows, as they do in a session).
void BM_OpenPaintClose (benchmark::State& state)
{
    editor.reset();
    juce::Image canvas (juce::Image::ARGB, 700, 600, true);
    for (auto _ : state)
    {
        auto window = std::make_unique<brimlow::BrimlowEditor> (*processor);
        juce::Graphics g (canvas);
        window->paintEntireComponent (g, true);
        window.reset();
    }
    editor = std::make_unique<brimlow::BrimlowEditor> (*processor);
}
BENCHMARK (BM_OpenPaintClose)->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TempDataHome home; // never the user's settings or presets

    benchmark::Initialize (&argc, argv);
    {
        brimlow::BrimlowProcessor p;
        processor = &p;
        editor = std::make_unique<brimlow::BrimlowEditor> (p);
        benchmark::RunSpecifiedBenchmarks();
        editor.reset();
    }
    benchmark::Shutdown();
    return 0;
}
