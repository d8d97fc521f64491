#pragma once
// A drive as the simulator sees it: waypoints joined by straight legs, each leg with a
// target speed, and optional waits (traffic lights) at the waypoints.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Waypoint {
    double latitudeDegrees = 0.0;   // north positive
    double longitudeDegrees = 0.0;  // east positive
    // Target speed on the leg from this waypoint to the next, miles per hour; unused on
    // the last waypoint.
    double speedMph = 0.0;
    // Wait at this waypoint, seconds: at the first one before moving off, at the last one
    // after arriving, elsewhere a stop at the lights.
    double stopSeconds = 0.0;
    // Height above mean sea level, metres; NaN when the route gives none.
    double altitudeMetres = std::numeric_limits<double>::quiet_NaN();
};

struct Route {
    std::string name;
    std::vector<Waypoint> waypoints;
};

// The built-in demo: about fifteen minutes from Trafalgar Square along the Thames to the
// Tower, out east through the Limehouse Link and along the A13 to Beckton.
Route londonRoute();

// Reads a route from CSV text, one waypoint a line: lat,lon,speed_mph,stop_seconds with an
// optional fifth column altitude_m. Blank lines, lines starting with '#' and a header line
// are skipped. On failure returns false with `error` naming the line and the problem.
bool parseRouteCsv(std::string_view text, Route& route, std::string& error);

// Checks what the drive model needs: at least two waypoints, real coordinates, legs that
// have a length and a speed. On failure returns false with `error` set.
bool validateRoute(const Route& route, std::string& error);

}  // namespace sim
