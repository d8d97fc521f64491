#include <mutex>
#include <string>
#include <utility>

#include "gps/fix_state.h"
#include "gps/nmea_fields.h"
#include "gps/sentence_handlers.h"
#include "nav/grid_locator.h"
#include "nav/national_grid.h"
#include "nav/position_format.h"
#include "nav/time_date.h"
#include "nav/trip.h"
#include "settings/settings.h"
#include "sound/sound_slot.h"

namespace {

enum RmcField {
    RmcUtcTime = 1,
    RmcStatus = 2,
    RmcLatitude = 3,
    RmcNorthSouth = 4,
    RmcLongitude = 5,
    RmcEastWest = 6,
    RmcSpeedKnots = 7,
    RmcCourse = 8,
    RmcDate = 9,
};

// One axis of the position. A value out of range keeps the previous record whole, and
// then the hemisphere field must not touch it again (that would flip a southern
// latitude to the north and repeat its letter).
struct AxisStep {
    CoordinateRecord& current;
    CoordinateRecord& previous;
    double limitDegrees;
    bool rejected = false;

    void takeValue(std::string_view field) {
        previous = std::move(current);
        current = buildCoordinate(fieldToDouble(field));
        rejected = current.decimalDegrees < 0.0 || current.decimalDegrees > limitDegrees;
        if (rejected) {
            current = previous;
        }
    }

    void takeHemisphere(std::string_view field) {
        if (!rejected) {
            std::string letter;
            assignReceivedText(letter, field, kHemisphereTextCapacity);
            applyHemisphere(current, letter);
        }
        // A previous value of exactly zero is no previous position: the first distance
        // measured after start-up is 0.
        if (previous.decimalDegrees == 0.0) {
            previous = current;
        }
    }
};

bool fixIsValid() {
    return !fixState.statusText.empty() && fixState.statusText[0] == 'A' &&
           fixState.hdop < kDilutionLimit && fixState.hdop > 0.0 && fixState.satellitesUsed > 0 &&
           fixState.rmcFreshness > 0 && fixState.ggaFreshness > 0 && fixState.gsaFreshness > 0 &&
           fixState.gsvFreshness > 0;
}

void takeCourse(std::string_view field) {
    fixState.previousCourse = fixState.course;
    fixState.course = fieldToDouble(field);
    // The heading freezes while the vehicle stands still or crawls.
    if (fixState.speed < static_cast<double>(settings.MovementTolerance)) {
        fixState.course = fixState.previousCourse;
    }
}

void runFixComputations() {
    updateSpeed(fixState.speedKnots);
    updateHeading(fixState.course);
    updateTrip();
    updateGridLocator();
    fixState.inOsgbGrid = updateNationalGrid();
}

}  // namespace

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//        time   status lat  N/S longitude E/W knots course date   variation
void handleRmc(std::string_view line) {
    std::lock_guard fixLock(fixStateMutex);
    std::lock_guard tripLock(tripCountersMutex);
    const bool wasValid = fixState.fixValid;

    AxisStep latitude{fixState.latitude, fixState.previousLatitude, 90.0};
    AxisStep longitude{fixState.longitude, fixState.previousLongitude, 180.0};
    FieldCursor cursor{line};
    std::string_view field;
    for (int index = 0; nextField(cursor, field) && index <= RmcDate; ++index) {
        switch (index) {
            case RmcUtcTime:
                fixState.utcTime = fieldToDouble(field);
                break;
            case RmcStatus:
                assignReceivedText(fixState.statusText, field, kStatusTextCapacity);
                break;
            case RmcLatitude:
                latitude.takeValue(field);
                break;
            case RmcNorthSouth:
                latitude.takeHemisphere(field);
                break;
            case RmcLongitude:
                longitude.takeValue(field);
                break;
            case RmcEastWest:
                longitude.takeHemisphere(field);
                break;
            case RmcSpeedKnots:
                fixState.speedKnots = fieldToDouble(field);
                break;
            case RmcCourse:
                takeCourse(field);
                break;
            case RmcDate:
                fixState.utcDate = fieldToInt(field);
                break;
            default:
                break;
        }
    }
    updateTimeAndDate(fixState.utcTime, fixState.utcDate);

    const bool valid = fixIsValid();
    if (valid) {
        fixState.fixValid = true;
        fixState.dataValidText = "Yes";
        runFixComputations();
    } else {
        fixState.dataValidText = "No";
        fixState.fixValid = false;
    }
    if (!wasValid && valid) {
        requestSound(FixSound, settings.FixSoundReplay);
    } else if (wasValid && !valid) {
        requestSound(LostFixSound, settings.LostFixSoundReplay);
    }
}
