#include "sim/route.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace sim {

namespace {

constexpr double kNoAltitude = std::numeric_limits<double>::quiet_NaN();
// Speeds above this are typing errors, not drives (miles per hour).
constexpr double kMaxSpeedMph = 200.0;
// A wait longer than this is not a traffic light (seconds).
constexpr double kMaxStopSeconds = 3600.0;

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool parseNumber(std::string_view text, double& value) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(value);
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(comma + 1);
    }
}

}  // namespace

Route londonRoute() {
    // Points follow the streets closely enough for a trip computer; lights where the real
    // junctions are. Heights are rough ground levels, with the river bank low and the
    // flyovers at Canning Town and on the A13 raised.
    Route route;
    route.name = "london";
    route.waypoints = {
        // lat, lon, mph on the next leg, wait s, height m
        {51.50745, -0.12780, 25, 6, 26.0},   // Trafalgar Square, south side
        {51.50620, -0.12710, 25, 0, 22.0},   // Whitehall at the Old Admiralty
        {51.50470, -0.12670, 25, 0, 18.0},   // Horse Guards
        {51.50300, -0.12630, 25, 0, 14.0},   // Downing Street
        {51.50120, -0.12590, 15, 15, 10.0},  // Parliament Square, lights at Bridge Street
        {51.50110, -0.12410, 15, 10, 7.0},   // Westminster Bridge, lights onto the Embankment
        {51.50300, -0.12330, 40, 0, 6.0},    // Victoria Embankment, Whitehall Stairs
        {51.50560, -0.12210, 40, 0, 6.0},    // Whitehall Place
        {51.50760, -0.12140, 40, 0, 6.0},    // Embankment, Hungerford Bridge
        {51.50930, -0.11800, 40, 0, 7.0},    // Savoy
        {51.51010, -0.11640, 40, 0, 7.0},    // Waterloo Bridge underpass
        {51.51090, -0.11300, 40, 0, 8.0},    // Temple
        {51.51140, -0.10800, 40, 0, 8.0},    // Temple Gardens
        {51.51170, -0.10420, 30, 20, 9.0},   // Blackfriars, lights
        {51.51140, -0.10100, 35, 0, 8.0},    // Blackfriars underpass
        {51.51100, -0.09700, 35, 0, 10.0},   // Upper Thames Street, Queenhithe
        {51.50990, -0.09300, 35, 0, 11.0},   // Southwark Bridge
        {51.50920, -0.08780, 30, 0, 10.0},   // Under London Bridge, Lower Thames Street
        {51.50950, -0.08250, 30, 0, 12.0},   // Custom House
        {51.50980, -0.07880, 30, 15, 18.0},  // Byward Street, lights at Tower Hill
        {51.50920, -0.07450, 30, 0, 21.0},   // Tower Bridge Approach
        {51.50870, -0.06800, 45, 0, 15.0},   // East Smithfield
        {51.50920, -0.06200, 45, 0, 11.0},   // The Highway, Wapping Lane
        {51.51030, -0.05400, 45, 0, 10.0},   // The Highway, Shadwell
        {51.51080, -0.04450, 50, 12, 9.0},   // Limehouse Link, lights at the portal
        {51.50980, -0.03600, 50, 0, 5.0},    // In the tunnel
        {51.50790, -0.02500, 60, 0, 6.0},    // Westferry portal
        {51.50780, -0.01600, 60, 0, 9.0},    // Aspen Way, Poplar
        {51.50860, -0.00700, 60, 0, 11.0},   // Aspen Way, Blackwall
        {51.50960, 0.00150, 55, 0, 24.0},    // Lower Lea Crossing
        {51.51330, 0.01050, 60, 0, 22.0},    // Canning Town flyover
        {51.51600, 0.02250, 70, 0, 14.0},    // A13 Newham Way
        {51.51700, 0.03350, 70, 0, 11.0},    // Prince Regent
        {51.51800, 0.04450, 70, 0, 15.0},    // Cyprus
        {51.51950, 0.05650, 70, 0, 22.0},    // Beckton
        {51.52150, 0.06800, 40, 0, 33.0},    // Gallions, by the Beckton Alps
        {51.52240, 0.07250, 20, 10, 30.0},   // Off the slip road, parked
    };
    return route;
}

bool parseRouteCsv(std::string_view text, Route& route, std::string& error) {
    Route parsed;
    parsed.name = "csv";
    int lineNumber = 0;
    bool headerAllowed = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fields = splitFields(line);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        double values[5] = {0.0, 0.0, 0.0, 0.0, kNoAltitude};
        bool numeric = fields.size() == 4 || fields.size() == 5;
        for (size_t i = 0; numeric && i < fields.size(); ++i) {
            numeric = parseNumber(fields[i], values[i]);
        }
        if (!numeric) {
            // One line of column names may precede the waypoints.
            double ignored = 0.0;
            if (headerAllowed && !parseNumber(fields[0], ignored)) {
                headerAllowed = false;
                continue;
            }
            error = where + "expected lat,lon,speed_mph,stop_seconds[,altitude_m] as numbers";
            return false;
        }
        headerAllowed = false;
        parsed.waypoints.push_back({values[0], values[1], values[2], values[3], values[4]});
    }
    if (!validateRoute(parsed, error)) {
        return false;
    }
    route = std::move(parsed);
    return true;
}

bool validateRoute(const Route& route, std::string& error) {
    const auto& points = route.waypoints;
    if (points.size() < 2) {
        error = "a route needs at least two waypoints";
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const Waypoint& point = points[i];
        const std::string where = "waypoint " + std::to_string(i + 1) + ": ";
        if (!(std::fabs(point.latitudeDegrees) <= 85.0) ||
            !(std::fabs(point.longitudeDegrees) <= 180.0)) {
            error = where + "latitude must be within -85..85 and longitude within -180..180";
            return false;
        }
        const bool last = i + 1 == points.size();
        if (!last && !(point.speedMph > 0.0 && point.speedMph <= kMaxSpeedMph)) {
            error = where + "speed must be above 0 and at most 200 mph";
            return false;
        }
        if (!(point.stopSeconds >= 0.0 && point.stopSeconds <= kMaxStopSeconds)) {
            error = where + "stop must be 0 to 3600 seconds";
            return false;
        }
        if (!std::isnan(point.altitudeMetres) && std::fabs(point.altitudeMetres) > 9000.0) {
            error = where + "altitude must be within -9000..9000 m";
            return false;
        }
        if (!last && point.latitudeDegrees == points[i + 1].latitudeDegrees &&
            point.longitudeDegrees == points[i + 1].longitudeDegrees) {
            error = where + "repeats the next waypoint";
            return false;
        }
    }
    return true;
}

}  // namespace sim
