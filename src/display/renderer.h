#pragma once
// The main window's picture: the background, the frame of buttons and the screen that
// "SelectedDisplay" chooses, drawn on a Surface of the window's client size. The window
// copies the surface to the screen, mirrored (mirroredX) while "InvertScreen" is set.
#include "display/colour_scheme.h"
#include "display/layout.h"
#include "display/screens.h"
#include "display/surface.h"
#include "nav/fix_state.h"
#include "nav/trip.h"

// What the picture needs from the shell besides the global records.
struct RenderState {
    ScreenLayout layout;   // computeLayout; all zero until then, and nothing is drawn
    ColourScheme colours;  // applyColourScheme
    bool menuBarVisible = false;
};

// The paint handler. Draws from copies of fixState and tripCounters taken under their
// locks; the freshness counters and seen flags of fixState are lowered and cleared in
// place (the satellite ring shows which sentences came since the last paint).
void paintScreen(Surface& surface, const RenderState& state,
                 Composition composition = Composition::Repaint);

// The frame around the screens, drawn from the copy `fix`; a repaint changes the freshness
// counters and seen flags of the live fixState.
void drawFrame(Surface& surface, const RenderState& state, const FixState& fix,
               Composition composition = Composition::Repaint);

// The screens, inside the content panel, drawn from the copy `fix`.
void drawCoordinatesScreen(Surface& surface, const ColourScheme& colours, const FixState& fix);
void drawStatusScreen(Surface& surface, const ColourScheme& colours, const FixState& fix);
// Screen 4 when no camera view applies; the trip texts come from the copy `trip`.
void drawSpeedScreen(Surface& surface, const ColourScheme& colours, const FixState& fix,
                     const TripCounters& trip);
void drawCompassScreen(Surface& surface, const ColourScheme& colours, const FixState& fix);
