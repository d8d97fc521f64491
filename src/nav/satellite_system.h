#pragma once
// The satellite systems a receiver may report, and how a sentence tells which one it
// speaks for: its talker ("$GLGSV" is GLONASS), the system id that NMEA 4.10 adds to GSA,
// or, for older receivers, the range of the satellite number.
#include <cstdint>
#include <string_view>

enum class SatelliteSystem : uint8_t {
    Unknown,  // a combined ("GN") sentence whose numbers name no system
    Gps,
    Sbas,
    Glonass,
    Galileo,
    BeiDou,
    Qzss,
    NavIc,
};
constexpr int kSatelliteSystemCount = 8;

constexpr int systemIndex(SatelliteSystem system) {
    return static_cast<int>(system);
}

// True for the talkers whose RMC, GGA, GSA and GSV are read: GP, GN, GL, GA, GB, BD, GQ,
// GI, QZ, PQ and IN.
bool isKnownTalker(char first, char second);

// The system of a talker: GP is GPS, GN (combined) is Unknown.
SatelliteSystem systemOfTalker(std::string_view talker);

// The system of an NMEA 4.10 system id (1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS,
// 6 NavIC); Unknown for any other.
SatelliteSystem systemOfSystemId(int32_t id);

// The system that receivers mean by a satellite number: 1-32 GPS, 33-64 and 120-158
// SBAS, 65-96 GLONASS, 193-202 QZSS, 401-463 BeiDou (NMEA 4.11); Unknown for any other.
SatelliteSystem systemOfNumber(int32_t prn);

// The system a satellite reported in a GSV group of `group` belongs to: a combined or
// GPS group is split by the number ranges (GPS receivers report SBAS and QZSS in their
// own GSV), any other group is its own system.
SatelliteSystem systemOfSatellite(SatelliteSystem group, int32_t prn);

// The GSA list that decides whether a satellite of `system` is used: SBAS satellites
// are listed with GPS.
SatelliteSystem usedListOf(SatelliteSystem system);

// "GPS", "SBAS", "GLONASS", "Galileo", "BeiDou", "QZSS", "NavIC", "unknown".
std::string_view systemName(SatelliteSystem system);

// One letter for a satellite's system in the sky view, as RINEX names them: G, S, R, E,
// C, J, I; blank for Unknown.
char systemLetter(SatelliteSystem system);
