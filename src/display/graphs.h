#pragma once
// The speed and elevation graphs: three histories of percentages that advance once per
// paint, and the screens 1 ("Speed Graph") and 2 ("Elevation Graph") that draw them.
#include <array>
#include <cstdint>

#include "display/colour_scheme.h"
#include "display/surface.h"
#include "nav/fix_state.h"

constexpr int kGraphSamples = 512;

// Entry 0 is the newest sample of each history. Owned by the UI thread alone: only the
// paint handler samples and draws them, so no lock guards them.
struct GraphHistory {
    std::array<int8_t, kGraphSamples> speedHistory{};      // percent of "MaxSpeed", 0 to 100
    std::array<int8_t, kGraphSamples> limitHistory{};      // percent of "MaxSpeed", 0 to 100
    std::array<int8_t, kGraphSamples> elevationHistory{};  // percent of "MaxElev", 0 to 127
    int32_t graphPhase = 0;  // pixels the vertical grid lines sit left of their rest, 0 to 11
};

extern GraphHistory graphHistory;

// Back to all zero, as at start-up (the program never clears them; tests do).
void resetGraphHistory();

// One sample per history from `fix` while the fix is valid and the vehicle moves (or
// "AlwaysMoveGraph" is set). Raises "MaxElev" by half, rounded up to tens, when the
// elevation reaches the top of its graph, and shrinks the elevation history to match.
// A full scale of 0 or less records 0 for its curves, so nothing is divided by it.
void sampleGraphs(const FixState& fix);

// Screen 1, the speed and the selected limit against "MaxSpeed", and screen 2, the
// elevation against "MaxElev". A full scale of 0 or less draws the grid and labels but no
// curve.
void drawSpeedGraphScreen(Surface& surface, const ColourScheme& colours, const FixState& fix);
void drawElevationGraphScreen(Surface& surface, const ColourScheme& colours, const FixState& fix);
