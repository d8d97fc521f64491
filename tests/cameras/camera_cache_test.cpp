#include "cameras/camera_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>

#include "platform/registry.h"
#include "support/globals.h"
#include "support/temp_folder.h"

namespace {

class CameraCache : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry.reg"));
        cameras_ = folder_.file("cameras.csv");
        std::ofstream(cameras_) << "header\r\n-0.1,51.5,\"GATSO:1@30\"\r\n";
    }
    void TearDown() override { setRegistryPath(""); }

    void touch(time_t seconds) const {
        const utimbuf times{seconds, seconds};
        ASSERT_EQ(utime(cameras_.c_str(), &times), 0);
    }

    TempFolder folder_;
    std::string cameras_;
};

TEST_F(CameraCache, TheCountHoldsWhileTheFileIsUnchanged) {
    EXPECT_FALSE(loadCameraCache(cameras_)) << "nothing remembered yet";
    touch(1700000000);
    storeCameraCache(cameras_, 1234);
    EXPECT_EQ(loadCameraCache(cameras_), 1234);
    touch(1700000001);
    EXPECT_FALSE(loadCameraCache(cameras_)) << "a new last-write time forces a count";
    EXPECT_FALSE(loadCameraCache(folder_.file("gone.csv")));
}

TEST_F(CameraCache, TheTimeIsStoredInTheHandheldsTicks) {
    touch(0);  // 1970-01-01: 116444736000000000 ticks since 1601
    storeCameraCache(cameras_, 7);
    RegistryKey key = nullptr;
    ASSERT_TRUE(registryOpenKey("Software\\Brenholt\\Ondivar", key));
    struct Row {
        const char* name;
        uint32_t value;
    };
    const Row rows[] = {
        {"CameraTime1", 0x019DB1DE}, {"CameraTime2", 0xD53E8000}, {"CameraCount", 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        uint8_t data[4] = {};
        RegistryType type = RegistryType::None;
        uint32_t length = 0;
        ASSERT_TRUE(registryQueryValue(key, row.name, type, data, sizeof data, length));
        EXPECT_EQ(type, RegistryType::Dword);
        EXPECT_EQ(length, 4U);
        EXPECT_EQ(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24,
                  row.value);
    }
    registryCloseKey(key);
}

}  // namespace
