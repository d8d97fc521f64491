#include "sim/simulator.h"

#include <cmath>

#include "sim/nmea_format.h"
#include "sim/noise.h"

namespace sim {

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;
// Height of the geoid above the WGS 84 ellipsoid around London, metres.
constexpr double kGeoidSeparationMetres = 47.0;
// Spread of the reported height around the true one, metres either way.
constexpr double kAltitudeNoiseMetres = 0.2;
constexpr uint64_t kAltitudeNoiseKey = 100;
constexpr int kSatellitesPerGsv = 4;

void appendTime(std::string& out, const DateTime& time) {
    appendInteger(out, time.hour, 2);
    appendInteger(out, time.minute, 2);
    appendInteger(out, time.second, 2);
    out.append(".000");
}

// $GPRMC,083000.000,A,5130.4470,N,00007.6680,W,0.00,152.3,120626,,,A*hh
void appendRmc(std::string& out, const DateTime& time, const DriveState& drive) {
    const size_t start = out.size();
    out.append("$GPRMC,");
    appendTime(out, time);
    out.append(",A,");
    appendLatitude(out, drive.latitudeDegrees);
    out.push_back(',');
    appendLongitude(out, drive.longitudeDegrees);
    out.push_back(',');
    appendFixed(out, drive.speedMetresPerSecond * kKnotsPerMetrePerSecond, 2);
    out.push_back(',');
    double course = drive.courseDegrees;
    if (std::lround(course * 10.0) >= 3600) {
        course = 0.0;
    }
    appendFixed(out, course, 1);
    out.push_back(',');
    appendInteger(out, time.day, 2);
    appendInteger(out, time.month, 2);
    appendInteger(out, time.year % 100, 2);
    out.append(",,,A");
    finishSentence(out, start);
}

// $GPGGA,083000.000,5130.4470,N,00007.6680,W,1,09,0.9,24.1,M,47.0,M,,*hh
void appendGga(std::string& out, const DateTime& time, const DriveState& drive, const SkyView& sky,
               double altitude) {
    const size_t start = out.size();
    out.append("$GPGGA,");
    appendTime(out, time);
    out.push_back(',');
    appendLatitude(out, drive.latitudeDegrees);
    out.push_back(',');
    appendLongitude(out, drive.longitudeDegrees);
    out.append(",1,");
    appendInteger(out, sky.usedCount, 2);
    out.push_back(',');
    appendFixed(out, sky.hdop, 1);
    out.push_back(',');
    appendFixed(out, altitude, 1);
    out.append(",M,");
    appendFixed(out, kGeoidSeparationMetres, 1);
    out.append(",M,,");
    finishSentence(out, start);
}

// $GPGSA,A,3,02,05,09,12,17,21,25,29,,,,,1.6,0.9,1.3*hh
void appendGsa(std::string& out, const SkyView& sky) {
    const size_t start = out.size();
    out.append("$GPGSA,A,3,");
    for (int i = 0; i < SkyView::kMaxSatellites; ++i) {
        if (i < sky.usedCount) {
            appendInteger(out, sky.usedPrns[i], 2);
        }
        out.push_back(',');
    }
    appendFixed(out, sky.pdop, 1);
    out.push_back(',');
    appendFixed(out, sky.hdop, 1);
    out.push_back(',');
    appendFixed(out, sky.vdop, 1);
    finishSentence(out, start);
}

// $GPGSV,3,1,10,02,45,123,42,05,12,301,30,09,67,054,46,12,03,210,*hh (the last message of
// a group carries only the satellites left)
void appendGsv(std::string& out, const SkyView& sky) {
    const int messages = (sky.inViewCount + kSatellitesPerGsv - 1) / kSatellitesPerGsv;
    for (int message = 0; message < messages; ++message) {
        const size_t start = out.size();
        out.append("$GPGSV,");
        appendInteger(out, messages);
        out.push_back(',');
        appendInteger(out, message + 1);
        out.push_back(',');
        appendInteger(out, sky.inViewCount, 2);
        const int first = message * kSatellitesPerGsv;
        for (int i = first; i < first + kSatellitesPerGsv && i < sky.inViewCount; ++i) {
            const SatelliteInView& sat = sky.inView[i];
            out.push_back(',');
            appendInteger(out, sat.prn, 2);
            out.push_back(',');
            appendInteger(out, std::lround(sat.elevationDegrees), 2);
            out.push_back(',');
            appendInteger(out, std::lround(sat.azimuthDegrees) % 360, 3);
            out.push_back(',');
            if (sat.snrDb >= 0) {
                appendInteger(out, sat.snrDb, 2);
            }
        }
        finishSentence(out, start);
    }
}

}  // namespace

bool validateOptions(const SimOptions& options, std::string& error) {
    if (!validateRoute(options.route, error)) {
        return false;
    }
    int64_t ticks = 0;
    if (!dateTimeToTicks(options.start, ticks)) {
        error = "the start is not a real date and time";
        return false;
    }
    if (options.epochs < 0) {
        error = "the number of epochs cannot be negative";
        return false;
    }
    return true;
}

int64_t routeEpochs(const Route& route) {
    // Epoch 0 is the start; the last one shows the vehicle at the end of its wait.
    return static_cast<int64_t>(std::floor(Drive::firstLapSeconds(route) + 1e-6)) + 1;
}

Simulator::Simulator(const SimOptions& options)
    : seed_(options.seed), drive_(options.route), sky_(options.seed) {
    dateTimeToTicks(options.start, startTicks_);
    if (options.epochs > 0) {
        epochCount_ = options.epochs;
    } else {
        epochCount_ = options.loop ? -1 : routeEpochs(options.route);
    }
}

bool Simulator::appendNextEpoch(std::string& out) {
    if (epochCount_ >= 0 && epoch_ >= epochCount_) {
        return false;
    }
    const int64_t ticks = startTicks_ + epoch_ * kTicksPerSecond;
    const DateTime time = ticksToDateTime(ticks);
    lastDrive_ = drive_.state();
    sky_.viewAt(ticks / kTicksPerSecond, lastSky_);
    const double altitude = lastDrive_.altitudeMetres +
                            rangeOf(hashOf(seed_, kAltitudeNoiseKey, static_cast<uint64_t>(epoch_)),
                                    -kAltitudeNoiseMetres, kAltitudeNoiseMetres);

    appendRmc(out, time, lastDrive_);
    appendGga(out, time, lastDrive_, lastSky_, altitude);
    appendGsa(out, lastSky_);
    appendGsv(out, lastSky_);

    drive_.advance(1.0);
    ++epoch_;
    return true;
}

std::string generateNmea(const SimOptions& options) {
    SimOptions finite = options;
    finite.loop = false;
    Simulator simulator(finite);
    std::string out;
    if (simulator.epochCount() > 0) {
        // About 450 bytes an epoch.
        out.reserve(static_cast<size_t>(simulator.epochCount()) * 480);
    }
    while (simulator.appendNextEpoch(out)) {
    }
    return out;
}

}  // namespace sim
