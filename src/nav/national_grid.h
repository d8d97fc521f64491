#pragma once
// British National Grid references from WGS84 positions.

// Reads latitude and longitude of fixState; when the position is inside the grid,
// writes the grid texts and returns true; otherwise changes nothing and returns false.
// Caller holds fixStateMutex.
bool updateNationalGrid();

// Grid easting and northing in metres for a WGS84 position; false outside the limits.
bool nationalGridOf(double latitudeDegrees, double longitudeDegrees, double& easting,
                    double& northing);

// Writes osgbLetters, osgbEastingText, osgbNorthingText and osgbText of fixState.
void formatNationalGrid(double eastingMetres, double northingMetres);
