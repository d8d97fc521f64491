#pragma once
// The "Set Local Time" command: the machine's clock set to the GPS derived local time,
// only with a valid fix and after a Yes.
void setClockFromGps();
