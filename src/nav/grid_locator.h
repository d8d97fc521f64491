#pragma once
// The eight-character Maidenhead locator.
#include <string>

struct FixState;

// The locator of a position in signed decimal degrees.
std::string gridLocatorOf(double latitudeDegrees, double longitudeDegrees);

// Writes gridLocatorText of `fix` from its latitude and longitude. Caller holds
// fixStateMutex when `fix` is the live fixState.
void updateGridLocator(FixState& fix);
