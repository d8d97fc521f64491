// The reader thread on a real serial line: a pseudo-terminal pair, the program on one
// side and a writer thread playing the receiver on the other.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "gps/reader.h"
#include "nav/fix_state.h"
#include "platform/pause.h"
#include "platform/posix_serial_port.h"
#include "support/eventually.h"
#include "support/globals.h"
#include "support/nmea_text.h"
#include "support/patience.h"

namespace {

using namespace std::chrono_literals;

class ReaderThread : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        setTimeScale(0.01);  // the reader's 500 ms pauses; read time-outs stay real
        ASSERT_EQ(openpty(&receiver_, &programSide_, nullptr, nullptr, nullptr), 0);
        std::string error;
        port_ = openSerialDevice(ttyname(programSide_), 4800, false, error);
        ASSERT_TRUE(port_) << error;
        gpsPort = port_.get();
        fixState.connected = true;
        nmeaReaderRunning.start();
        reader_ = std::thread(nmeaReader);
    }

    void TearDown() override {
        nmeaReaderRunning.stop();
        if (reader_.joinable()) {
            reader_.join();
        }
        gpsPort = nullptr;
        port_.reset();
        close(programSide_);
        if (receiver_ >= 0) {
            close(receiver_);
        }
        setTimeScale(1.0);
    }

    void send(const std::string& text) {
        ASSERT_EQ(write(receiver_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    template <typename Condition>
    bool eventually(Condition condition) {
        return eventuallyUnderFixLock(condition);
    }

    // Stops the reader and waits for its end. One that goes on fails the test here, and
    // then keeps it from ending, which the test's time limit reports.
    void expectReaderEndsOnStop() {
        nmeaReaderRunning.stop();
        std::future<void> ended = std::async(std::launch::async, [this] { reader_.join(); });
        ASSERT_EQ(ended.wait_for(kPatience), std::future_status::ready) << "the reader went on";
    }

    int receiver_ = -1;
    int programSide_ = -1;
    std::unique_ptr<PosixSerialPort> port_;
    std::thread reader_;
};

TEST_F(ReaderThread, SentencesArriveAndFillTheFix) {
    std::thread receiver([this] {
        send(sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
        send(sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
        send(sentence("GPGSV,1,1,02,04,40,083,46,05,17,308,41"));
        send(sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    });
    receiver.join();
    EXPECT_TRUE(eventually([] { return fixState.fixValid.load(); }));
    EXPECT_TRUE(eventually([] {
        return fixState.fixModeText == "3D" && fixState.satellites[0].used &&
               fixState.utcTime == 123519.0;
    }));
}

TEST_F(ReaderThread, APauseLongerThanTheReadTimeOutSplitsASentence) {
    send("$GPRMC,101010,A,");
    // The rest waits until the reader has handled the first part as a line of its own,
    // which only the read's time-out can have ended: the pause outlasts it by design.
    ASSERT_TRUE(eventually([] { return fixState.utcTime == 101010.0; }));
    send("4807.038,N,01131.000,E,022.4,084.4,230394\r\n");
    send(sentence("GPGGA,101011,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    ASSERT_TRUE(eventually([] { return fixState.satellitesUsed == 8; }));
    std::lock_guard lock(fixStateMutex);
    EXPECT_EQ(fixState.utcTime, 101010.0) << "the part before the pause was handled";
    EXPECT_EQ(fixState.utcDate, 0) << "the part after it was not";
    EXPECT_EQ(fixState.latitude.degrees, 0);
}

TEST_F(ReaderThread, ACarriageReturnAndLineFeedMakeAnExtraLineThatCountsAsNoData) {
    send("$GXGGA,1,2\r\n");  // an unknown talker: recognised by nothing, fresh is nothing
    EXPECT_TRUE(eventually([] { return fixState.noDataCount == 2; }))
        << "the $ line resets the count, then it and the empty line after it count";
}

TEST_F(ReaderThread, SilenceLosesAValidFixOnceTheNoDataCountHasReachedSix) {
    send(sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    send(sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
    send(sentence("GPGSV,1,1,02,04,40,083,46,05,17,308,41"));
    send(sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    ASSERT_TRUE(eventually([] { return fixState.fixValid.load(); }));
    soundSlots[LostFixSound].pendingCount = 0;
    // Silence now. The one-second timer raises the count while nothing arrives; here
    // the test plays the timer.
    EXPECT_TRUE(eventually([] { return fixState.rmcFreshness < 11; }));
    EXPECT_TRUE(fixState.fixValid) << "below six the reader keeps the fix";
    fixState.noDataCount = 6;
    // The fix goes first and the sound is asked for after it: both are waited for.
    EXPECT_TRUE(eventually(
        [] { return !fixState.fixValid && soundSlots[LostFixSound].pendingCount.load() == 1; }));
    soundSlots[LostFixSound].pendingCount = 0;
    // Two more empty reads: the first of them has ended once the second has begun.
    const int32_t freshness = fixState.rmcFreshness;
    EXPECT_TRUE(eventually([&] { return fixState.rmcFreshness < freshness - 1; }));
    EXPECT_EQ(soundSlots[LostFixSound].pendingCount.load(), 0) << "asked for once only";
}

// Once its flag is cleared the reader ends after what it is doing: a pause that would
// last for days ends at once, a read with its time-out.
TEST_F(ReaderThread, AStopEndsAPauseThatWouldLastForDays) {
    ASSERT_TRUE(eventually([] { return fixState.rmcFreshness < 0; }));
    setTimeScale(kPausesWithoutEnd);
    // An empty read after the change: the pause after it has begun, or is about to.
    const int32_t freshness = fixState.rmcFreshness;
    ASSERT_TRUE(eventually([&] { return fixState.rmcFreshness < freshness; }));
    expectReaderEndsOnStop();
}

TEST_F(ReaderThread, AStopDuringAReadEndsTheReaderWhenTheReadTimesOut) {
    // A fresh sentence is followed by the next read, without a pause.
    send(sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    ASSERT_TRUE(eventually([] { return fixState.utcTime == 123519.0; }));
    expectReaderEndsOnStop();
}

}  // namespace
