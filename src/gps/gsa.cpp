#include <mutex>

#include "gps/dilution.h"
#include "gps/fix_state.h"
#include "gps/nmea_fields.h"
#include "gps/sentence_handlers.h"

namespace {

enum GsaField {
    GsaFixType = 2,
    GsaFirstPrn = 3,
    GsaLastPrn = 14,
    GsaPdop = 15,
    GsaHdop = 16,
    GsaVdop = 17,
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
    for (int index = 0; nextField(cursor, field) && index <= GsaVdop; ++index) {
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
            default:
                break;
        }
    }
}
