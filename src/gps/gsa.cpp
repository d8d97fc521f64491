#include <algorithm>
#include <mutex>

#include "gps/dilution.h"
#include "gps/nmea_fields.h"
#include "gps/satellite_table.h"
#include "gps/sentence_handlers.h"
#include "nav/fix_state.h"

namespace {

enum GsaField {
    GsaFixType = 2,
    GsaFirstPrn = 3,
    GsaLastPrn = 14,
    GsaPdop = 15,
    GsaHdop = 16,
    GsaVdop = 17,
    GsaSystemId = 18,
};

void takeFixType(std::string_view field) {
    fixState.fixMode = fieldToInt(field);
    switch (fixState.fixMode) {
        case 1:
            fixState.fixModeText = "NA";
            break;
        case 2:
            fixState.fixModeText = "2D";
            break;
        case 3:
            fixState.fixModeText = "3D";
            break;
        default:
            break;
    }
}

// Whose satellites a GSA lists: the NMEA 4.10 system id when there is one, else the
// talker, and for a combined ("GN") sentence of an older receiver the number range of
// the first satellite it lists (1-32 GPS, 33-64 SBAS, 65-96 GLONASS).
SatelliteSystem systemOfGsa(std::string_view talker, int32_t systemId) {
    const SatelliteSystem byId = systemOfSystemId(systemId);
    if (byId != SatelliteSystem::Unknown) {
        return byId;
    }
    const SatelliteSystem byTalker = systemOfTalker(talker);
    if (byTalker != SatelliteSystem::Unknown) {
        return byTalker;
    }
    for (const int32_t prn : fixState.usedPrns) {
        if (prn != 0) {
            return usedListOf(systemOfNumber(prn));
        }
    }
    return SatelliteSystem::Unknown;
}

}  // namespace

bool isUsedPrn(int32_t prn) {
    if (prn == 0) {
        return false;
    }
    for (const int32_t used : fixState.usedPrns) {
        if (used == prn) {
            return true;
        }
    }
    return false;
}

// $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
//        mode type twelve satellite numbers     pdop hdop vdop
void handleGsa(std::string_view line) {
    std::lock_guard lock(fixStateMutex);
    FieldCursor cursor{line};
    std::string_view field;
    int32_t systemId = 0;
    for (int index = 0; nextField(cursor, field) && index <= GsaSystemId; ++index) {
        if (index >= GsaFirstPrn && index <= GsaLastPrn) {
            fixState.usedPrns[index - GsaFirstPrn] = fieldToInt(field);
            continue;
        }
        switch (index) {
            case GsaFixType:
                takeFixType(field);
                break;
            case GsaPdop:
                storeDilution(field, fixState.pdop, fixState.pdopText, kPdopVdopTextCapacity);
                break;
            case GsaHdop:
                storeDilution(field, fixState.hdop, fixState.hdopText, kHdopTextCapacity);
                break;
            case GsaVdop:
                storeDilution(field, fixState.vdop, fixState.vdopText, kPdopVdopTextCapacity);
                break;
            case GsaSystemId:
                systemId = fieldToInt(field);
                break;
            default:
                break;
        }
    }
    const SatelliteSystem system = systemOfGsa(line.substr(1, 2), systemId);
    std::copy(std::begin(fixState.usedPrns), std::end(fixState.usedPrns),
              fixState.systemUsedPrns[systemIndex(system)]);
}
