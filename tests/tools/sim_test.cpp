// The simulator's output read back the way a receiver's stream would be checked: framing
// and checksums, the order of sentences in each epoch, agreement between the sentences,
// and a drive that moves the way its speeds say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "sim/command_line.h"
#include "sim/route.h"
#include "sim/simulator.h"
#include "support/run_program.h"

namespace {

using Fields = std::vector<std::string>;

// One second of output, each sentence already split into fields. A vector left empty means that
// sentence has not arrived yet, and readEpochs works out from this which sentence must come next.
struct Epoch {
    Fields rmc, gga, gsa;
    std::vector<Fields> gsv;
};

// Fields of the sentence between '$' and '*', the prefix first.
Fields splitFields(const std::string& body) {
    // Empty fields are kept, so positions stay fixed: "a,,b" gives three fields and a trailing
    // comma adds an empty last one. There is always at least one field, which lets the caller read
    // fields[0] without a check.
    Fields fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = body.find(',', start);
        // When no comma is left, the length computed from npos is huge and substr cuts it at the
        // end of the string, so this line also stores the last field.
        fields.push_back(body.substr(start, comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// Cuts a stream into epochs of RMC, GGA, GSA and a GSV group, checking every line's framing
// and checksum on the way. Records the first fault in `fault` and stops there.
std::vector<Epoch> readEpochs(const std::string& stream, std::string& fault) {
    // On a fault the epochs read so far are still returned, the last perhaps half filled, so
    // callers must check `fault` before using them. An empty stream is no fault and gives no
    // epochs, which is why the tests also check the count.
    std::vector<Epoch> epochs;
    size_t start = 0;
    int line = 0;
    while (start < stream.size() && fault.empty()) {
        ++line;
        const size_t end = stream.find("\r\n", start);
        if (end == std::string::npos) {
            fault = "line " + std::to_string(line) + " has no CR LF";
            break;
        }
        const std::string sentence = stream.substr(start, end - start);
        start = end + 2;
        const size_t star = sentence.find('*');
        // The star must have exactly two characters after it, which makes the reads at star + 1
        // and star + 2 below valid. The line end was cut off above, so its two characters are
        // added back before comparing with the NMEA limit of 82.
        if (sentence.empty() || sentence[0] != '$' || star == std::string::npos ||
            star + 3 != sentence.size() || sentence.size() + 2 > 82) {
            fault = "line " + std::to_string(line) + " is not a sentence: " + sentence;
            break;
        }
        // The checksum is the XOR of everything between '$' and '*', neither included. The cast to
        // unsigned char keeps the sum within 0 to 255, so both halves are valid indexes into kHex:
        // a sum of 0x4A must be written as "4A". Lower case digits count as wrong.
        unsigned sum = 0;
        for (size_t i = 1; i < star; ++i) {
            sum ^= static_cast<unsigned char>(sentence[i]);
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        if (sentence[star + 1] != kHex[sum >> 4] || sentence[star + 2] != kHex[sum & 15]) {
            fault = "line " + std::to_string(line) + " has a wrong checksum: " + sentence;
            break;
        }
        Fields fields = splitFields(sentence.substr(1, star - 1));
        // This refers into `fields`, so every comparison of the type comes before the move that
        // hands the fields to the epoch.
        const std::string& type = fields[0];
        // A GSV sentence carries the number of messages in its group and then its own number. The
        // group is open while the two differ: "3" and "1" call for another GSV, "3" and "3" close
        // the group and the next sentence must be an RMC.
        const bool groupOpen = !epochs.empty() && !epochs.back().gsv.empty() &&
                               epochs.back().gsv.back()[1] != epochs.back().gsv.back()[2];
        std::string expected = "GPRMC";
        // Each sentence type is expected as soon as the one before it is present, so the first gap
        // in the newest epoch decides. With no epoch yet the stream must begin with an RMC.
        if (!epochs.empty()) {
            const Epoch& last = epochs.back();
            expected = last.gga.empty()                ? "GPGGA"
                       : last.gsa.empty()              ? "GPGSA"
                       : last.gsv.empty() || groupOpen ? "GPGSV"
                                                       : "GPRMC";
        }
        if (type != expected) {
            fault =
                "line " + std::to_string(line) + ": " + type + " where " + expected + " belongs";
            break;
        }
        if (type == "GPRMC") {
            // Only an RMC opens an epoch; the order check above guarantees that the other types
            // find one to join.
            epochs.push_back({});
            epochs.back().rmc = std::move(fields);
        } else if (type == "GPGGA") {
            epochs.back().gga = std::move(fields);
        } else if (type == "GPGSA") {
            epochs.back().gsa = std::move(fields);
        } else {
            epochs.back().gsv.push_back(std::move(fields));
        }
    }
    // The loop sees only sentences that arrive, so a stream cut off between sentences shows up
    // here. Testing the GSV group is enough, because a GSV is accepted only once GGA and GSA are
    // in place.
    if (fault.empty() && !epochs.empty() &&
        (epochs.back().gsv.empty() || epochs.back().gsv.back()[1] != epochs.back().gsv.back()[2])) {
        fault = "the last epoch is incomplete";
    }
    return epochs;
}

// An empty or unreadable field gives 0 rather than an error, so tests that care about an empty
// field look at its text instead.
double number(const std::string& field) {
    return std::strtod(field.c_str(), nullptr);
}

// ddmm.mmmm (or dddmm.mmmm) and its hemisphere letter as signed degrees.
double coordinate(const std::string& field, const std::string& hemisphere, int degreeDigits) {
    // The degrees have a fixed width, 2 digits for latitude and 3 for longitude, and the rest is
    // minutes. "5130.4500" with N and 2 gives 51 + 30.45 / 60 = 51.5075; "00007.5000" with W and 3
    // gives -0.125.
    const double degrees = number(field.substr(0, degreeDigits));
    const double minutes = number(field.substr(degreeDigits));
    const double value = degrees + minutes / 60.0;
    return hemisphere == "S" || hemisphere == "W" ? -value : value;
}

double latitudeOf(const Epoch& e) {
    return coordinate(e.rmc[3], e.rmc[4], 2);
}

double longitudeOf(const Epoch& e) {
    return coordinate(e.rmc[5], e.rmc[6], 3);
}

// Great-circle distance by the haversine formula on a sphere. It keeps its precision for points
// only metres apart, where a formula based on the arc cosine of a value near 1 would lose it.
double metresBetween(double lat1, double lon1, double lat2, double lon2) {
    const double rad = std::numbers::pi / 180.0;
    const double h = std::pow(std::sin((lat2 - lat1) * rad / 2), 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) *
                         std::pow(std::sin((lon2 - lon1) * rad / 2), 2);
    return 2 * 6371008.8 * std::asin(std::sqrt(h));
}

// Initial bearing from the first point to the second, in degrees clockwise from north.
double bearingBetween(double lat1, double lon1, double lat2, double lon2) {
    const double rad = std::numbers::pi / 180.0;
    const double y = std::sin((lon2 - lon1) * rad) * std::cos(lat2 * rad);
    const double x = std::cos(lat1 * rad) * std::sin(lat2 * rad) -
                     std::sin(lat1 * rad) * std::cos(lat2 * rad) * std::cos((lon2 - lon1) * rad);
    // atan2 gives -180 to 180; adding a full turn and taking the remainder maps this to the 0 to
    // 360 range of a reported course, so -90 becomes 270.
    return std::fmod(std::atan2(y, x) / rad + 360.0, 360.0);
}

// Smallest angle between two directions, from 0 to 180, so that courses either side of north
// compare as close. For 350 and 10: 340 + 540 = 880, remainder 160, minus 180 is -20, hence 20.
// Both inputs must lie within 0 to 360 to keep the sum positive.
double angleBetween(double a, double b) {
    return std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0);
}

// Reads hhmmss and ignores any fraction: "235959" gives 82800 + 3540 + 59 = 86399. The value drops
// back to 0 at midnight, which callers must allow for.
int64_t secondsOfDay(const Fields& rmc) {
    const std::string& t = rmc[1];
    return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(2, 2)) * 60 +
           std::stoi(t.substr(4, 2));
}

constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kMphPerKnot = 1.150779;

// Applies a change on top of the default options and returns the result, so that a table row can
// build its options in place.
sim::SimOptions optionsWith(const std::function<void(sim::SimOptions&)>& change) {
    sim::SimOptions options;
    change(options);
    return options;
}

// A square block south of the equator and west of Greenwich, driven round twice.
sim::Route southernCircuit() {
    // The last waypoint repeats the first, which closes the circuit for the second round. The
    // check on parsing is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    sim::Route route;
    const std::string csv =
        "lat,lon,speed_mph,stop_seconds\n"
        "-33.8600,-70.6500,30,5\n"
        "-33.8600,-70.6400,30,12\n"
        "-33.8700,-70.6400,30,0\n"
        "-33.8700,-70.6500,30,0\n"
        "-33.8600,-70.6500,30,0\n";
    std::string error;
    EXPECT_TRUE(sim::parseRouteCsv(csv, route, error)) << error;
    return route;
}

TEST(SimulatorStream, EverySentenceIsFramedCheckedAndAgreesWithTheOthersInItsEpoch) {
    // Exact for framing, counts and lists; dilutions within the rounding of one decimal.
    struct Row {
        const char* legend;
        sim::SimOptions options;
        int64_t expectedEpochs;           // 0: the route's own length
        double south, north, west, east;  // degrees the positions stay within
    };
    const Row rows[] = {
        {"the London demo drive", sim::SimOptions{}, 0, 51.50, 51.53, -0.13, 0.08},
        {"over midnight, other seed, driven on past the route's end",
         optionsWith([](sim::SimOptions& o) {
             // Starting at 23:50, 2400 epochs of one second last 40 minutes and end at 00:29:59,
             // so midnight is crossed once. The check on the number of dates recognises this row
             // by its start hour of 23.
             o.start = DateTime{2026, 12, 4, 31, 23, 50, 0, 0};
             o.seed = 99;
             o.epochs = 2400;
         }),
         2400, 51.50, 51.53, -0.13, 0.08},
        {"a southern, western circuit from a CSV route", optionsWith([](sim::SimOptions& o) {
             o.route = southernCircuit();
             o.epochs = 600;
         }),
         600, -33.8701, -33.8599, -70.6501, -70.6399},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        std::string fault;
        const auto epochs = readEpochs(sim::generateNmea(row.options), fault);
        ASSERT_EQ(fault, "");
        const int64_t wanted =
            row.expectedEpochs > 0 ? row.expectedEpochs : sim::routeEpochs(row.options.route);
        // The size is settled before the loop, so a short or empty stream cannot pass by having
        // little to check.
        ASSERT_EQ(static_cast<int64_t>(epochs.size()), wanted);

        std::set<std::string> dates;
        for (size_t i = 0; i < epochs.size(); ++i) {
            SCOPED_TRACE("epoch " + std::to_string(i));
            const Epoch& e = epochs[i];
            // These counts include the prefix. They are ASSERTs because the checks below index the
            // fields by fixed positions.
            ASSERT_EQ(e.rmc.size(), 13u);
            ASSERT_EQ(e.gga.size(), 15u);
            ASSERT_EQ(e.gsa.size(), 18u);
            // One epoch a second, also across midnight.
            if (i > 0) {
                // Adding a day before the remainder handles midnight: 0 - 86399 + 86400 = 1.
                EXPECT_EQ((secondsOfDay(e.rmc) - secondsOfDay(epochs[i - 1].rmc) + 86400) % 86400,
                          1);
            }
            dates.insert(e.rmc[9]);
            EXPECT_EQ(e.rmc[2], "A");
            EXPECT_TRUE(latitudeOf(e) >= row.south && latitudeOf(e) <= row.north &&
                        longitudeOf(e) >= row.west && longitudeOf(e) <= row.east)
                << e.rmc[3] << e.rmc[4] << " " << e.rmc[5] << e.rmc[6];
            EXPECT_EQ(e.rmc[12], "A");
            EXPECT_EQ(e.gga[1], e.rmc[1]);
            // Compared as text, so GGA and RMC must agree to the last digit and not just in value.
            EXPECT_EQ(e.gga[2] + e.gga[3] + e.gga[4] + e.gga[5],
                      e.rmc[3] + e.rmc[4] + e.rmc[5] + e.rmc[6]);
            EXPECT_EQ(e.gga[6], "1");

            // GSV: a numbered group carrying every satellite in view once.
            const int messages = static_cast<int>(e.gsv.size());
            // readEpochs accepts no epoch without a GSV, so element 0 exists. The count read here
            // is the reference for the rest of the group.
            const int inView = std::stoi(e.gsv[0][3]);
            EXPECT_GE(inView, 8);
            EXPECT_LE(inView, 12);
            // Four satellites fit in a message, so this rounds up: 8 in view need 2 messages, 9
            // need 3.
            EXPECT_EQ(messages, (inView + 3) / 4);
            std::vector<std::string> prnsInView;
            std::set<std::string> highEnough;
            for (int m = 0; m < messages; ++m) {
                const Fields& gsv = e.gsv[m];
                EXPECT_EQ(gsv[1], std::to_string(messages));
                EXPECT_EQ(gsv[2], std::to_string(m + 1));
                EXPECT_EQ(std::stoi(gsv[3]), inView);
                // Four leading fields (prefix, message count, message number, satellites in view)
                // are followed by four for each satellite. The division drops a remainder, so the
                // next check catches a block that is cut short. With 9 in view the three messages
                // carry 4, 4 and 1.
                const size_t carried = (gsv.size() - 4) / 4;
                EXPECT_EQ(gsv.size(), 4 + 4 * carried);
                EXPECT_EQ(carried, static_cast<size_t>(std::min(4, inView - 4 * m)));
                for (size_t s = 0; s < carried; ++s) {
                    const std::string& prn = gsv[4 + 4 * s];
                    const double elevation = number(gsv[5 + 4 * s]);
                    const double azimuth = number(gsv[6 + 4 * s]);
                    EXPECT_TRUE(elevation >= 0 && elevation <= 90 && azimuth >= 0 && azimuth < 360);
                    prnsInView.push_back(prn);
                    // A satellite counts as usable at 10 degrees or more and with a signal
                    // strength given; an empty last field in its block rules it out even when it
                    // is high.
                    if (elevation >= 10 && !gsv[7 + 4 * s].empty()) {
                        highEnough.insert(prn);
                    }
                }
            }
            // The set drops repeats, so equal sizes mean that no satellite is listed twice in the
            // group.
            EXPECT_EQ(std::set<std::string>(prnsInView.begin(), prnsInView.end()).size(),
                      prnsInView.size());

            // GSA lists exactly the satellites high enough to use; GGA counts them.
            std::set<std::string> used;
            // Fields 3 to 14 of GSA are its twelve satellite slots, and unused ones are empty. The
            // numbers are kept as text, so GSA and GSV must also write them alike.
            for (int f = 3; f <= 14; ++f) {
                if (!e.gsa[f].empty()) {
                    used.insert(e.gsa[f]);
                }
            }
            EXPECT_EQ(used, highEnough);
            EXPECT_EQ(std::stoi(e.gga[7]), static_cast<int>(used.size()));
            // The satellite count keeps two digits, as in "08".
            EXPECT_EQ(e.gga[7].size(), 2u);
            // A position with height and clock error has four unknowns and so needs four
            // satellites.
            EXPECT_GE(used.size(), 4u);
            EXPECT_EQ(e.gga[8], e.gsa[16]);
            const double pdop = number(e.gsa[15]);
            const double hdop = number(e.gsa[16]);
            const double vdop = number(e.gsa[17]);
            EXPECT_GE(hdop, 0.6);
            EXPECT_LE(hdop, 2.5);
            // The squares should add up, but each value is rounded to one decimal and may be off
            // by 0.05, which shifts its square by about 0.1 times the value. For 1.5, 0.9 and 1.2
            // the sum is exact, 2.25 = 0.81 + 1.44, and the tolerance is 0.36.
            EXPECT_NEAR(pdop * pdop, hdop * hdop + vdop * vdop, 0.1 * (pdop + hdop + vdop));
        }
        // The date moves on at midnight in the run that crosses it, and only there.
        EXPECT_EQ(dates.size(), row.options.start.hour == 23 ? 2u : 1u);
    }
}

// One pass over the drive gathers extremes, counts and worst deviations, and the table at the end
// holds each against its range. A failure therefore names the property at fault and not an epoch.
TEST(SimulatorStream, TheDemoDriveMovesAsItsSpeedsAndCoursesSay) {
    std::string fault;
    const auto epochs = readEpochs(sim::generateNmea(sim::SimOptions{}), fault);
    ASSERT_EQ(fault, "");
    ASSERT_GT(epochs.size(), 2u);

    // Lows start above and highs below anything the drive can reach, so the first epoch replaces
    // them.
    double topMph = 0, lowestMph = 1e9, minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    double minAltitude = 1e9, maxAltitude = -1e9, worstGapMetres = 0, worstCourseDegrees = 0;
    int stops = 0, standing = 0, minInView = 99, maxInView = 0;
    std::set<std::string> skyOfFirstEpoch, skyOfLastEpoch;
    for (size_t i = 0; i < epochs.size(); ++i) {
        const Epoch& e = epochs[i];
        const double knots = number(e.rmc[7]);
        topMph = std::max(topMph, knots * kMphPerKnot);
        lowestMph = std::min(lowestMph, knots * kMphPerKnot);
        // A stop: ten seconds or more standing still after having moved.
        standing = knots == 0.0 ? standing + 1 : 0;
        // Testing for exactly 10 counts a stop once, however long it lasts: standing from epoch
        // 100 to 130 counts at epoch 109 only. The wait at the start reaches 10 at epoch 9 and is
        // left out by i > 20.
        stops += standing == 10 && i > 20 ? 1 : 0;
        minLat = std::min(minLat, latitudeOf(e));
        maxLat = std::max(maxLat, latitudeOf(e));
        minLon = std::min(minLon, longitudeOf(e));
        maxLon = std::max(maxLon, longitudeOf(e));
        minAltitude = std::min(minAltitude, number(e.gga[9]));
        maxAltitude = std::max(maxAltitude, number(e.gga[9]));
        const int inView = std::stoi(e.gsv[0][3]);
        minInView = std::min(minInView, inView);
        maxInView = std::max(maxInView, inView);
        if (i == 0 || i + 1 == epochs.size()) {
            auto& sky = i == 0 ? skyOfFirstEpoch : skyOfLastEpoch;
            for (const Fields& gsv : e.gsv) {
                for (size_t s = 4; s + 3 < gsv.size(); s += 4) {
                    // The key joins satellite, elevation and azimuth, so a satellite that has
                    // moved by a degree no longer matches its entry from the first epoch.
                    sky.insert(gsv[s] + "@" + gsv[s + 1] + "/" + gsv[s + 2]);
                }
            }
        }
        if (i == 0) {
            continue;
        }
        // The distance covered in a second matches the mean of the two speeds reported.
        const Epoch& before = epochs[i - 1];
        const double moved =
            metresBetween(latitudeOf(before), longitudeOf(before), latitudeOf(e), longitudeOf(e));
        // The mean of both ends is exact for steady acceleration. From 20 to 22 knots it is 21
        // knots, about 10.8 m in the second.
        const double meanSpeed = (number(before.rmc[7]) + knots) / 2 * kMetresPerSecondPerKnot;
        worstGapMetres = std::max(worstGapMetres, std::fabs(moved - meanSpeed));
        // On a straight stretch (same course at both ends) the course is the direction moved.
        // (Over 10 m, rounding the positions to 0.0001' tilts the direction by under 1.5°.)
        if (moved > 10.0 && before.rmc[8] == e.rmc[8]) {
            const double direction = bearingBetween(latitudeOf(before), longitudeOf(before),
                                                    latitudeOf(e), longitudeOf(e));
            worstCourseDegrees =
                std::max(worstCourseDegrees, angleBetween(direction, number(e.rmc[8])));
        }
    }

    struct Row {
        const char* legend;
        double value;
        double low;
        double high;
    };
    // Both limits are inclusive, so a row with 0 and 0 demands exactly zero. The row for most
    // satellites starts at the fewest plus one, which requires the number in view to change during
    // the drive.
    const Row rows[] = {
        {"epochs: about fifteen minutes", static_cast<double>(epochs.size()), 840, 1000},
        {"top speed near 70 mph", topMph, 66, 75},
        {"standing still at times, mph", lowestMph, 0, 0},
        {"stops at the lights", static_cast<double>(stops), 4, 8},
        {"southernmost latitude: Westminster", minLat, 51.49, 51.53},
        {"northernmost latitude: Beckton", maxLat, 51.49, 51.53},
        {"westernmost longitude: Trafalgar Square", minLon, -0.14, -0.12},
        {"easternmost longitude: past the Greenwich meridian to Beckton", maxLon, 0.05, 0.09},
        {"lowest height, m", minAltitude, 3, 12},
        {"highest height, m", maxAltitude, 25, 40},
        {"fewest satellites in view", static_cast<double>(minInView), 8, 11},
        {"most satellites in view, more than the fewest", static_cast<double>(maxInView),
         minInView + 1.0, 12},
        {"metres between movement and reported speed", worstGapMetres, 0, 1.5},
        {"degrees between course and movement on straights", worstCourseDegrees, 0, 1.5},
        {"satellites whose place in the sky did not change over the drive",
         static_cast<double>(
             std::count_if(skyOfLastEpoch.begin(), skyOfLastEpoch.end(),
                           [&](const std::string& s) { return skyOfFirstEpoch.count(s) > 0; })),
         0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_GE(row.value, row.low);
        EXPECT_LE(row.value, row.high);
    }
}

TEST(SimulatorStream, SameOptionsGiveTheSameBytes) {
    const sim::SimOptions base = optionsWith([](sim::SimOptions& o) { o.epochs = 300; });
    struct Row {
        const char* legend;
        sim::SimOptions other;
        bool same;
    };
    const Row rows[] = {
        {"same options", base, true},
        {"another seed", optionsWith([&](sim::SimOptions& o) {
             // The base must be copied in before the change, since optionsWith starts from the
             // defaults and a later copy would undo the new value.
             o = base;
             o.seed = 2;
         }),
         false},
        {"another start", optionsWith([&](sim::SimOptions& o) {
             o = base;
             o.start.minute = 31;
         }),
         false},
    };
    const std::string reference = sim::generateNmea(base);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // The strings are compared first and only the result is tested, so a failure does not
        // print the whole stream.
        EXPECT_EQ(sim::generateNmea(row.other) == reference, row.same);
    }

    // The committed demo drive is what the command in data/README.md makes.
    std::ifstream demo(sourcePath("data/demo-drive.nmea"), std::ios::binary);
    ASSERT_TRUE(demo) << "data/demo-drive.nmea is missing";
    const std::string committed((std::istreambuf_iterator<char>(demo)),
                                std::istreambuf_iterator<char>());
    EXPECT_TRUE(committed == sim::generateNmea(sim::SimOptions{}))
        << "regenerate data/demo-drive.nmea with the command in data/README.md";

    // An endless run begins with the same bytes as a finite one.
    sim::SimOptions endless = base;
    // With no epoch limit and looping on, the simulator has no end and reports a count of -1. The
    // test therefore draws 300 epochs one by one, as many as `reference` holds; each call adds to
    // the same string.
    endless.epochs = 0;
    endless.loop = true;
    sim::Simulator simulator(endless);
    EXPECT_EQ(simulator.epochCount(), -1);
    std::string stream;
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(simulator.appendNextEpoch(stream));
    }
    EXPECT_EQ(stream, reference);
}

// Each row runs the command line parser and then, if that succeeds and the row has a route, the
// CSV parser. Both write to the same error text, so one check covers whichever of them refused.
TEST(SimulatorInput, OptionsAndRoutesAreCheckedWithAClearReason) {
    // The error text names the culprit; exact for the accepted values.
    struct Row {
        const char* legend;
        std::vector<const char*> arguments;
        std::string routeCsv;  // loaded when not empty
        int exitCode;          // kExitOk when accepted
        std::string errorMentions;
    };
    const Row rows[] = {
        {"all options",
         {"--duration", "60", "--seed", "7", "--start", "2027-01-02T03:04:05Z", "--realtime",
          "--loop", "-o", "out.nmea"},
         "",
         sim::kExitOk,
         ""},
        {"value after =", {"--epochs=5"}, "", sim::kExitOk, ""},
        {"unknown option", {"--fast"}, "", sim::kExitBadOptions, "--fast"},
        {"missing value", {"--seed"}, "", sim::kExitBadOptions, "--seed"},
        {"zero epochs", {"--epochs", "0"}, "", sim::kExitBadOptions, "--epochs"},
        {"length given twice",
         {"--epochs", "5", "--duration", "5"},
         "",
         sim::kExitBadOptions,
         "--duration"},
        {"no such day", {"--start", "2026-02-30T00:00:00Z"}, "", sim::kExitBadOptions, "--start"},
        {"start without time", {"--start", "2026-06-12"}, "", sim::kExitBadOptions, "--start"},
        {"pty and file", {"--pty", "-o", "x"}, "", sim::kExitBadOptions, "--pty"},
        {"CSV with header and heights",
         {},
         "lat,lon,speed_mph,stop_seconds\n"
         "51.5,-0.1,30,0,12\n51.51,-0.1,30,5,14\n",
         sim::kExitOk,
         ""},
        {"CSV with a missing field",
         {},
         "51.5,-0.1,30,0\n51.51,-0.1,30\n",
         sim::kExitBadOptions,
         "line 2"},
        {"CSV with a standing leg",
         {},
         "51.5,-0.1,0,0\n51.51,-0.1,30,0\n",
         sim::kExitBadOptions,
         "waypoint 1"},
        {"CSV with one waypoint", {}, "51.5,-0.1,30,0\n", sim::kExitBadOptions, "two"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // The first argument is the program name, as main would receive it, and the options under
        // test follow.
        std::vector<const char*> argv = {"ondivar-sim"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        sim::CommandLine commandLine;
        std::string error;
        int code =
            sim::parseCommandLine(static_cast<int>(argv.size()), argv.data(), commandLine, error)
                ? sim::kExitOk
                : sim::kExitBadOptions;
        if (code == sim::kExitOk && !row.routeCsv.empty()) {
            // The route goes into the options that the command line filled in.
            code = sim::parseRouteCsv(row.routeCsv, commandLine.simulation.route, error)
                       ? sim::kExitOk
                       : sim::kExitBadOptions;
        }
        EXPECT_EQ(code, row.exitCode);
        EXPECT_NE(error.find(row.errorMentions), std::string::npos) << error;
        // Among the accepted rows only "all options" has more than two arguments, so this
        // condition picks it out. Another accepted row with three or more would be held to the
        // same values. The 60 epochs come from a duration of 60 seconds at one epoch a second.
        if (row.exitCode == sim::kExitOk && row.arguments.size() > 2) {
            EXPECT_EQ(commandLine.simulation.epochs, 60);
            EXPECT_EQ(commandLine.simulation.seed, 7u);
            EXPECT_EQ(commandLine.simulation.start.year, 2027);
            EXPECT_EQ(commandLine.simulation.start.second, 5);
            EXPECT_TRUE(commandLine.realtime && commandLine.simulation.loop);
            EXPECT_EQ(commandLine.outputPath, "out.nmea");
        }
    }
}

}  // namespace
