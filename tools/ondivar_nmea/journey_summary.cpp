#include "ondivar_nmea/journey_summary.h"

#include <mutex>

#include "nav/fix_state.h"
#include "nav/trip.h"

namespace {

std::string number(int64_t value) {
    return std::to_string(value);
}

}  // namespace

std::string journeySummary(const SentenceCounts& counts) {
    std::lock_guard fixLock(fixStateMutex);
    std::lock_guard tripLock(tripCountersMutex);
    const FixState& fix = fixState;
    const TripCounters& trip = tripCounters;
    const int64_t others = counts.lines - counts.rmc - counts.gga - counts.gsa - counts.gsv;
    std::string text;
    text += "Lines read:    " + number(counts.lines) + " (RMC " + number(counts.rmc) + ", GGA " +
            number(counts.gga) + ", GSA " + number(counts.gsa) + ", GSV " + number(counts.gsv) +
            ", others or damaged " + number(others) + ")\n";
    if (counts.noise.lines > 0) {
        text += "Noise dropped: " + number(counts.noise.bytes) + " bytes before the sentences of " +
                number(counts.noise.lines) + " lines\n";
    }
    text += "Fix:           " + std::string(fix.fixValid ? "valid" : "not valid") + ", " +
            fix.fixQualityText + ", " + fix.fixModeText + ", " + fix.satellitesUsedText +
            " satellites used of " + fix.satellitesInViewText + " in view, HDOP " + fix.hdopText +
            "\n";
    text += "Position:      " + fix.latitude.dmsText + " " + fix.longitude.dmsText + " (" +
            fix.latitude.decimalText + ", " + fix.longitude.decimalText + ")\n";
    text += "Grid:          " + (fix.inOsgbGrid ? fix.osgbText : std::string("outside the grid")) +
            ", locator " + fix.gridLocatorText + "\n";
    text += "Speed:         " + fix.speedText + " " + fix.speedUnitLabel + ", heading " +
            fix.headingText + " " + fix.compassPointText + ", elevation " +
            fix.elevationWithUnitText + "\n";
    text += "Trip:          " + trip.tripDistanceText + " " + fix.distanceUnitLabel + " in " +
            trip.tripTimeText + ", average " + trip.averageSpeedText + " " + fix.speedUnitLabel +
            ", top " + trip.topSpeedText + " " + fix.speedUnitLabel + "\n";
    text += "Odometer:      " + trip.totalDistanceText + " " + fix.distanceUnitLabel + "\n";
    text += "Time:          " + fix.localTimeText + " " + fix.localDateText + " local, " +
            fix.utcTimeText + " " + fix.utcDateText + " UTC\n";
    return text;
}
