#pragma once
// The eight-character Maidenhead locator.
#include <string>

// The locator of a position in signed decimal degrees.
std::string gridLocatorOf(double latitudeDegrees, double longitudeDegrees);

// Writes gridLocatorText of fixState from its latitude and longitude. Caller holds
// fixStateMutex.
void updateGridLocator();
