// Receivers of several satellite systems: talkers, one satellite table for every system,
// satellites used by their own system's GSA, and systems that fall silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gps/reader.h"
#include "nav/fix_state.h"
#include "support/globals.h"
#include "support/nmea_text.h"

namespace {

// The fixture's reset runs once per test, not once per table row, so tests that replay several
// cases call resetGlobals() again inside their loop.
class SatelliteSystems : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
};

// Members stand in the order in which GSV lists a satellite's four fields, and the tables below
// fill them by position, so reordering them would silently change the test data.
struct Satellite {
    int prn;
    int elevation;  // degrees
    int azimuth;    // degrees
    int snr;        // dB
};

// One GSV group of `talker` ("GP", "GL", ...) for `satellites`, four to a message.
std::vector<std::string> gsvGroup(const std::string& talker,
                                  const std::vector<Satellite>& satellites) {
    // Rounds up to whole messages: 7 satellites give (7 + 3) / 4 = 2 and 4 give 1. An empty list
    // gives 0, so no sentence is built.
    const int count = (static_cast<int>(satellites.size()) + 3) / 4;
    std::vector<std::string> lines;
    for (int message = 1; message <= count; ++message) {
        // The last header field is the size of the whole group, repeated in every message, not the
        // number of satellites in this one.
        std::string body = talker + "GSV," + std::to_string(count) + "," + std::to_string(message) +
                           "," + std::to_string(satellites.size());
        // Message 2 starts at index 4 and stops before 8 or at the end of the list, so seven
        // satellites leave three for it. A short last message is not padded with empty fields. The
        // 4u keeps the comparison with size() unsigned.
        for (std::size_t i = (message - 1) * 4u; i < satellites.size() && i < message * 4u; ++i) {
            const Satellite& s = satellites[i];
            body += "," + std::to_string(s.prn) + "," + std::to_string(s.elevation) + "," +
                    std::to_string(s.azimuth) + "," + std::to_string(s.snr);
        }
        lines.push_back(sentence(body));
    }
    return lines;
}

// A GSA listing `used`, with an NMEA 4.10 system id unless it is 0.
std::string gsa(const std::string& talker, const std::vector<int>& used, int systemId) {
    std::string body = talker + "GSA,A,3";
    // Twelve number fields are written whatever the length of `used`, because the DOP values after
    // them are found by position. {2, 5, 12} becomes three numbers and nine empty fields; numbers
    // past the twelfth would be left out.
    for (std::size_t i = 0; i < 12; ++i) {
        body += "," + (i < used.size() ? std::to_string(used[i]) : std::string());
    }
    body += ",1.8,0.9,1.5";
    // Without an id the sentence ends after the third DOP value, with no trailing comma, as older
    // receivers send it. The system then has to be told from the satellite numbers.
    if (systemId != 0) {
        body += "," + std::to_string(systemId);
    }
    return sentence(body);
}

// Status A marks the fix as valid, which the epoch test checks through fixValid. The time field is
// what later shows up as utcTime 123519.
std::string talkerRmc(const std::string& talker) {
    return sentence(talker + "RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
}

// The 12 satellites used here are a fixed number, independent of the GSA lists sent in the same
// epoch.
std::string talkerGga(const std::string& talker) {
    return sentence(talker + "GGA,123519,4807.038,N,01131.000,E,1,12,0.9,545.4,M,46.9,M,,");
}

// Seven satellites make two messages of four and three. The SBAS satellite comes last so that it
// takes slot 6, directly before the first GLONASS satellite.
const std::vector<Satellite> kGps = {
    {2, 40, 83, 46},   {5, 17, 308, 41}, {12, 7, 344, 39},  {13, 22, 228, 45},
    {15, 60, 120, 35}, {24, 10, 20, 30}, {40, 30, 200, 33},  // 40: an SBAS satellite
};
// Five satellites push 81 alone into a second message. Its signal of 0 checks that a satellite
// without signal still keeps its place in the table.
const std::vector<Satellite> kGlonass = {
    {65, 30, 40, 38}, {66, 50, 140, 40}, {72, 12, 250, 22}, {80, 70, 10, 44}, {81, 5, 5, 0},
};
// Number 2 is also a GPS number in kGps, so the table has to tell satellites apart by system and
// number together. GPS 2 is used in the fix while Galileo 2 is merely in view.
const std::vector<Satellite> kGalileo = {
    {2, 45, 300, 42},
    {11, 25, 100, 37},
    {19, 35, 190, 36},
    {30, 8, 60, 20},
};
const std::vector<Satellite> kBeiDou = {
    {6, 55, 220, 41},
    {14, 15, 330, 28},
    {21, 65, 80, 45},
};

// A u-blox receiver with NMEA 4.10: GN for the fix, one GNGSA per system with its id, a
// GSV group per system.
std::vector<std::string> ubloxEpoch() {
    // The RMC has to stay first, since the epoch test takes the front line of an epoch as its
    // closing RMC. The GSA sentences come before any GSV, so the used satellites are named before
    // the table has entries for them.
    std::vector<std::string> lines = {talkerRmc("GN"),
                                      talkerGga("GN"),
                                      gsa("GN", {2, 5, 12, 40}, 1),
                                      gsa("GN", {65, 66, 80}, 2),
                                      gsa("GN", {11, 19}, 3),
                                      gsa("GN", {6, 21}, 4)};
    // The order of the groups is the order of the systems in the table, and the slot numbers in
    // EachSystemSitsInTheTableAfterTheOneBefore depend on it.
    for (const auto& group : {gsvGroup("GP", kGps), gsvGroup("GL", kGlonass),
                              gsvGroup("GA", kGalileo), gsvGroup("GB", kBeiDou)}) {
        lines.insert(lines.end(), group.begin(), group.end());
    }
    return lines;
}

// An older receiver: GNGSA without ids, GLONASS numbered 65 to 96 in its own GSV.
std::vector<std::string> olderGlonassEpoch() {
    // Both GSA sentences have the same talker and no id, so 66 and 72 can be taken for GLONASS by
    // their range alone. Satellite 40 is left out of the GPS list, so this epoch expects no used
    // SBAS satellite.
    std::vector<std::string> lines = {talkerRmc("GN"), talkerGga("GP"), gsa("GN", {2, 5, 12}, 0),
                                      gsa("GN", {66, 72}, 0)};
    for (const auto& group : {gsvGroup("GP", kGps), gsvGroup("GL", kGlonass)}) {
        lines.insert(lines.end(), group.begin(), group.end());
    }
    return lines;
}

std::vector<std::string> gpsOnlyEpoch() {
    std::vector<std::string> lines = {talkerRmc("GP"), talkerGga("GP"),
                                      gsa("GP", {2, 5, 12, 40}, 0)};
    // The group needs a name because begin() and end() must come from the same vector; two calls
    // of gsvGroup would give iterators into different ones.
    const auto group = gsvGroup("GP", kGps);
    lines.insert(lines.end(), group.begin(), group.end());
    return lines;
}

// GPS alone, as a receiver sends it once its other systems have stopped.
std::vector<std::string> gpsOnlyGnEpoch() {
    // Unlike gpsOnlyEpoch this keeps the GN talker and the system id, so following ubloxEpoch with
    // it changes nothing but the absence of the other three systems.
    std::vector<std::string> lines = {talkerRmc("GN"), talkerGga("GN"),
                                      gsa("GN", {2, 5, 12, 40}, 1)};
    const auto group = gsvGroup("GP", kGps);
    lines.insert(lines.end(), group.begin(), group.end());
    return lines;
}

// Lines go in order into the one global fixState, and nothing is reset here. What earlier calls
// left stays in place, which the tests use to play several epochs or groups in a row.
void dispatchAll(const std::vector<std::string>& lines, int times = 1) {
    for (int time = 0; time < times; ++time) {
        for (const std::string& line : lines) {
            dispatchLine(line, fixState);
        }
    }
}

// "GLONASS 66", the satellites the table holds, each once.
std::set<std::string> tableSatellites(bool usedOnly) {
    std::set<std::string> names;
    for (const SatelliteEntry& entry : fixState.satellites) {
        // A number of 0 marks an empty slot. Because the result is a set, a satellite stored twice
        // would not show here; the separate checks of satellitesInView cover the count.
        if (entry.prn > 0 && (!usedOnly || entry.used)) {
            names.insert(std::string(systemName(entry.system)) + " " + std::to_string(entry.prn));
        }
    }
    return names;
}

// Builds the same text as tableSatellites, so `system` has to be spelled exactly as systemName
// returns it, for example "SBAS", or "unknown" in lower case.
std::set<std::string> named(const std::string& system, const std::vector<int>& prns) {
    std::set<std::string> names;
    for (const int prn : prns) {
        names.insert(system + " " + std::to_string(prn));
    }
    return names;
}

// "GPS 1" to "GPS 32" for numbered("GPS", 1, 32).
std::set<std::string> numbered(const std::string& system, int first, int last) {
    std::set<std::string> names;
    // Both ends are included, and a `first` above `last` gives an empty set.
    for (int prn = first; prn <= last; ++prn) {
        names.insert(system + " " + std::to_string(prn));
    }
    return names;
}

// A name found in several parts appears once in the result, so the size of the union can be less
// than the sum of the sizes.
std::set<std::string> unite(std::initializer_list<std::set<std::string>> parts) {
    std::set<std::string> all;
    for (const auto& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

// Plays whole epochs and compares the count, the table and the used marks. The 19 of the u-blox
// rows is 7 + 5 + 4 + 3, with the SBAS satellite counted among the seven of the GPS group.
TEST_F(SatelliteSystems, EpochsOfEachKindOfReceiverFillOneTable) {
    struct Row {
        const char* legend;
        std::vector<std::vector<std::string>> epochs;  // sent one after another
        int satellitesInView;
        std::set<std::string> inTable;
        std::set<std::string> used;
    };
    const std::vector<std::string> ublox = ubloxEpoch();
    const std::vector<std::string> gpsAlone = gpsOnlyGnEpoch();
    std::vector<std::vector<std::string>> dropping = {ublox};
    // With the closing RMC sent below, kSystemFreshOnReceipt + 1 RMC sentences follow the full
    // epoch, enough for the silent systems to drop out.
    for (int epoch = 0; epoch < kSystemFreshOnReceipt; ++epoch) {
        dropping.push_back(gpsAlone);
    }
    std::vector<std::vector<std::string>> notYetDropped = {ublox};
    // Two epochs fewer, so that with the closing RMC just kSystemFreshOnReceipt - 1 RMC sentences
    // follow the full epoch. The other systems must still be counted, and their used marks must
    // still stand.
    for (int epoch = 0; epoch < kSystemFreshOnReceipt - 2; ++epoch) {
        notYetDropped.push_back(gpsAlone);
    }
    // These sets are written out by hand from kGps, kGlonass, kGalileo and kBeiDou, so a change to
    // those tables has to be repeated here and in the expected counts.
    const auto gps = named("GPS", {2, 5, 12, 13, 15, 24});
    const auto sbas = named("SBAS", {40});
    const auto glonass = named("GLONASS", {65, 66, 72, 80, 81});
    const auto galileo = named("Galileo", {2, 11, 19, 30});
    const auto beidou = named("BeiDou", {6, 14, 21});
    const Row rows[] = {
        {"GPS only, GP talkers",
         {gpsOnlyEpoch()},
         7,
         unite({gps, sbas}),
         unite({named("GPS", {2, 5, 12}), named("SBAS", {40})})},
        {"GPS, GLONASS, Galileo and BeiDou with system ids",
         {ublox},
         19,
         unite({gps, sbas, glonass, galileo, beidou}),
         unite({named("GPS", {2, 5, 12}), named("SBAS", {40}), named("GLONASS", {65, 66, 80}),
                named("Galileo", {11, 19}), named("BeiDou", {6, 21})})},
        {"an older receiver: GLONASS by its numbers 65 to 96",
         {olderGlonassEpoch()},
         12,
         unite({gps, sbas, glonass}),
         unite({named("GPS", {2, 5, 12}), named("GLONASS", {66, 72})})},
        {"systems that stop sending drop out", dropping, 7, unite({gps, sbas}),
         unite({named("GPS", {2, 5, 12}), named("SBAS", {40})})},
        {"a silent system counts until its freshness runs out", notYetDropped, 19,
         unite({gps, sbas, glonass, galileo, beidou}),
         unite({named("GPS", {2, 5, 12}), named("SBAS", {40}), named("GLONASS", {65, 66, 80}),
                named("Galileo", {11, 19}), named("BeiDou", {6, 21})})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Without this, satellites and freshness from the previous row would carry over into the
        // next one.
        resetGlobals();
        for (const auto& epoch : row.epochs) {
            dispatchAll(epoch);
        }
        // front() is an RMC because each epoch builder used here puts it first. The checks below
        // therefore see the state after the next epoch has begun, when the last one is complete.
        dispatchLine(row.epochs.back().front(), fixState);  // an RMC after the whole epoch
        EXPECT_TRUE(fixState.fixValid.load());
        EXPECT_EQ(fixState.satellitesInView, row.satellitesInView);
        // The text has at least two digits: 7 is shown as "07" and 19 as "19".
        EXPECT_EQ(fixState.satellitesInViewText,
                  (row.satellitesInView < 10 ? "0" : "") + std::to_string(row.satellitesInView));
        EXPECT_EQ(tableSatellites(false), row.inTable);
        EXPECT_EQ(tableSatellites(true), row.used);
    }
}

TEST_F(SatelliteSystems, EachSystemSitsInTheTableAfterTheOneBefore) {
    // Sent once, before the loop, because the rows merely read different slots of the same table.
    dispatchAll(ubloxEpoch());
    struct Row {
        const char* legend;
        int slot;
        SatelliteSystem system;
        int prn;
        int elevation;
        int azimuth;
        int snr;
    };
    // The slots follow from the group sizes: GPS with SBAS takes 0 to 6, GLONASS 7 to 11, Galileo
    // 12 to 15 and BeiDou 16 to 18. The second GLONASS message holds its fifth satellite, so 81
    // sits at 7 + 4 = 11. Slot 19 must still be blank in every field.
    const Row rows[] = {
        {"first GPS", 0, SatelliteSystem::Gps, 2, 40, 83, 46},
        {"SBAS in the GPS group", 6, SatelliteSystem::Sbas, 40, 30, 200, 33},
        {"first GLONASS", 7, SatelliteSystem::Glonass, 65, 30, 40, 38},
        {"last GLONASS, second message", 11, SatelliteSystem::Glonass, 81, 5, 5, 0},
        {"first Galileo", 12, SatelliteSystem::Galileo, 2, 45, 300, 42},
        {"last BeiDou", 18, SatelliteSystem::BeiDou, 21, 65, 80, 45},
        {"nothing after the last", 19, SatelliteSystem::Unknown, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const SatelliteEntry& entry = fixState.satellites[row.slot];
        EXPECT_EQ(entry.system, row.system);
        EXPECT_EQ(entry.prn, row.prn);
        EXPECT_EQ(entry.elevationAngle, row.elevation);
        EXPECT_EQ(entry.azimuth, row.azimuth);
        EXPECT_EQ(entry.snr, row.snr);
    }
}

// Separates what is stored from what is announced. Four systems of twenty announce 80 satellites,
// which satellitesInView reports in full, while the table stops at 64.
TEST_F(SatelliteSystems, TheTableHoldsSixtyFourSatellitesAndNoMore) {
    struct Row {
        const char* legend;
        int perSystem;
        int inTable;
    };
    const Row rows[] = {
        {"four systems of sixteen fill the table", 16, 64},
        {"four systems of twenty: the last is cut", 20, 64},
        {"four systems of five", 5, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        // The loop variable is a std::string, not a const char*, so that the comparison with "GL"
        // below compares text and not pointers.
        for (const std::string talker : {"GP", "GL", "GA", "GB"}) {
            std::vector<Satellite> satellites;
            for (int i = 0; i < row.perSystem; ++i) {
                // GLONASS starts at 65 to stay in its own number range, while the others start at
                // 1. With twenty per system that gives 65 to 84 and 1 to 20.
                satellites.push_back({talker == "GL" ? 65 + i : 1 + i, 10 + i, 3 * i, 30});
            }
            dispatchAll(gsvGroup(talker, satellites));
        }
        // The names include the system, so GPS 1, Galileo 1 and BeiDou 1 count as three
        // satellites.
        EXPECT_EQ(static_cast<int>(tableSatellites(false).size()), row.inTable);
        EXPECT_EQ(fixState.satellitesInView, 4 * row.perSystem);
    }
}

TEST_F(SatelliteSystems, MalformedTalkersAndGroupsInventNothing) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        int satellitesInView;
        std::set<std::string> inTable;
    };
    // The count and the entries are judged apart. A GSV that announces 200 but sends two gives 200
    // in view and two entries, and message 9 of 3 still counts its three satellites without
    // storing any. The negative Galileo count adds nothing to the 2 from BeiDou. In the combined
    // GSV, 250 fits no known range and is kept as "unknown" instead of being dropped.
    const Row rows[] = {
        {"an unknown talker is not read",
         {sentence("GXGSV,1,1,01,07,40,083,46"), sentence("GXRMC,123519,A,4807.038,N")},
         0,
         {}},
        {"message 9 of 3 has no slots", {sentence("GLGSV,3,9,03,65,40,083,46")}, 3, {}},
        {"200 in view: only the satellites sent",
         {sentence("GPGSV,1,1,200,07,40,083,46,08,10,020,30")},
         200,
         named("GPS", {7, 8})},
        {"a negative count and number",
         {sentence("GAGSV,-4,-1,-5,07,40,083,46"), sentence("GBGSV,1,1,02,03,40,083,46")},
         2,
         named("BeiDou", {3})},
        {"a combined GSV is split by numbers",
         {sentence("GNGSV,1,1,03,07,40,083,46,70,10,020,30,250,5,5,5")},
         3,
         unite({named("GPS", {7}), named("GLONASS", {70}), named("unknown", {250})})},
        {"twenty-four fields of satellites, the rest ignored",
         {sentence("GPGSV,1,1,05,01,1,1,1,02,2,2,2,03,3,3,3,04,4,4,4,05,5,5,5")},
         5,
         named("GPS", {1, 2, 3, 4})},
        {"a GSA with an unknown system id",
         {gsa("GN", {7}, 99), sentence("GNGSV,1,1,01,07,40,083,46")},
         1,
         named("GPS", {7})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        dispatchAll(row.lines);
        EXPECT_EQ(fixState.satellitesInView, row.satellitesInView);
        EXPECT_EQ(tableSatellites(false), row.inTable);
        // The one RMC among these rows has an unknown talker, so neither a fix nor a time may
        // appear in any row.
        EXPECT_FALSE(fixState.fixValid.load());
        EXPECT_EQ(fixState.utcTime, 0.0);
    }
}

// The strongest signal the table shows for one satellite, or -1 when it is not there.
int tableSnr(SatelliteSystem system, int prn) {
    for (const SatelliteEntry& entry : fixState.satellites) {
        if (entry.prn == prn && entry.system == system) {
            return entry.snr;
        }
    }
    return -1;
}

// `count` GPS satellites numbered from 1, sent as one group with signal id 1.
std::vector<std::string> manySatellitesOnOneSignal(int count) {
    std::vector<std::string> lines;
    const int messages = (count + 3) / 4;
    for (int message = 1; message <= messages; ++message) {
        std::string body = "GPGSV," + std::to_string(messages) + "," + std::to_string(message) +
                           "," + std::to_string(count);
        // Message 1 covers 1 to 4 and message 10 covers 37 to 40. The min() cuts the last message
        // short when `count` is not a multiple of four.
        for (int prn = 4 * message - 3; prn <= std::min(count, 4 * message); ++prn) {
            body += "," + std::to_string(prn) + ",20,100,30";
        }
        // The signal id follows the last satellite of each message as a single extra field, so it
        // must not be read as the number of another satellite.
        lines.push_back(sentence(body + ",1"));
    }
    return lines;
}

// One satellite can be reported once per signal, so announced counts cannot simply be added. No
// RMC is sent here: a new epoch shows itself merely by the first signal's group coming again,
// which is how satellite 25 has to disappear in the fourth row.
TEST_F(SatelliteSystems, SignalGroupsCountEachSatelliteOnce) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        int satellitesInView;
        std::set<std::string> inTable;
        int snrOfGps5;  // the strongest signal shown for GPS 5, -1 when absent
    };
    // The three groups overlap in GPS 5, with 46 here against 44 and 50 on the second signal. L1
    // with the weaker group announces 3 + 1 satellites but must count 3; with the stronger one it
    // announces 3 + 2 and must count 4, as 25 is new.
    const std::string l1 = sentence("GPGSV,1,1,03,05,40,083,46,12,17,308,41,20,30,100,40,1");
    const std::string l5Weaker = sentence("GPGSV,1,1,01,05,40,083,44,6");
    const std::string l5Stronger = sentence("GPGSV,1,1,02,05,40,083,50,25,10,200,33,6");
    const auto l1Satellites = named("GPS", {5, 12, 20});
    // Where a group changes its signal half-way, GPS 5 comes at 30 and then at 35, so six are
    // announced, five are stored and 35 is shown. In the last row 44 are in view but 41 to 44 find
    // no slot. Numbers 33 to 40 turn into SBAS although they were sent under GP.
    const Row rows[] = {
        {"a signal id after the last satellite is no satellite",
         {sentence("GPGSV,1,1,02,05,40,083,46,12,17,308,41,1")},
         2,
         named("GPS", {5, 12}),
         46},
        {"L1 then L5: three in view, the stronger signal shown",
         {l1, l5Weaker},
         3,
         l1Satellites,
         46},
        {"L5 stronger and hearing one satellite more",
         {l1, l5Stronger},
         4,
         unite({l1Satellites, named("GPS", {25})}),
         50},
        {"a satellite heard only in the epoch before is gone",
         {l1, l5Stronger, l1, l5Weaker},
         3,
         l1Satellites,
         46},
        {"three epochs of two signals stay three",
         {l1, l5Weaker, l1, l5Weaker, l1, l5Weaker},
         3,
         l1Satellites,
         46},
        {"two systems on two signals each",
         {l1, l5Weaker, sentence("GAGSV,1,1,02,02,45,300,42,11,25,100,37,7"),
          sentence("GAGSV,1,1,02,02,45,300,39,11,25,100,40,1")},
         5,
         unite({l1Satellites, named("Galileo", {2, 11})}),
         46},
        {"a signal field that is no number",
         {sentence("GPGSV,1,1,02,05,40,083,46,12,17,308,41,X")},
         2,
         named("GPS", {5, 12}),
         46},
        {"a group that changes its signal half-way",
         {sentence("GPGSV,2,1,06,01,10,010,30,02,10,020,30,03,10,030,30,05,10,040,30,1"),
          sentence("GPGSV,2,2,06,05,40,083,35,06,17,308,41,6")},
         6,
         named("GPS", {1, 2, 3, 5, 6}),
         35},
        {"forty satellites of one system, the last eight SBAS by their numbers",
         manySatellitesOnOneSignal(40), 40,
         unite({numbered("GPS", 1, 32), numbered("SBAS", 33, 40)}), 30},
        {"forty-four: what the system's forty slots hold", manySatellitesOnOneSignal(44), 44,
         unite({numbered("GPS", 1, 32), numbered("SBAS", 33, 40)}), 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        dispatchAll(row.lines);
        EXPECT_EQ(fixState.satellitesInView, row.satellitesInView);
        EXPECT_EQ(tableSatellites(false), row.inTable);
        // Every row contains GPS 5, so a -1 here means that the satellite was lost from the table.
        EXPECT_EQ(tableSnr(SatelliteSystem::Gps, 5), row.snrOfGps5);
    }
}

// Checks how a satellite's system is decided when the talker alone does not settle it, both for
// the table and for the used marks of a GSA without a system id.
TEST_F(SatelliteSystems, EveryNumberingAndTalkerNamesItsSystem) {
    struct Row {
        const char* legend;
        std::vector<std::string> lines;
        int satellitesInView;
        std::set<std::string> inTable;
        std::set<std::string> used;
    };
    std::vector<Satellite> twentyFour;
    // Twenty-four satellites fill six messages. Elevations run from 11 to 34 and azimuths from 10
    // to 240, so the values stay within their normal ranges.
    for (int prn = 1; prn <= 24; ++prn) {
        twentyFour.push_back({prn, 10 + prn, 10 * prn, 30});
    }
    std::vector<std::string> gpsAndGlonass = gsvGroup("GP", twentyFour);
    const auto glonass = gsvGroup("GL", {{65, 30, 40, 38}, {66, 50, 140, 40}});
    gpsAndGlonass.insert(gpsAndGlonass.end(), glonass.begin(), glonass.end());
    // The number can overrule the talker: in a GP group 131 and 158 become SBAS, and 193 and 202
    // become QZSS. In a GN sentence the number has to decide alone, as with 201 or 401 for BeiDou.
    // Rows without a GSA expect no used satellite.
    const Row rows[] = {
        {"SBAS numbered 120 to 158 in a GPS group",
         {gsa("GP", {5, 131}, 0),
          sentence("GPGSV,1,1,03,05,40,083,46,131,30,200,33,158,20,100,30")},
         3,
         unite({named("GPS", {5}), named("SBAS", {131, 158})}),
         unite({named("GPS", {5}), named("SBAS", {131})})},
        {"BeiDou above 200 in a combined GSA",
         {gsa("GN", {201, 206}, 0), sentence("GBGSV,1,1,03,201,40,083,46,206,30,200,33,214,9,9,9")},
         3,
         named("BeiDou", {201, 206, 214}),
         named("BeiDou", {201, 206})},
        {"BeiDou numbered 401 to 463 in a combined GSV",
         {sentence("GNGSV,1,1,03,07,40,083,46,401,30,200,33,463,20,100,30")},
         3,
         unite({named("GPS", {7}), named("BeiDou", {401, 463})}),
         {}},
        {"QZSS under its older talker QZ",
         {sentence("QZGSV,1,1,01,193,60,170,44")},
         1,
         named("QZSS", {193}),
         {}},
        {"QZSS numbered 193 to 202 in a GPS group",
         {sentence("GPGSV,1,1,03,05,40,083,46,193,60,170,44,202,20,100,30")},
         3,
         unite({named("GPS", {5}), named("QZSS", {193, 202})}),
         {}},
        {"BeiDou as $PQGSV beside GPS",
         {sentence("GPGSV,1,1,01,05,40,083,46"),
          sentence("PQGSV,1,1,02,06,55,220,41,14,15,330,28")},
         3,
         unite({named("GPS", {5}), named("BeiDou", {6, 14})}),
         {}},
        {"twenty-four GPS satellites keep them all",
         gsvGroup("GP", twentyFour),
         24,
         numbered("GPS", 1, 24),
         {}},
        {"twenty-four GPS satellites beside GLONASS",
         gpsAndGlonass,
         26,
         unite({numbered("GPS", 1, 24), named("GLONASS", {65, 66})}),
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        dispatchAll(row.lines);
        EXPECT_EQ(fixState.satellitesInView, row.satellitesInView);
        EXPECT_EQ(tableSatellites(false), row.inTable);
        EXPECT_EQ(tableSatellites(true), row.used);
    }
}

// No GSA or GSV is sent, so the 12 satellites used come from the GGA field. The time is compared
// as the digits hhmmss read as one number, 123519, not as seconds of the day, which would be
// 45319.
TEST_F(SatelliteSystems, AMarineUnitSaysInForItsFix) {
    dispatchAll({talkerRmc("IN"), talkerGga("IN")});
    EXPECT_EQ(fixState.utcTime, 123519.0);
    EXPECT_EQ(fixState.satellitesUsed, 12);
    EXPECT_EQ(fixState.altitude, 545.4);
}

}  // namespace
