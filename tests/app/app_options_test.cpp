// The window program's command line as it lands in its options: values in their types,
// the last of a repeated option, and the defaults of what is not given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"

namespace {

// Each row is parsed into fresh options and all the fields are compared, so an option that also
// disturbs a field of another one is caught, not just a value that fails to arrive.
TEST(AppOptions, ValuesLandInTheirOptions) {
    struct Row {
        const char* legend;
        std::vector<std::string> arguments;
        AppOptions expected;
    };
    // Sets only what the second row's arguments give; demo, help and version keep their defaults
    // and are expected to stay so.
    AppOptions everything;
    everything.replayFile = "drive.nmea";
    everything.mute = true;
    everything.offscreen = true;
    everything.framesFolder = "frames";
    everything.shape = DisplayShape::Landscape;
    everything.zoom = 8;
    everything.configFile = "x.reg";
    everything.timeScale = 0.25;
    everything.runSeconds = 12;
    AppOptions square;
    square.shape = DisplayShape::Square;
    square.zoom = 3;
    AppOptions demo;
    demo.demo = true;
    demo.help = true;
    demo.version = true;
    // "08" must come out as decimal 8, though a leading zero could be taken for octal, where 8 is
    // no digit. In the third row square replaces portrait and 3 replaces 2, with both ways of
    // writing a value mixed. A flag given twice, as --demo is, simply stays on.
    const Row rows[] = {
        {"nothing given", {}, AppOptions{}},
        {"every value",
         {"--replay", "drive.nmea", "--mute", "--offscreen", "--frames", "frames", "--display",
          "landscape", "--zoom", "08", "--config", "x.reg", "--time-scale", "0.25", "--seconds",
          "12"},
         everything},
        {"the last of a repeated option, values after =",
         {"--display=portrait", "--zoom", "2", "--display=square", "--zoom=3"},
         square},
        {"flags, -h for --help", {"--demo", "-h", "--version", "--demo"}, demo},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        AppOptions options;
        std::string error;
        // Stops at the first row that is refused, with the parser's own message, since the fields
        // would mean nothing after that.
        ASSERT_TRUE(parseAppOptions(row.arguments, options, error)) << error;
        EXPECT_EQ(options.help, row.expected.help);
        EXPECT_EQ(options.version, row.expected.version);
        EXPECT_EQ(options.demo, row.expected.demo);
        EXPECT_EQ(options.replayFile, row.expected.replayFile);
        EXPECT_EQ(options.mute, row.expected.mute);
        EXPECT_EQ(options.offscreen, row.expected.offscreen);
        EXPECT_EQ(options.framesFolder, row.expected.framesFolder);
        EXPECT_EQ(options.shape, row.expected.shape);
        EXPECT_EQ(options.zoom, row.expected.zoom);
        EXPECT_EQ(options.configFile, row.expected.configFile);
        // 0.25 has an exact binary form, so comparing for equality is sound here.
        EXPECT_EQ(options.timeScale, row.expected.timeScale);
        EXPECT_EQ(options.runSeconds, row.expected.runSeconds);
    }
}

}  // namespace
