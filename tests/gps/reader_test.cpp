/*
 * Checks the path from raw port bytes to a changed fix state, with a ScriptedPort playing back
 * bytes and silences in a set order. readNmeaLine() builds one line and notes the noise before its
 * last dollar and whether it was too long; dispatchLine() recognises the sentence and passes it to
 * its handler; nmeaReaderPass() joins the two and also does the counting for lines without data
 * and for empty reads. The passes work on the global fixState and do nothing unless it is
 * connected, so the fixture connects it first. Tests that reset the globals and then run passes
 * must connect it again.
 */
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
        // Scales the reader's pauses to nothing, so silences cost no time. The scale outlives a
        // test, which is why TearDown() puts it back.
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
    // The prefix is taken from the last dollar of the line and includes it, so "$GPRMCX" still
    // counts as RMC. A dollar after the sentence therefore hides it: the line is then judged from
    // that lone "$". A checksum that does not match refuses the sentence, a missing one does not.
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
        {"binary bytes before the dollar", "\xb5\x62\x01" + kRmc, SentenceKind::Rmc},
        {"a doubled dollar", "$" + kRmc, SentenceKind::Rmc},
        {"a space first", " " + kRmc, SentenceKind::Rmc},
        {"the last dollar wins", "$GPGGA,1$x" + kRmc, SentenceKind::Rmc},
        {"a dollar after the sentence", kRmc.substr(0, 20) + "$", SentenceKind::None},
        {"a wrong checksum", "$GPRMC,123519,A*00\r\n", SentenceKind::None},
        {"no checksum", "$GPRMC,123519,A\r\n", SentenceKind::Rmc},
        {"too short for a prefix", "$GPR", SentenceKind::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Flags and counters stay set after a dispatch, so each row needs a fresh state.
        resetGlobals();
        EXPECT_EQ(dispatchLine(row.line, fixState), row.kind);
        const bool recognised = row.kind != SentenceKind::None;
        const bool rmc = row.kind == SentenceKind::Rmc;
        EXPECT_EQ(fixState.rmcSeen.load(), rmc);
        // A recognised sentence sets the freshness of its own type to 11; each later empty read
        // takes one away.
        EXPECT_EQ(fixState.rmcFreshness.load(), rmc ? 11 : 0);
        EXPECT_EQ(fixState.rmcSeen || fixState.ggaSeen || fixState.gsaSeen || fixState.gsvSeen,
                  recognised);
    }
}

TEST_F(Reader, ALineThatBeginsWithDollarClearsTheNoDataCountEvenWhenItIsDamaged) {
    // The count is cleared by the leading dollar alone, whatever the checksum says afterwards.
    fixState.noDataCount = 5;
    EXPECT_EQ(dispatchLine("$GPRMC,123519,A*00\r\n", fixState), SentenceKind::None);
    EXPECT_EQ(fixState.noDataCount.load(), 0);
    EXPECT_EQ(fixState.utcTime, 0.0) << "a damaged sentence must not reach its handler";
}

TEST_F(Reader, EachFixTakesOnlyTheLinesItIsHanded) {
    FixState first;
    FixState second;
    // The global fix is given the same count although no line is handed to it: it must still hold
    // 3 at the end, which shows that dispatchLine() writes only through its argument.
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
    // The silence is one read that times out. It ends the line at "$GPRMC,123519,A,", which
    // carries no checksum and is accepted, so time and status are taken while the date keeps its
    // old value. The rest arrives as a line of its own.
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
    // The carriage return already ends the line, so the line feed behind it makes a second, empty
    // one and takes a pass of its own.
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
    // The "abc" lines end in a line feed only and take one pass each; a line from sentence() takes
    // two, the second for its line feed. That makes eight passes in all.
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
    // An empty line is not an empty read: the freshness is still 11 after this pass, and the first
    // silence brings it to 10.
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
        // The reset comes first and the connection after it, because a pass returns at once while
        // not connected.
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
    // The line end does not count towards the 97 bytes. A line that is too long is still reported,
    // as a bare line end with tooLong set, and what follows it is read normally. In the third row
    // nothing follows the carriage return but the next sentence, so no empty line comes between
    // them; the last empty line is the line feed of that sentence.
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
        // One object serves all reads, so readNmeaLine() must clear the text and the tooLong mark
        // of the line before.
        NmeaLine line;
        std::vector<std::string> lines;
        std::vector<bool> dropped;
        while (!port.finished()) {
            // False means an empty read: nothing had arrived before the time-out, so there is no
            // line to record.
            if (readNmeaLine(port, line)) {
                lines.emplace_back(line.text());
                dropped.push_back(line.tooLong);
            }
        }
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(dropped, row.tooLong);
    }
}

// Noise before a sentence on its line: binary protocols woven into the stream, a doubled
// "$", a space. The sentence runs from the last "$", whatever the noise before it.
TEST_F(Reader, ASentenceBeginsAtTheLastDollarOfItsLine) {
    const std::string gga = kGga.substr(0, kGga.size() - 2) + "\r\n";
    // 7 + 97 + 3 = 107 bytes, ten more than fit.
    const std::string longSentence = "$GPGGA," + std::string(kLineContentCapacity, '0') + "*00";
    std::string binary;  // every byte value but the line ends, "$" among them
    // Each round adds 254 bytes, 10160 in all. The last dollar is at 39 * 254 + 34 = 9940, which
    // is also the number of noise bytes before it, and the 219 bytes after it are too many for the
    // buffer.
    for (int round = 0; round < 40; ++round) {
        for (int value = 0; value < 256; ++value) {
            if (value != '\r' && value != '\n') {
                binary.push_back(static_cast<char>(value));
            }
        }
    }
    struct Row {
        const char* legend;
        std::string bytes;
        std::string line;  // exact, with the CR LF the reader appends
        std::size_t noiseBytes;
        bool tooLong;
        SentenceKind kind;
    };
    // Noise is counted but not stored, so its length does not matter; a new dollar also clears the
    // tooLong mark of what came before. Without any dollar the line is kept as it is and counts no
    // noise. The explicit length of 5 is needed because the bytes include a zero, which would end
    // a C string.
    const Row rows[] = {
        {"a plain sentence", kGga, gga, 0, false, SentenceKind::Gga},
        {"binary bytes before it", std::string("\xb5\x62\x01\x07\x00", 5) + kGga, gga, 5, false,
         SentenceKind::Gga},
        {"a doubled dollar", "$" + kGga, gga, 1, false, SentenceKind::Gga},
        {"a space first", " " + kGga, gga, 1, false, SentenceKind::Gga},
        {"noise longer than the buffer costs the sentence nothing",
         std::string(3 * kLineContentCapacity, 'x') + kGga, gga, 3 * kLineContentCapacity, false,
         SentenceKind::Gga},
        {"a sentence too long for the buffer is still dropped", "xy" + longSentence + "\n", "\r\n",
         2, true, SentenceKind::None},
        {"a dollar after a sentence too long starts afresh", longSentence + kGga, gga,
         longSentence.size(), false, SentenceKind::Gga},
        {"binary noise full of dollars, too long after the last", binary + "\n", "\r\n",
         binary.rfind('$'), true, SentenceKind::None},
        {"binary noise full of dollars, then a sentence", binary + kGga, gga, binary.size(), false,
         SentenceKind::Gga},
        {"a dollar as the last byte", "abc$\n", "$\r\n", 3, false, SentenceKind::None},
        {"no dollar at all", "abc\n", "abc\r\n", 0, false, SentenceKind::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        ScriptedPort port;
        port.bytes(row.bytes);
        NmeaLine line;
        ASSERT_TRUE(readNmeaLine(port, line));
        EXPECT_EQ(line.text(), row.line);
        EXPECT_EQ(line.noiseBytes, row.noiseBytes);
        EXPECT_EQ(line.tooLong, row.tooLong);
        EXPECT_EQ(dispatchLine(line, fixState), row.kind);
        // This call gets the raw bytes and has to find the last dollar itself, where the call
        // above relies on what the reader worked out.
        EXPECT_EQ(dispatchLine(row.bytes, fixState), row.kind) << "the same from the whole line";
    }
}

// A "$" in noise says nothing of the receiver; a sentence recognised behind noise does.
TEST_F(Reader, OnlyASentenceRecognisedBehindNoiseClearsTheNoDataCount) {
    struct Row {
        const char* legend;
        std::string bytes;
        int32_t noDataCount;
    };
    // A dollar clears the count only as the first byte of the line and of the sentence: behind a
    // doubled dollar the sentence starts at the second byte, so an unknown one leaves the 5. The
    // unknown sentence at the line start gives 0 here and 1 after a whole pass, because the pass
    // counts the line after dispatching it.
    const Row rows[] = {
        {"a line that begins with a dollar", "$xx\r\n", 0},
        {"an unknown sentence that begins its line", sentence("GXRMC,1"), 0},
        {"a dollar in noise", "\x01\x02$\x7f\r\n", 5},
        {"an unknown sentence behind noise", "\x01" + sentence("GXRMC,1"), 5},
        {"a damaged sentence behind noise", "\x01$GPRMC,123519,A*00\r\n", 5},
        {"a sentence behind noise", "\x01" + kGga, 0},
        {"an unknown sentence behind a doubled dollar", "$" + sentence("GXRMC,1"), 5},
        {"a sentence behind a doubled dollar", "$" + kGga, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        for (const bool wholeLine : {false, true}) {
            resetGlobals();
            fixState.noDataCount = 5;
            if (wholeLine) {
                dispatchLine(row.bytes, fixState);
            } else {
                ScriptedPort port;
                port.bytes(row.bytes);
                NmeaLine line;
                ASSERT_TRUE(readNmeaLine(port, line));
                dispatchLine(line, fixState);
            }
            EXPECT_EQ(fixState.noDataCount.load(), row.noDataCount) << wholeLine;
        }
    }
}

TEST_F(Reader, ADroppedLineChangesNothing) {
    dispatchLine(kGga, fixState);
    ScriptedPort port;
    // The line has 126 bytes. Cut at 97 it would still hold the altitude 9999.0 but no longer its
    // checksum, and a sentence without a checksum is accepted, so a cut line would change the fix.
    // Dropping it whole prevents that.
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
    // The port is not even read: the bytes stay for a later pass, and the freshness stays at 0
    // instead of falling as after an empty read.
    EXPECT_EQ(nmeaReaderPass(port), SentenceKind::None);
    EXPECT_FALSE(port.finished());
    EXPECT_EQ(fixState.ggaFreshness.load(), 0);
}

}  // namespace
