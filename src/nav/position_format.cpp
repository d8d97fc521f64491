/*
 * Turns raw NMEA numbers into the coordinate and heading texts of a fix. A coordinate takes two
 * steps: buildCoordinate splits the unsigned value into degrees, minutes and seconds, then
 * applyHemisphere adds the sign and letter and writes the remaining texts. The second step needs
 * the record the first one filled. Heading is separate and writes straight into the FixState.
 */
#include "nav/position_format.h"

#include <cmath>
#include <string>

#include "nav/conversion_factors.h"
#include "nav/text_format.h"
#include "nav/units.h"

namespace {

constexpr std::size_t kCompassPointCapacity = 2;  // characters
// Two bytes in UTF-8 but one character, which is how assignCut counts it against a capacity.
constexpr const char* kDegreeSign = "\u00B0";

void assignCoordinateText(std::string& out, const std::string& text) {
    assignCut(out, text, kCoordinateTextCapacity);
}

// Eight 45-degree sectors, each including its lower edge: 22.5 is already NE. North wraps through
// 0, hence the "or"; the later tests rely on the earlier returns.
const char* compassPointOf(double course) {
    if (course >= 337.5 || course < 22.5) {
        return "N";
    }
    if (course < 67.5) {
        return "NE";
    }
    if (course < 112.5) {
        return "E";
    }
    if (course < 157.5) {
        return "SE";
    }
    if (course < 202.5) {
        return "S";
    }
    if (course < 247.5) {
        return "SW";
    }
    if (course < 292.5) {
        return "W";
    }
    return "NW";
}

}  // namespace

// The hundreds are degrees and the rest minutes: 5130.5 gives 51 and 30.5, about 51.50833 degrees.
// The product is widened to 64 bits so that a large degree count cannot overflow it.
double nmeaToDegrees(double nmeaValue) {
    const int32_t degrees = truncateToInt(nmeaValue * 0.01);
    const double minutes = nmeaValue - static_cast<double>(int64_t{degrees} * 100);
    return minutes * kPerMinute + static_cast<double>(degrees);
}

CoordinateRecord buildCoordinate(double nmeaValue) {
    // Some receivers without a fix send 360 or 720 degrees in place of an empty field.
    const double value = (nmeaValue == 36000.0 || nmeaValue == 72000.0) ? 0.0 : nmeaValue;

    CoordinateRecord record;
    record.decimalDegrees = nmeaToDegrees(value);
    record.rawValue = value;
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);
    // Whole seconds are cut, not rounded, so that 59.99 seconds never shows as 60.
    record.seconds = truncateToInt(fraction * 60.0);
    // For 5130.5 this gives 51 degrees, then 5130.5 - 5100 - 0.5 = 30 minutes, and the fraction
    // 0.5 has already become 30 seconds.
    record.degrees = truncateToInt(whole * 0.01);
    record.minutes =
        truncateToInt((value - static_cast<double>(int64_t{record.degrees} * 100)) - fraction);

    std::string text;
    appendInt(text, record.degrees);
    text += kDegreeSign;
    text += ' ';
    appendInt(text, record.minutes, 2, true);
    text += "' ";
    appendInt(text, record.seconds, 2, true);
    text += '"';
    assignCoordinateText(record.dmsText, text);
    return record;
}

// Call once per record: a second call would flip the sign back and append the letter again.
void applyHemisphere(CoordinateRecord& record, std::string_view hemisphereField) {
    assignCut(record.hemisphereText, hemisphereField, kHemisphereTextCapacity);
    // The caller hands over the latitude and the longitude alike, so either letter signs.
    if (!record.hemisphereText.empty() &&
        (record.hemisphereText.front() == 'S' || record.hemisphereText.front() == 'W')) {
        record.decimalDegrees = record.decimalDegrees * -1.0;
        record.rawValue = record.rawValue * -1.0;
    }
    // Built after signing, so southern and western values carry a minus here, while dmsText stays
    // unsigned and shows the letter instead.
    std::string text;
    formatFixed(text, record.decimalDegrees, 5, 3);
    assignCoordinateText(record.decimalText, text);
    formatFixed(text, record.rawValue, 4, 5);
    assignCoordinateText(record.dmmText, text);
    assignCoordinateText(record.dmsText, record.dmsText + record.hemisphereText);
}

void updateHeading(FixState& fix, double courseDegrees) {
    // -1.0 is the "no course taken yet" mark, which keeps the start texts.
    if (courseDegrees == -1.0) {
        return;
    }
    // Anything outside 0 to below 360, NaN included, counts as north.
    const double course = (courseDegrees >= 0.0 && courseDegrees < 360.0) ? courseDegrees : 0.0;
    assignCut(fix.compassPointText, compassPointOf(course), kCompassPointCapacity);
    if (course == 0.0) {
        fix.headingText = "0";
    } else {
        formatFixed(fix.headingText, course, 0, 3);
    }
    fix.headingText += kDegreeSign;
}
