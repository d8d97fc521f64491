#include "nav/trip.h"

TripCounters tripCounters;
std::mutex tripCountersMutex;

// TODO(helper): the trip computer.
void updateSpeed(double) {}
void updateTrip() {}
SplitTime splitSeconds(double) { return {}; }
void resetTrip() {}
void resetTotal() {}
void resetTopSpeed() {}
void restoreCounters(const PersistedCounters&, bool) {}
PersistedCounters persistCounters() { return {}; }
