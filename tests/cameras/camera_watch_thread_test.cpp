// The camera watch on its own thread: the painter's copies of its results never see a
// half-stored table, and the link starts the watch only with a loaded camera database.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "cameras/camera_index.h"
#include "cameras/camera_records.h"
#include "cameras/camera_watch.h"
#include "nav/fix_state.h"
#include "platform/device_hooks.h"
#include "platform/message_box.h"
#include "platform/pause.h"
#include "platform/registry.h"
#include "platform/serial_ports.h"
#include "settings/settings.h"
#include "shell/link.h"
#include "support/globals.h"
#include "support/patience.h"
#include "support/port_map_entry.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

constexpr double kMetresPerDegreeOfLatitude = 6371000.0 * 3.14159265358979 / 180.0;

// Ten cameras along a road north, 50 m apart, all with the limit 30.
void useRoadOfCameras() {
    cameraTable.clear();
    for (int i = 0; i < 10; ++i) {
        PoiEntry entry;
        entry.type = Gatso;
        entry.id = 100 + i;
        entry.speed = 30;
        entry.latitude = 51.5 + i * 50.0 / kMetresPerDegreeOfLatitude;
        entry.longitude = -0.1;
        cameraTable.push_back(entry);
    }
    cameraCount = static_cast<int32_t>(cameraTable.size());
    buildCameraIndex();
}

void placeVehicle(double latitude) {
    std::lock_guard lock(fixStateMutex);
    fixState.fixValid = true;
    fixState.speed = 50.0;
    fixState.course = 0.0;
    fixState.latitude.decimalDegrees = latitude;
    fixState.longitude.decimalDegrees = -0.1;
}

class CameraWatchThread : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        setTimeScale(0.001);  // the watch's one-second pause
        setRegistryPath(folder_.file("registry.reg"));
        settings.Units = 1;
        settings.DetectAngle = 60;
        useRoadOfCameras();
    }
    void TearDown() override {
        closeLink();
        resetDeviceHooks();
        setDeviceRoot("");
        setRegistryPath("");
        setTimeScale(1.0);
        resetGlobals();
    }

    TempFolder folder_;
};

TEST_F(CameraWatchThread, CopiesOfTheResultsAreAlwaysOneWholeCycle) {
    placeVehicle(51.5 - 300.0 / kMetresPerDegreeOfLatitude);
    cameraWatchRunning.start();
    std::thread watch(cameraWatch);
    // The vehicle moves while the watch runs and the painter copies.
    std::atomic<bool> driving{true};
    std::thread driver([&driving] {
        double metres = -300.0;
        while (driving) {
            metres = metres > 400.0 ? -300.0 : metres + 7.0;
            placeVehicle(51.5 + metres / kMetresPerDegreeOfLatitude);
            std::this_thread::sleep_for(1ms);
        }
    });
    int cyclesWithACameraAhead = 0;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (cyclesWithACameraAhead < 200 && std::chrono::steady_clock::now() < end) {
        const NearbyCameras copy = copyNearbyCameras();
        ASSERT_GE(copy.nearbyCount, 0);
        ASSERT_LE(copy.nearbyCount, 10);
        if (const NearbyCamera* ahead = cameraAhead(copy)) {
            ++cyclesWithACameraAhead;
            // Within one cycle the camera ahead is the nearest ahead of its own table.
            for (int i = 0; i < copy.nearbyCount; ++i) {
                if (copy.cameras[i].bearing < 1.0 || copy.cameras[i].bearing > 359.0) {
                    ASSERT_GE(copy.cameras[i].distance, ahead->distance);
                }
            }
            ASSERT_GE(ahead->id, 100);
        }
    }
    driving = false;
    driver.join();
    cameraWatchRunning.stop();
    watch.join();
    EXPECT_EQ(cyclesWithACameraAhead, 200) << "the watch found the cameras ahead";
}

TEST_F(CameraWatchThread, TheLinkStartsTheWatchOnlyWithALoadedDatabase) {
    installDeviceHooks(
        {.messageBox = [](std::string_view, MessageIcon, MessageButtons) { return true; }});
    std::filesystem::create_directories(folder_.path() / "machine");
    setDeviceRoot((folder_.path() / "machine").string());
    int receiver = -1;
    int programSide = -1;
    ASSERT_EQ(openpty(&receiver, &programSide, nullptr, nullptr, nullptr), 0);
    mapPort(3, ttyname(programSide));
    settings.portName = "COM3:";
    struct Row {
        const char* legend;
        bool loaded;
    };
    const Row rows[] = {{"without a database", false}, {"with a database", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        cameraDatabaseLoaded = row.loaded;
        ASSERT_TRUE(openLink());
        EXPECT_EQ(cameraWatchRunning.running(), row.loaded);
        ASSERT_TRUE(closeLink());
        EXPECT_FALSE(cameraWatchRunning.running());
    }
    close(programSide);
    close(receiver);
}

}  // namespace
