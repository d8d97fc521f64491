#include <mutex>
#include <string>

#include "gps/fix_state.h"
#include "gps/nmea_fields.h"
#include "gps/sentence_handlers.h"
#include "nav/text_format.h"

namespace {

enum GsvField {
    GsvMessageNumber = 2,
    GsvInView = 3,
    GsvFirstSatellite = 4,
    GsvLastSatellite = 19,
};
constexpr int kSatellitesPerMessage = 4;
constexpr int kFieldsPerSatellite = 4;
constexpr int kLastMessageNumber = kSatelliteSlots / kSatellitesPerMessage;

void takeSatelliteField(SatelliteEntry& entry, int fieldOfSatellite, std::string_view field) {
    const int32_t value = fieldToInt(field);
    switch (fieldOfSatellite) {
        case 0:
            entry.prn = value;
            entry.used = isUsedPrn(value);
            break;
        case 1:
            entry.elevationAngle = value;
            break;
        case 2:
            entry.azimuth = value;
            break;
        default:
            entry.snr = value;
            break;
    }
}

}  // namespace

// $GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
//        count number inview, then four times prn elevation azimuth snr
void handleGsv(std::string_view line) {
    std::lock_guard lock(fixStateMutex);
    FieldCursor cursor{line};
    std::string_view field;
    int32_t messageNumber = 0;
    for (int index = 0; nextField(cursor, field) && index <= GsvLastSatellite; ++index) {
        if (index == GsvMessageNumber) {
            messageNumber = fieldToInt(field);
        } else if (index == GsvInView) {
            fixState.satellitesInView = fieldToInt(field);
            std::string text;
            formatInt(text, fixState.satellitesInView, 2, true);
            assignCut(fixState.satellitesInViewText, text, kSatellitesInViewTextCapacity);
        } else if (index >= GsvFirstSatellite) {
            // A message number outside 1 to 5 has no slots in the table.
            if (messageNumber < 1 || messageNumber > kLastMessageNumber) {
                continue;
            }
            const int offset = index - GsvFirstSatellite;
            const int slot =
                (messageNumber - 1) * kSatellitesPerMessage + offset / kFieldsPerSatellite;
            takeSatelliteField(fixState.satellites[slot], offset % kFieldsPerSatellite, field);
        }
    }
}
