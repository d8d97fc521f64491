#include "nav/fix_state.h"

FixState fixState;
std::mutex fixStateMutex;

namespace {

CoordinateRecord startCoordinate() {
    CoordinateRecord record;
    record.dmsText = "0\u00B0 00' 00\"";
    record.decimalText = "0.00000";
    record.dmmText = "0.000";
    return record;
}

}  // namespace

void initFixState(std::optional<DateOrder> order) {
    std::lock_guard lock(fixStateMutex);
    fixState = FixState{};
    fixState.latitude = startCoordinate();
    fixState.longitude = startCoordinate();
    if (order == DateOrder::YearMonthDay) {
        fixState.utcDateText = "00000000";
        fixState.localDateText = "00000000";
    }
}

void resetFixStateOnDisconnect() {
    std::lock_guard lock(fixStateMutex);
    fixState.fixValid = false;
    fixState.statusText = "V";
    fixState.dataValidText = "No";
    fixState.fixQualityText = "No GPS fix";
    fixState.fixModeText = "NA";
    fixState.satellitesUsedText = "00";
    fixState.satellitesInViewText = "00";
    fixState.pdopText = "50.0";
    fixState.hdopText = "50.0";
    fixState.vdopText = "50.0";
    fixState.rmcSent = false;
    fixState.ggaSent = false;
    fixState.gsaSent = false;
    fixState.gsvSent = false;
    fixState.rmcSinceLinkOpened = 0;
}

double currentSpeed() {
    std::lock_guard lock(fixStateMutex);
    return fixState.speed;
}
