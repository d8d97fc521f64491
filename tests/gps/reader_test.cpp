#include "gps/reader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "nav/fix_state.h"
#include "platform/pause.h"
#include "support/globals.h"
#include "support/nmea_text.h"
#include "support/scripted_port.h"

namespace {

class Reader : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        setTimeScale(0.0);
        fixState.connected = true;
    }
    void TearDown() override { setTimeScale(1.0); }
};

const std::string kGga = sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string kGsa = sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
const std::string kGsv = sentence("GPGSV,1,1,02,01,40,083,46,02,17,308,41");
const std::string kRmc =
    sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");

TEST_F(Reader, RecognisesTheFourSentenceTypesByTheirFirstSixCharacters) {
    struct Row {
        const char* legend;
        std::string line;
        SentenceKind kind;
    };
    const Row rows[] = {
        {"RMC", kRmc, SentenceKind::Rmc},
        {"GGA", kGga, SentenceKind::Gga},
        {"GSA", kGsa, SentenceKind::Gsa},
        {"GSV", kGsv, SentenceKind::Gsv},
        {"only the first six characters count", sentence("GPRMCX,1"), SentenceKind::Rmc},
        {"the talker of several systems", sentence("GNRMC,123519,A"), SentenceKind::Rmc},
        {"a GLONASS talker", sentence("GLGSV,1,1,01,65,40,083,46"), SentenceKind::Gsv},
        {"a Galileo talker", sentence("GAGSA,A,3,01,,,,,,,,,,,,2.5,1.3,2.1,3"), SentenceKind::Gsa},
        {"an older BeiDou talker", sentence("BDGSV,1,1,01,201,40,083,46"), SentenceKind::Gsv},
        {"a QZSS talker", sentence("GQGGA,123519,4807.038,N"), SentenceKind::Gga},
        {"a NavIC talker", sentence("GIRMC,123519,A"), SentenceKind::Rmc},
        {"an unknown talker", sentence("GXRMC,123519,A"), SentenceKind::None},
        {"a talker cut short", "$G", SentenceKind::None},
        {"a proprietary sentence", sentence("PUBX,00,123519"), SentenceKind::None},
        {"lower case", sentence("gprmc,123519,A"), SentenceKind::None},
        {"another sentence type", sentence("GPVTG,054.7,T,,M"), SentenceKind::None},
        {"garbage before the dollar", "xx" + kRmc, SentenceKind::None},
        {"a wrong checksum", "$GPRMC,123519,A*00\r\n", SentenceKind::None},
        {"no checksum", "$GPRMC,123519,A\r\n", SentenceKind::Rmc},
        {"too short for a prefix", "$GPR", SentenceKind::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        EXPECT_EQ(dispatchLine(row.line, fixState), row.kind);
        const bool recognised = row.kind != SentenceKind::None;
        const bool rmc = row.kind == SentenceKind::Rmc;
        EXPECT_EQ(fixState.rmcSeen.load(), rmc);
        EXPECT_EQ(fixState.rmcFreshness.load(), rmc ? 11 : 0);
        EXPECT_EQ(fixState.rmcSeen || fixState.ggaSeen || fixState.gsaSeen || fixState.gsvSeen,
                  recognised);
    }
}

TEST_F(Reader, ALineThatBeginsWithDollarClearsTheNoDataCountEvenWhenItIsDamaged) {
    fixState.noDataCount = 5;
    EXPECT_EQ(dispatchLine("$GPRMC,123519,A*00\r\n", fixState), SentenceKind::None);
    EXPECT_EQ(fixState.noDataCount.load(), 0);
    EXPECT_EQ(fixState.utcTime, 0.0) << "a damaged sentence must not reach its handler";
}

TEST_F(Reader, EachFixTakesOnlyTheLinesItIsHanded) {
    FixState first;
    FixState second;
    for (FixState* fix : {&first, &second, &fixState}) {
        fix->noDataCount = 3;
    }
    EXPECT_EQ(dispatchLine(kGga, first), SentenceKind::Gga);
    EXPECT_EQ(dispatchLine(kGsa, second), SentenceKind::Gsa);

    EXPECT_TRUE(first.ggaSeen);
    EXPECT_FALSE(first.gsaSeen);
    EXPECT_EQ(first.altitude, 545.4);
    EXPECT_EQ(first.pdop, kDilutionLimit);
    EXPECT_EQ(first.noDataCount.load(), 0);

    EXPECT_TRUE(second.gsaSeen);
    EXPECT_FALSE(second.ggaSeen);
    EXPECT_EQ(second.pdop, 2.5);
    EXPECT_EQ(second.altitude, 0.0);
    EXPECT_EQ(second.noDataCount.load(), 0);

    EXPECT_FALSE(fixState.ggaSeen || fixState.gsaSeen);
    EXPECT_EQ(fixState.altitude, 0.0);
    EXPECT_EQ(fixState.pdop, kDilutionLimit);
    EXPECT_EQ(fixState.noDataCount.load(), 3);
}

TEST_F(Reader, APauseInsideASentenceEndsTheLineThere) {
    ScriptedPort port;
    port.bytes("$GPRMC,123519,A,").silence().bytes("4807.038,N,01131.000,E,022.4,084.4,230394\r\n");
    EXPECT_EQ(nmeaReaderPass(port), SentenceKind::Rmc);
    EXPECT_EQ(fixState.utcTime, 123519.0);
    EXPECT_EQ(fixState.statusText, "A");
    EXPECT_EQ(fixState.utcDate, 0) << "the fields after the pause are missing";
    EXPECT_EQ(nmeaReaderPass(port), SentenceKind::None) << "the rest does not begin with $";
    EXPECT_EQ(fixState.utcDate, 0);
}

TEST_F(Reader, ALineFeedAfterACarriageReturnIsAnExtraEmptyLine) {
    ScriptedPort port;
    port.bytes("noise\r\n");
    EXPECT_EQ(nmeaReaderPass(port), SentenceKind::None);
    EXPECT_EQ(fixState.noDataCount.load(), 1);
    EXPECT_FALSE(port.finished());
    EXPECT_EQ(nmeaReaderPass(port), SentenceKind::None);
    EXPECT_EQ(fixState.noDataCount.load(), 2) << "the empty line counts while nothing is fresh";
    EXPECT_TRUE(port.finished());
}

TEST_F(Reader, LinesCountAsNoDataOnlyWhileNoSentenceTypeIsFresh) {
    ScriptedPort port;
    port.bytes("abc\nabc\nabc\n").bytes(sentence("GXRMC,1")).bytes(kGga).bytes("abc\n");
    for (int pass = 0; pass < 3; ++pass) {
        nmeaReaderPass(port);
    }
    EXPECT_EQ(fixState.noDataCount.load(), 3);
    nmeaReaderPass(port);  // $GXRMC: clears the count, then counts itself
    EXPECT_EQ(fixState.noDataCount.load(), 1);
    nmeaReaderPass(port);  // the line feed after the carriage return
    EXPECT_EQ(fixState.noDataCount.load(), 2);
    nmeaReaderPass(port);  // $GPGGA: fresh from now on
    nmeaReaderPass(port);
    nmeaReaderPass(port);  // abc while GGA is fresh
    EXPECT_EQ(fixState.noDataCount.load(), 0);
}

TEST_F(Reader, EmptyReadsClearTheSeenFlagsAndLowerTheCountersWithoutBound) {
    ScriptedPort port;
    port.bytes(kGga).silence(12);
    nmeaReaderPass(port);
    ASSERT_TRUE(fixState.ggaSeen);
    nmeaReaderPass(port);  // the line feed
    for (int read = 1; read <= 12; ++read) {
        nmeaReaderPass(port);
        EXPECT_FALSE(fixState.ggaSeen);
        EXPECT_EQ(fixState.ggaFreshness.load(), 11 - read);
        EXPECT_EQ(fixState.rmcFreshness.load(), -read);
    }
    EXPECT_LT(fixState.ggaFreshness.load(), 0) << "the twelfth empty read goes below zero";
}

TEST_F(Reader, SilenceLosesTheFixOnceTheNoDataCountHasReachedSix) {
    struct Row {
        const char* legend;
        int32_t noDataCount;
        bool fixValidBefore;
        bool fixValidAfter;
        int32_t lostFixPlays;
    };
    const Row rows[] = {
        {"count 5: the fix stays", 5, true, true, 0},
        {"count 6: fix lost, one lost-fix request", 6, true, false, 1},
        {"count 30: the same", 30, true, false, 1},
        {"already lost: no request", 6, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        fixState.connected = true;
        settings.LostFixSoundReplay = 3;  // silence asks for one play, whatever the setting
        fixState.noDataCount = row.noDataCount;
        fixState.fixValid = row.fixValidBefore;
        ScriptedPort port;
        port.silence();
        nmeaReaderPass(port);
        EXPECT_EQ(fixState.fixValid.load(), row.fixValidAfter);
        EXPECT_EQ(soundSlots[LostFixSound].pendingCount.load(), row.lostFixPlays);
    }
}

TEST_F(Reader, ALineThatDoesNotFitIsDroppedWholeWithItsRest) {
    const std::string fits(kLineContentCapacity, 'x');
    const std::string tooLong(kLineContentCapacity + 1, 'x');
    struct Row {
        const char* legend;
        std::string bytes;
        std::string afterPause;          // bytes that come after one read that times out
        std::vector<std::string> lines;  // exact, each with the CR LF the reader appends
        std::vector<bool> tooLong;
    };
    const Row rows[] = {
        {"97 bytes fit, with their line end",
         fits + "\n" + kGga,
         "",
         {fits + "\r\n", kGga.substr(0, kGga.size() - 2) + "\r\n", "\r\n"},
         {false, false, false}},
        {"98 bytes are dropped up to the line end",
         tooLong + "yyy\n" + kGga,
         "",
         {"\r\n", kGga.substr(0, kGga.size() - 2) + "\r\n", "\r\n"},
         {true, false, false}},
        {"a long sentence loses its checksum, so all of it goes",
         "$GPGGA,1,2,3,4,5,6,7,8,9999.0," + std::string(100, '0') + "*00\r" + kRmc,
         "",
         {"\r\n", kRmc.substr(0, kRmc.size() - 2) + "\r\n", "\r\n"},
         {true, false, false}},
        {"a pause ends what is dropped",
         tooLong + "yy",
         kGga,
         {"\r\n", kGga.substr(0, kGga.size() - 2) + "\r\n", "\r\n"},
         {true, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        ScriptedPort port;
        port.bytes(row.bytes).silence().bytes(row.afterPause);
        NmeaLine line;
        std::vector<std::string> lines;
        std::vector<bool> dropped;
        while (!port.finished()) {
            if (readNmeaLine(port, line)) {
                lines.emplace_back(line.text());
                dropped.push_back(line.tooLong);
            }
        }
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(dropped, row.tooLong);
    }
}

TEST_F(Reader, ADroppedLineChangesNothing) {
    dispatchLine(kGga, fixState);
    ScriptedPort port;
    port.bytes("$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,9999.0,M,46.9,M,," +
               std::string(60, '0') + "*00\r\n");
    NmeaLine line;
    ASSERT_TRUE(readNmeaLine(port, line));
    EXPECT_EQ(dispatchLine(line.text(), fixState), SentenceKind::None);
    EXPECT_EQ(fixState.altitude, 545.4);
    EXPECT_EQ(fixState.elevationText, "545");
}

TEST_F(Reader, APassDoesNothingWhileNotConnected) {
    fixState.connected = false;
    ScriptedPort port;
    port.bytes(kGga);
    EXPECT_EQ(nmeaReaderPass(port), SentenceKind::None);
    EXPECT_FALSE(port.finished());
    EXPECT_EQ(fixState.ggaFreshness.load(), 0);
}

}  // namespace
