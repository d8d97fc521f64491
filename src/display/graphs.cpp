// Screens 1 and 2: scrolling graphs of the speed with the selected limit, and of the
// elevation, against full-scale values from the settings.
#include "display/graphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "display/layout.h"
#include "nav/text_format.h"
#include "nav/units.h"
#include "settings/settings.h"

GraphHistory graphHistory;

namespace {

constexpr int kGridStep = 12;  // pixels between grid lines, and the phase's period
constexpr int kGraphWidth = graphRect.right - graphRect.left;  // pixels
constexpr int8_t kCellLimit = 127;  // the largest percentage a sample cell holds

// Makes room for a new entry 0; the oldest sample falls off the end.
void shiftOlder(std::array<int8_t, kGraphSamples>& history) {
    std::memmove(history.data() + 1, history.data(), kGraphSamples - 1);
}

int8_t clampedPercent(double percent) {
    return static_cast<int8_t>(truncateToInt(std::clamp(percent, 0.0, 100.0)));
}

void sampleElevation(const FixState& fix) {
    auto& history = graphHistory.elevationHistory;
    shiftOlder(history);
    const int32_t maxElev = settings.MaxElev;  // display elevation unit
    if (maxElev <= 0) {
        history[0] = 0;
        return;
    }
    const double e = std::max(fix.elevation * 100.0 / maxElev, 0.0);  // percent
    // A climb past 1.27 times the scale in one step does not fit the cell: it is held at
    // the cell's top rather than wrapped to a negative sample, and the rescale below
    // brings it back inside the graph.
    history[0] = static_cast<int8_t>(std::min(truncateToInt(e), int32_t{kCellLimit}));
    if (e >= 100.0) {
        settings.MaxElev = truncateToInt(std::ceil(maxElev * 0.15) * 10.0);
        for (int8_t& sample : history) {
            sample = static_cast<int8_t>(truncateToInt(sample * 0.6666666666666666));
        }
    }
}

void drawGrid(Surface& surface, const ColourScheme& colours) {
    const int phase = graphHistory.graphPhase;
    for (int k = 0; k <= graphRect.bottom - graphRect.top; k += kGridStep) {
        surface.drawLine({graphRect.left, graphRect.top + k}, {graphRect.right, graphRect.top + k},
                         colours.gridPen);
    }
    for (int k = kGridStep; k < (graphRect.right - graphRect.left) + phase; k += kGridStep) {
        const int x = graphRect.left + k - phase;
        surface.drawLine({x, graphRect.top}, {x, graphRect.bottom}, colours.gridPen);
    }
}

void drawCurve(Surface& surface, const std::array<int8_t, kGraphSamples>& history, const Pen& pen) {
    // Pixels per sample. A step as wide as the graph already shows only the newest sample,
    // so a wider one from a hand-edited registry draws the same, and i times it stays in
    // range.
    const int step = std::clamp(settings.GraphUpdateSpeed.load(), -kGraphWidth, kGraphWidth);
    std::array<Point, kGraphSamples> points;
    std::size_t count = 0;
    for (int i = 0; i < kGraphSamples; ++i) {
        const int x = graphRect.right - i * step;
        if (x <= graphRect.left) {
            break;
        }
        points[count++] = {
            x, graphRect.top + ((100 - history[i]) * (graphRect.bottom - graphRect.top)) / 100};
    }
    surface.drawPolyline(std::span<const Point>(points.data(), count), pen);
}

void drawGraph(Surface& surface, const ColourScheme& colours, const FixState& fix,
               bool speedGraph) {
    const int32_t fullScale = speedGraph ? settings.MaxSpeed : settings.MaxElev;

    drawGrid(surface, colours);
    if (fullScale > 0) {
        if (speedGraph) {
            drawCurve(surface, graphHistory.speedHistory, colours.seriesPen);
            drawCurve(surface, graphHistory.limitHistory, colours.limitLinePen);
        } else {
            drawCurve(surface, graphHistory.elevationHistory, colours.seriesPen);
        }
    }

    std::string text;
    formatInt(text, fullScale);
    surface.drawText(text, graphRect, FontId::Small, colours.textColour,
                     SingleLine | AlignLeft | AlignTop);
    surface.drawText("0", graphRect, FontId::Small, colours.textColour,
                     SingleLine | AlignLeft | AlignBottom);
    surface.drawText(speedGraph ? fix.speedText : fix.elevationWithUnitText, graphRect,
                     FontId::Large, colours.textColour, SingleLine | AlignRight | AlignBottom);
}

}  // namespace

void resetGraphHistory() {
    graphHistory = GraphHistory{};
}

void sampleGraphs(const FixState& fix) {
    if (!fix.fixValid) {
        return;
    }
    if (fix.speed < settings.MovementTolerance && !isSet(settings.AlwaysMoveGraph)) {
        return;
    }
    // Kept in 0..11 even for a step outside 1..3 that a hand-edited registry may hold; the
    // step is reduced first, so the sum cannot overflow.
    const int32_t step = settings.GraphUpdateSpeed % kGridStep;  // pixels
    graphHistory.graphPhase = (graphHistory.graphPhase + step + kGridStep) % kGridStep;

    const int32_t maxSpeed = settings.MaxSpeed;  // display speed unit
    shiftOlder(graphHistory.speedHistory);
    shiftOlder(graphHistory.limitHistory);
    if (maxSpeed <= 0) {
        graphHistory.speedHistory[0] = 0;
        graphHistory.limitHistory[0] = 0;
    } else {
        graphHistory.speedHistory[0] = clampedPercent(fix.speed * 100.0 / maxSpeed);
        int32_t limit = 0;  // display speed unit; none while the selection is out of range
        selectedSpeedLimit(limit);
        // 64 bits: a limit from the registry may be anything, and times 100 must not wrap.
        const int64_t percent = int64_t{limit} * 100 / maxSpeed;
        graphHistory.limitHistory[0] = static_cast<int8_t>(std::clamp<int64_t>(percent, 0, 100));
    }
    sampleElevation(fix);
}

void drawSpeedGraphScreen(Surface& surface, const ColourScheme& colours, const FixState& fix) {
    drawGraph(surface, colours, fix, true);
}

void drawElevationGraphScreen(Surface& surface, const ColourScheme& colours, const FixState& fix) {
    drawGraph(surface, colours, fix, false);
}
