#pragma once
// The Status screen of the live fix, drawn on a recording surface of the portrait window.
#include "display/renderer.h"
#include "nav/fix_state.h"
#include "support/recording_surface.h"
#include "support/test_colours.h"

inline RecordingSurface statusScreen(const ColourScheme& colours = kDay) {
    RecordingSurface surface(240, 294);
    drawStatusScreen(surface, colours, fixState);
    return surface;
}
