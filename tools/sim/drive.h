#pragma once
// The vehicle: drives a route leg by leg with smooth acceleration and braking, slows for
// corners and lower speed targets ahead, waits at the lights. A route that ends where it
// starts is driven round again; any other is driven back the way it came.
#include <cstdint>
#include <vector>

#include "sim/route.h"

namespace sim {

struct DriveState {
    double latitudeDegrees = 0.0;
    double longitudeDegrees = 0.0;
    double speedMetresPerSecond = 0.0;
    double courseDegrees = 0.0;   // true, 0 to below 360; kept while standing
    double altitudeMetres = 0.0;  // above mean sea level
    int64_t lapsCompleted = 0;    // passes over the whole route so far
};

class Drive {
  public:
    // `route` must pass validateRoute.
    explicit Drive(const Route& route);

    // Moves simulated time on by `seconds` (a whole number of 0.1 s steps is taken).
    void advance(double seconds);
    DriveState state() const;

    // Seconds from the start until the first pass is over: arrived at the last waypoint and
    // done waiting there.
    static double firstLapSeconds(const Route& route);

  private:
    struct Limit {
        double distanceMetres;  // along the current lap
        double speedMetresPerSecond;
        bool stop;           // the vehicle comes to rest here
        double waitSeconds;  // for stops
        bool lapEnd;
    };

    void startLap(bool firstLap);
    void step(double seconds);
    size_t legAt(double forwardMetres) const;
    double forwardMetres() const;
    double altitudeAt(double forwardMetres) const;

    std::vector<Waypoint> points_;
    std::vector<double> cumulativeMetres_;  // route distance at each waypoint
    std::vector<double> legBearingDegrees_;
    std::vector<double> legSpeedMetresPerSecond_;
    std::vector<double> cornerSpeedMetresPerSecond_;  // per waypoint; 0 where no corner
    double totalMetres_ = 0.0;
    double lookAheadMetres_ = 0.0;
    bool closedLoop_ = false;
    bool waypointAltitudes_ = false;

    std::vector<Limit> limits_;  // of the current lap, by distance
    size_t nextLimit_ = 0;
    bool reverse_ = false;
    double lapMetres_ = 0.0;  // distance along the current lap
    double speed_ = 0.0;      // metres per second
    double waitLeft_ = 0.0;   // seconds
    bool atLapEnd_ = false;
    double course_ = 0.0;
    int64_t laps_ = 0;
};

}  // namespace sim
