#pragma once
// British National Grid references from WGS84 positions.

struct FixState;

// Reads latitude and longitude of `fix`; when the position is inside the grid, writes
// its grid texts and returns true; otherwise changes nothing and returns false. Caller
// holds fixStateMutex when `fix` is the live fixState.
bool updateNationalGrid(FixState& fix);

// Grid easting and northing in metres for a WGS84 position; false outside the limits.
bool nationalGridOf(double latitudeDegrees, double longitudeDegrees, double& easting,
                    double& northing);

// Writes osgbLetters, osgbEastingText, osgbNorthingText and osgbText of `fix`.
void formatNationalGrid(FixState& fix, double eastingMetres, double northingMetres);
