/*
 * Checks the order in which paintScreen composes a picture: the background, then the frame, then
 * the selected screen, and nothing at all while the layout is still empty. The expected frame is
 * not written out; drawFrame is run on a second surface and the two lists of calls are compared as
 * text. Settings and fix state are globals, so the fixture resets them around each test.
 */
#include "display/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/globals.h"
#include "support/recording_surface.h"

namespace {

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

TEST_F(RendererTest, NothingBeforeTheLayoutIsComputed) {
    // Set away from zero and false, so that a paint which touched them would show.
    fixState.rmcFreshness = 3;
    fixState.rmcSeen = true;
    RecordingSurface surface(240, 294);
    paintScreen(surface, RenderState{});
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_EQ(fixState.rmcFreshness, 3) << "the counters wait for a real paint";
    EXPECT_TRUE(fixState.rmcSeen);
}

TEST_F(RendererTest, BackgroundFrameThenTheSelectedScreen) {
    struct Row {
        const char* legend;
        int displayWidth, displayHeight;  // pixels
        int32_t nightMode;
        int32_t selectedDisplay;
        int background;
        const char* screenStart;  // the start of the screen's text in the content panel
    };
    const Row rows[] = {
        {"portrait day, coordinates", 240, 320, 0, 0, 138, "0° 00' 00\" 0° 00' 00\"\n"},
        {"landscape night, status", 320, 240, 1, 5, 137, "No GPS fix (NA)\n"},
        {"square day, status", 240, 240, 0, 5, 187, "No GPS fix (NA)\n"},
        {"square night, coordinates", 240, 240, 1, 0, 186, "0° 00' 00\" 0° 00' 00\"\n"},
        {"a negative screen id shows the frame alone", 240, 320, 0, -1, 138, nullptr},
        {"an unknown screen id shows the frame alone", 240, 320, 0, 9, 138, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.NightMode = row.nightMode;
        settings.SelectedDisplay = row.selectedDisplay;
        RenderState state;
        state.layout = computeLayout(row.displayWidth, row.displayHeight);
        state.colours = applyColourScheme(settings.NightMode, state.layout.orientation);
        state.menuBarVisible = true;

        RecordingSurface painted(row.displayWidth, row.displayHeight - 26);
        paintScreen(painted, state);
        // Drawn after the paint from the same state, so the comparison also needs the paint to
        // leave alone whatever the frame shows.
        RecordingSurface frame(row.displayWidth, row.displayHeight - 26);
        drawFrame(frame, state, fixState);

        ASSERT_FALSE(painted.calls.empty());
        EXPECT_EQ(describeCall(painted.calls[0]),
                  "picture " + std::to_string(row.background) + " at 0,0");
        const std::vector<std::string> all = describeCalls(painted.calls);
        const std::vector<std::string> frameCalls = describeCalls(frame.calls);
        // Has to stop the test here, because the ranges below would otherwise run past the end of
        // the list.
        ASSERT_GE(all.size(), frameCalls.size() + 1);
        EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.begin() + 1 + frameCalls.size()),
                  frameCalls);
        // Call 0 is the picture and the next frameCalls.size() calls are the frame; with a frame
        // of 40 calls the screen starts at index 41.
        const std::vector<DrawCall> screen(painted.calls.begin() + 1 + frameCalls.size(),
                                           painted.calls.end());
        if (row.screenStart == nullptr) {
            EXPECT_TRUE(screen.empty());
            continue;
        }
        ASSERT_FALSE(screen.empty());
        EXPECT_TRUE(screen[0].text.starts_with(row.screenStart)) << screen[0].text;
        EXPECT_EQ(screen[0].rect, textScreenRect);
        EXPECT_EQ(screen[0].colour, state.colours.textColour);
    }
}

}  // namespace
