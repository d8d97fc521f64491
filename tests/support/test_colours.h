#pragma once
// The colour schemes the display tests draw with, and the fixed colours they expect.
#include "display/colour_scheme.h"
#include "display/layout.h"
#include "display/surface.h"

// The day and the night scheme in portrait.
inline const ColourScheme kDay = applyColourScheme(0, Orientation::Portrait);
inline const ColourScheme kNight = applyColourScheme(1, Orientation::Portrait);

// The warning red of a speed over the limit and of a camera's limit.
inline const Colour kRed{255, 0, 0};
// A satellite's bar and sky-view mark while the receiver uses it, and while it does not.
inline const Colour kUsed{50, 205, 50};
inline const Colour kUnused{255, 140, 0};
