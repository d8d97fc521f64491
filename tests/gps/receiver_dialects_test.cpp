// Streams as real receivers write them, each with one habit that is not plain NMEA, read
// through the reader's passes; what comes out is what a person reading the sentences
// would state about the fix.
#include <gtest/gtest.h>

#include <string>

#include "gps/reader.h"
#include "nav/fix_state.h"
#include "platform/pause.h"
#include "support/globals.h"
#include "support/nmea_text.h"
#include "support/scripted_port.h"

namespace {

// 47°23.00484'N 0°45.88150'E at 27 knots (50.004 km/h), eight satellites used of two in
// view.
const std::string kGga =
    sentence("GNGGA,135806.000,4723.00484,N,00045.88150,E,1,08,0.9,52.1,M,49.5,M,,");
const std::string kGsa = sentence("GNGSA,A,3,04,05,09,12,17,24,25,28,,,,,1.6,0.9,1.3");
const std::string kGsv = sentence("GPGSV,1,1,02,04,40,083,46,05,17,308,41");
const std::string kRmc =
    sentence("GNRMC,135806.000,A,4723.00484,N,00045.88150,E,27.0,120.9,210325,,,A,C");
// A u-blox message as such receivers weave it in, zero bytes and all.
const std::string kBinary("\xb5\x62\x01\x07\x5c\x00\x24\x10\x00\xff", 10);

struct Outcome {
    bool fixValid = false;
    double speedKnots = 0.0;
    double speed = 0.0;
    std::string latitude;
    std::string longitude;
    std::string satellitesUsedText;
    std::string satellitesInViewText;
};

Outcome readStream(const std::string& stream) {
    resetGlobals();
    setTimeScale(0.0);
    fixState.connected = true;
    ScriptedPort port;
    port.bytes(stream);
    while (!port.finished()) {
        nmeaReaderPass(port);
    }
    setTimeScale(1.0);
    std::lock_guard lock(fixStateMutex);
    return {fixState.fixValid,
            fixState.speedKnots,
            fixState.speed,
            fixState.latitude.decimalText,
            fixState.longitude.decimalText,
            fixState.satellitesUsedText,
            fixState.satellitesInViewText};
}

TEST(ReceiverDialects, EachStreamGivesTheFixItsSentencesState) {
    struct Row {
        const char* legend;
        std::string stream;
        bool fixValid;
        const char* satellitesInViewText;
    };
    const std::string quality = kGga + kGsa + kGsv;
    const Row rows[] = {
        {"a plain stream", quality + kRmc, true, "02"},
        {"binary noise before the RMC", quality + kBinary + kRmc, true, "02"},
        {"binary noise before every sentence",
         kBinary + kGga + kBinary + kGsa + kBinary + kGsv + kBinary + kRmc, true, "02"},
        {"a doubled dollar", quality + "$" + kRmc, true, "02"},
        {"a space first", quality + " " + kRmc, true, "02"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const Outcome outcome = readStream(row.stream);
        EXPECT_EQ(outcome.fixValid, row.fixValid);
        EXPECT_EQ(outcome.speedKnots, 27.0);
        EXPECT_NEAR(outcome.speed, row.fixValid ? 27.0 * 1.852 : 0.0, 1e-9);
        EXPECT_EQ(outcome.latitude, "47.38341");
        EXPECT_EQ(outcome.longitude, "0.76469");
        EXPECT_EQ(outcome.satellitesUsedText, "08");
        EXPECT_EQ(outcome.satellitesInViewText, row.satellitesInViewText);
    }
}

TEST(ReceiverDialects, TheDoubledDollarOfARealReceiverIsRead) {
    const Outcome outcome =
        readStream(kGga + kGsa + kGsv +
                   "$$GNRMC,135806.000,A,4723.00484,N,00045.88150,E,0.5,120.9,210325,,,A,C*11\r\n");
    EXPECT_TRUE(outcome.fixValid);
    EXPECT_EQ(outcome.speedKnots, 0.5);
    EXPECT_EQ(outcome.latitude, "47.38341");
    EXPECT_EQ(outcome.longitude, "0.76469");
}

}  // namespace
