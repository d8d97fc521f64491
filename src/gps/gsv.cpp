#include <mutex>
#include <string>

#include "gps/nmea_fields.h"
#include "gps/satellite_table.h"
#include "gps/sentence_handlers.h"
#include "nav/fix_state.h"

namespace {

enum GsvField {
    GsvMessageCount = 1,
    GsvMessageNumber = 2,
    GsvInView = 3,
    GsvFirstSatellite = 4,
    GsvLastSatellite = 19,
};
constexpr int kFieldsPerSatellite = 4;
constexpr int kLastMessageNumber = kSlotsPerSystem / kSatellitesPerMessage;

// The GSA list that says whether a satellite of this group is used: a GPS group's
// satellites (SBAS and the rest included) are listed in GPS's GSA, as a GPS-only receiver
// lists them; a combined group's by the system of their number.
SatelliteSystem usedListFor(SatelliteSystem group, SatelliteSystem satellite) {
    return group == SatelliteSystem::Unknown ? usedListOf(satellite) : group;
}

void takeSatelliteField(const FixState& fix, SatelliteEntry& entry, SatelliteSystem group,
                        int fieldOfSatellite, std::string_view field) {
    const int32_t value = fieldToInt(field);
    switch (fieldOfSatellite) {
        case 0:
            entry.prn = value;
            entry.system = systemOfSatellite(group, value);
            entry.used = isUsedInSystem(fix, usedListFor(group, entry.system), value);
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

// Each field lands in the group's own slot and, where the layout gives the group room,
// in the table.
void takeSatellite(FixState& fix, SatelliteSystem group, int slot, int fieldOfSatellite,
                   std::string_view field) {
    const int index = systemIndex(group);
    takeSatelliteField(fix, fix.satelliteGroups[index].entries[slot], group, fieldOfSatellite,
                       field);
    if (slot < fix.satelliteLayout.length[index]) {
        const int tableSlot = fix.satelliteLayout.first[index] + slot;
        takeSatelliteField(fix, fix.satellites[tableSlot], group, fieldOfSatellite, field);
    }
}

}  // namespace

// $GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
//        count number inview, then four times prn elevation azimuth snr
// The talker names the system: $GLGSV is GLONASS, $GNGSV a mix told apart by numbers.
void handleGsv(std::string_view line, FixState& fix) {
    std::lock_guard lock(fixStateMutex);
    const SatelliteSystem groupSystem = systemOfTalker(line.substr(1, 2));
    SatelliteGroup& group = fix.satelliteGroups[systemIndex(groupSystem)];
    FieldCursor cursor{line};
    std::string_view field;
    int32_t messageNumber = 0;
    for (int index = 0; nextField(cursor, field) && index <= GsvLastSatellite; ++index) {
        if (index == GsvMessageCount) {
            group.messageCount = fieldToInt(field);
        } else if (index == GsvMessageNumber) {
            messageNumber = fieldToInt(field);
        } else if (index == GsvInView) {
            group.inView = fieldToInt(field);
            group.freshness = kSystemFreshOnReceipt;
            placeSatelliteGroups(fix);
        } else if (index >= GsvFirstSatellite) {
            // A message number outside 1 to 5 has no slots in the table.
            if (messageNumber < 1 || messageNumber > kLastMessageNumber) {
                continue;
            }
            const int offset = index - GsvFirstSatellite;
            const int slot =
                (messageNumber - 1) * kSatellitesPerMessage + offset / kFieldsPerSatellite;
            takeSatellite(fix, groupSystem, slot, offset % kFieldsPerSatellite, field);
        }
    }
}
