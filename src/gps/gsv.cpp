#include <algorithm>
#include <bit>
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
// The five messages a GPS receiver's group always had; a group that says it has more
// gets as many as its system's slots hold.
constexpr int kUsualMessageCount = 5;
constexpr int kSignalIds = 16;  // one hexadecimal digit

// The GSA list that says whether a satellite of this group is used: a GPS group's
// satellites (SBAS and the rest included) are listed in GPS's GSA, as a GPS-only receiver
// lists them; a combined group's by the system of their number.
SatelliteSystem usedListFor(SatelliteSystem group, SatelliteSystem satellite) {
    return group == SatelliteSystem::Unknown ? usedListOf(satellite) : group;
}

void takeSatelliteField(const FixState& fix, SatelliteEntry& entry, SatelliteSystem group,
                        int fieldOfSatellite, int32_t value) {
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
                   int32_t value) {
    const int index = systemIndex(group);
    takeSatelliteField(fix, fix.satelliteGroups[index].entries[slot], group, fieldOfSatellite,
                       value);
    if (slot < fix.satelliteLayout.length[index]) {
        const int tableSlot = fix.satelliteLayout.first[index] + slot;
        takeSatelliteField(fix, fix.satellites[tableSlot], group, fieldOfSatellite, value);
    }
}

int countFields(std::string_view line) {
    FieldCursor cursor{line};
    std::string_view field;
    int count = 0;
    while (nextField(cursor, field)) {
        ++count;
    }
    return count;
}

// NMEA 4.10 puts a signal id after the last satellite: one field more than whole blocks
// of four.
bool carriesSignalId(int fieldCount) {
    return fieldCount > GsvFirstSatellite &&
           (fieldCount - GsvFirstSatellite) % kFieldsPerSatellite == 1;
}

// The signal id is one hexadecimal digit; anything else is taken as 0 (all signals), so
// that a garbled field still names a signal the group can keep apart.
int signalIdOf(std::string_view field) {
    if (field.empty()) {
        return 0;
    }
    const char c = field[0];
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

// Messages 1 to 5 always have their slots, as a GPS receiver's group had them; a group
// of more messages has slots for as many as its system holds.
int32_t lastMessageOf(const SatelliteGroup& group) {
    return std::clamp(group.messageCount, kUsualMessageCount, kLastMessageNumber);
}

// $GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
void handlePlainGsv(std::string_view line, FixState& fix, SatelliteSystem groupSystem) {
    SatelliteGroup& group = fix.satelliteGroups[systemIndex(groupSystem)];
    group.signalsThisEpoch = 0;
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
            // A message number outside the group has no slots in the table.
            if (messageNumber < 1 || messageNumber > lastMessageOf(group)) {
                continue;
            }
            const int offset = index - GsvFirstSatellite;
            const int slot =
                (messageNumber - 1) * kSatellitesPerMessage + offset / kFieldsPerSatellite;
            takeSatellite(fix, groupSystem, slot, offset % kFieldsPerSatellite, fieldToInt(field));
        }
    }
}

// A group heard on one signal claims its own count; several signals of one system count
// each satellite once, and no fewer than the most any of them claimed.
int32_t signalGroupInView(const SatelliteGroup& group, int32_t claimed) {
    if (std::popcount(group.signalsThisEpoch) <= 1) {
        return claimed;
    }
    return std::max(group.mostClaimed, group.listed);
}

// The first message of a signal already heard begins the system's next epoch: its
// satellites are listed anew.
void beginSignalMessage(SatelliteGroup& group, int signalId, int32_t messageNumber,
                        int32_t claimed) {
    const uint16_t bit = static_cast<uint16_t>(1u << signalId);
    if (group.signalsThisEpoch == 0 || (messageNumber == 1 && (group.signalsThisEpoch & bit))) {
        group.signalsThisEpoch = 0;
        group.listed = 0;
        group.mostClaimed = 0;
    }
    group.signalsThisEpoch |= bit;
    group.mostClaimed = std::max(group.mostClaimed, claimed);
}

// The slot of satellite `prn` in this epoch: the one it already has when another signal
// (or this one) named it, else the next free one; -1 when the group is full.
int slotOfSatellite(SatelliteGroup& group, int32_t prn, bool& heardBefore) {
    heardBefore = false;
    if (prn > 0) {
        for (int slot = 0; slot < group.listed; ++slot) {
            if (group.entries[slot].prn == prn) {
                heardBefore = true;
                return slot;
            }
        }
    }
    if (group.listed >= kSlotsPerSystem) {
        return -1;
    }
    return group.listed++;
}

// $GPGSV,1,1,02,05,40,083,46,12,17,308,41,1*65 : the same, with the signal id last. Each
// satellite takes one slot however many signals it is heard on, with the strongest of
// its signals.
void handleSignalGsv(std::string_view line, FixState& fix, SatelliteSystem groupSystem,
                     int fieldCount) {
    SatelliteGroup& group = fix.satelliteGroups[systemIndex(groupSystem)];
    const int signalField = fieldCount - 1;
    FieldCursor cursor{line};
    std::string_view field;
    int32_t fields[GsvInView + 1] = {};
    int index = 0;
    for (; index <= GsvInView && nextField(cursor, field); ++index) {
        fields[index] = fieldToInt(field);
    }
    const int32_t messageNumber = fields[GsvMessageNumber];
    const int32_t claimed = fields[GsvInView];
    FieldCursor signalCursor = cursor;
    std::string_view signal;
    for (int skip = index; skip <= signalField && nextField(signalCursor, signal); ++skip) {
    }
    const int signalId = signalIdOf(signal) % kSignalIds;
    beginSignalMessage(group, signalId, messageNumber, claimed);
    group.messageCount = fields[GsvMessageCount];
    group.inView = signalGroupInView(group, claimed);
    group.freshness = kSystemFreshOnReceipt;
    placeSatelliteGroups(fix);

    const bool numbered = messageNumber >= 1 && messageNumber <= kLastMessageNumber;
    int slot = -1;
    bool heardBefore = false;
    for (; numbered && index < signalField && index <= GsvLastSatellite && nextField(cursor, field);
         ++index) {
        const int fieldOfSatellite = (index - GsvFirstSatellite) % kFieldsPerSatellite;
        int32_t value = fieldToInt(field);
        if (fieldOfSatellite == 0) {
            slot = slotOfSatellite(group, value, heardBefore);
        }
        if (slot < 0) {
            continue;
        }
        if (fieldOfSatellite == kFieldsPerSatellite - 1 && heardBefore) {
            value = std::max(value, group.entries[slot].snr);
        }
        takeSatellite(fix, groupSystem, slot, fieldOfSatellite, value);
    }
    group.inView = signalGroupInView(group, claimed);
    placeSatelliteGroups(fix);
}

}  // namespace

// count number inview, then four times prn elevation azimuth snr, and from NMEA 4.10 on
// a signal id. The talker names the system: $GLGSV is GLONASS, $GNGSV a mix told apart
// by numbers.
void handleGsv(std::string_view line, FixState& fix) {
    std::lock_guard lock(fixStateMutex);
    const SatelliteSystem groupSystem = systemOfTalker(line.substr(1, 2));
    const int fieldCount = countFields(line);
    if (carriesSignalId(fieldCount)) {
        handleSignalGsv(line, fix, groupSystem, fieldCount);
    } else {
        handlePlainGsv(line, fix, groupSystem);
    }
}
