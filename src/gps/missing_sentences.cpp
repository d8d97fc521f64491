/*
 * Uses the count of RMC sentences as a clock: once enough have come without a GGA or GSV, that
 * type counts as missing and its satellite count text becomes asterisks.
 */
#include "gps/missing_sentences.h"

#include "nav/fix_state.h"

namespace {

constexpr const char* kUnknownCount = "**";

}  // namespace

void countRmcSinceLinkOpened(FixState& fix) {
    // Counted only as far as the decision needs, so it never overflows.
    if (fix.rmcSinceLinkOpened < kRmcBeforeTypeMissing) {
        ++fix.rmcSinceLinkOpened;
    }
}

bool neverSent(const FixState& fix, bool sent) {
    return !sent && fix.rmcSinceLinkOpened >= kRmcBeforeTypeMissing;
}

// Zero freshness still passes once the type counts as missing.
bool freshOrNeverSent(const FixState& fix, bool sent, int32_t freshness) {
    return freshness > 0 || neverSent(fix, sent);
}

void markCountsOfMissingTypes(FixState& fix) {
    if (neverSent(fix, fix.ggaSent)) {
        fix.satellitesUsedText = kUnknownCount;
    }
    if (neverSent(fix, fix.gsvSent)) {
        fix.satellitesInViewText = kUnknownCount;
    }
}
