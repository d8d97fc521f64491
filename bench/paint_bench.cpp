// The time of one paint: the whole picture composed off screen (background, frame and
// one of the six screens, the argument), as the window does once a second, from a
// minute of the demo route with twelve satellites.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <string>

#include "app/qt_surface.h"
#include "display/colour_scheme.h"
#include "display/layout.h"
#include "display/renderer.h"
#include "display/screens.h"
#include "gps/reader.h"
#include "nav/fix_state.h"
#include "settings/settings.h"
#include "sim/simulator.h"

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "ondivar_bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    return app;
}

// A live fix from a minute of the demo route.
void fillFix() {
    initSettings();
    initFixState(dateOrder());
    sim::SimOptions options;
    options.epochs = 60;
    const std::string stream = sim::generateNmea(options);
    std::size_t start = 0;
    while (start < stream.size()) {
        const std::size_t end = stream.find('\n', start);
        dispatchLine(std::string_view(stream).substr(start, end + 1 - start), fixState);
        start = end + 1;
    }
}

void BM_PaintScreen(benchmark::State& state) {
    application();
    fillFix();
    settings.SelectedDisplay = static_cast<int32_t>(state.range(0));
    state.SetLabel(std::string(screenRow(static_cast<ScreenId>(state.range(0))).name));
    RenderState render;
    render.layout = computeLayout(240, 320);
    render.colours = applyColourScheme(0, render.layout.orientation);
    QImage picture(240, 294, QImage::Format_RGB32);
    for (auto _ : state) {
        fixState.rmcFreshness = 11;  // every paint lowers them; keep the ring drawn
        fixState.ggaFreshness = 11;
        fixState.gsaFreshness = 11;
        fixState.gsvFreshness = 11;
        QtSurface surface(picture);
        paintScreen(surface, render);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_PaintScreen)->DenseRange(0, kScreenCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
