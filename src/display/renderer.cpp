#include "display/renderer.h"

#include <mutex>

#include "display/graphs.h"
#include "nav/trip.h"
#include "settings/settings.h"

namespace {

enum ScreenId : int32_t {
    CoordinatesScreen = 0,
    SpeedGraphScreen = 1,
    ElevationGraphScreen = 2,
    CompassScreen = 3,
    SpeedScreen = 4,
    StatusScreen = 5,
};

}  // namespace

void paintScreen(Surface& surface, const RenderState& state, Composition composition) {
    // A paint that comes before the shell has laid out the window has nowhere to draw.
    if (state.layout.nightButton.top == 0) {
        return;
    }
    FixState fix;
    TripCounters trip;  // for the speed screen
    {
        // The reader holds both while it handles an RMC sentence, in this order.
        std::lock_guard fixLock(fixStateMutex);
        std::lock_guard tripLock(tripCountersMutex);
        fix = fixState;
        trip = tripCounters;
    }
    surface.drawPicture(state.colours.backgroundPicture, 0, 0);
    drawFrame(surface, state, fix, composition);
    // The histories advance with every repaint, whichever screen is shown.
    if (composition == Composition::Repaint) {
        sampleGraphs(fix);
    }
    switch (selectedScreenId()) {
        case CoordinatesScreen:
            drawCoordinatesScreen(surface, state.colours, fix);
            break;
        case SpeedGraphScreen:
        case ElevationGraphScreen:
            drawGraphScreen(surface, state.colours, fix);
            break;
        case SpeedScreen:
            // The camera views take this screen's place while a camera is near; until they
            // exist the speed screen is always shown.
            drawSpeedScreen(surface, state.colours, fix, trip);
            break;
        case CompassScreen:
            drawCompassScreen(surface, state.colours, fix);
            break;
        case StatusScreen:
            drawStatusScreen(surface, state.colours, fix);
            break;
        default:
            // A screen id from a hand-edited registry: the frame alone.
            break;
    }
}
