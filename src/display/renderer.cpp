#include "display/renderer.h"

#include <mutex>

#include "display/graphs.h"
#include "display/screens.h"
#include "nav/trip.h"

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
    // A screen id from a hand-edited registry names no screen: the frame alone.
    if (const ScreenRow* screen = selectedScreenRow(); screen != nullptr) {
        screen->drawContent(surface, {state, fix, trip});
    }
}
