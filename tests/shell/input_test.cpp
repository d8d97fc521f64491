// Taps, keys and the hardware button on the global records, with a shell that only
// records what it was asked to do. The rectangles come from the frame's layout;
// what is tested here is which region takes a point and what it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/colour_scheme.h"
#include "display/layout.h"
#include "display/screens.h"
#include "settings/settings.h"
#include "shell/input.h"
#include "shell/shell_state.h"
#include "support/globals.h"
#include "support/recording_shell.h"

namespace {

// A recording shell whose bar duties show and hide the bar.
struct InputShell : RecordingShell {
    // The duties really change menuBarVisible here, so the next tap or key sees the bar as it
    // would be after the call. The lambda captures nothing, which lets a test assign a fresh
    // InputShell at any time.
    InputShell() {
        onDuty = [](const std::string& duty) {
            if (duty == "showMenuBar" || duty == "hideMenuBar") {
                shellState.menuBarVisible = duty == "showMenuBar";
            }
        };
    }
};

// The layout is computed from the display size, while taps are given together with the client
// size. In all three shapes the client area is 26 pixels lower than the display, for example 294
// against 320.
struct Shape {
    const char* name;
    int displayWidth, displayHeight;
    int clientWidth, clientHeight;
};

const Shape kShapes[] = {
    {"portrait", 240, 320, 240, 294},
    {"landscape", 320, 240, 320, 214},
    {"square", 240, 240, 240, 214},
};

// What a region does, seen on the records: a screen, a limit, night mode or mute.
enum class Effect { None, Screen, Limit, Night, Mute };

// The default means that nothing changed. Equality compares both members, so the right kind of
// region with the wrong index still fails.
struct Outcome {
    Effect effect = Effect::None;
    int value = -1;
    bool operator==(const Outcome&) const = default;
};

// GoogleTest prints a failed comparison through this operator, for example as "screen 3". The
// names follow the order of Effect, so a new enumerator needs its name at the same position.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    const char* names[] = {"none", "screen", "limit", "night", "mute"};
    return out << names[static_cast<int>(outcome.effect)] << " " << outcome.value;
}

constexpr int kUntouched = 9;  // a screen and a limit no region selects

// The fixture keeps the shape, the layout and colours made for it, and the recording shell. Each
// test begins in portrait with reset globals.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        useShape(kShapes[0]);
    }

    // Layout and colours are replaced together because the colour scheme is chosen for the
    // layout's orientation.
    void useShape(const Shape& shape) {
        shape_ = shape;
        state_.layout = computeLayout(shape.displayWidth, shape.displayHeight);
        state_.colours = applyColourScheme(0, state_.layout.orientation);
    }

    // Taps at (x, y) from untouched records and tells what changed.
    Outcome tap(int x, int y) {
        // The records are first set to values that no region selects, so choosing screen 0 or
        // limit 0 shows up as a change too. The first difference found is returned, looking at the
        // screen, then the limit, night mode and mute.
        settings.SelectedDisplay = kUntouched;
        settings.SelectedLimit = kUntouched;
        settings.NightMode = 0;
        settings.Mute = 0;
        handleTap(x, y, shape_.clientWidth, shape_.clientHeight, state_, recorded_);
        if (settings.SelectedDisplay != kUntouched) {
            return {Effect::Screen, settings.SelectedDisplay};
        }
        if (settings.SelectedLimit != kUntouched) {
            return {Effect::Limit, settings.SelectedLimit};
        }
        if (settings.NightMode != 0) {
            return {Effect::Night, settings.NightMode};
        }
        if (settings.Mute != 0) {
            return {Effect::Mute, settings.Mute};
        }
        return {};
    }

    Shape shape_{};
    RenderState state_;
    InputShell recorded_;
};

TEST_F(InputTest, EveryRegionTakesTapsOnItsEdgesAndNotBesideThem) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        useShape(shape);
        const ScreenLayout& layout = state_.layout;
        struct Region {
            const char* name;
            Rect rect;
            Outcome outcome;
        };
        std::vector<Region> regions = {
            {"coordinates", screenButton(layout, ScreenId::Coordinates), {Effect::Screen, 0}},
            {"night", layout.nightButton, {Effect::Night, 1}},
            {"mute", layout.muteButton, {Effect::Mute, 1}},
            {"speed graph", screenButton(layout, ScreenId::SpeedGraph), {Effect::Screen, 1}},
            {"elevation graph",
             screenButton(layout, ScreenId::ElevationGraph),
             {Effect::Screen, 2}},
            {"compass", screenButton(layout, ScreenId::Compass), {Effect::Screen, 3}},
            {"speed", screenButton(layout, ScreenId::Speed), {Effect::Screen, 4}},
            {"status", screenButton(layout, ScreenId::Status), {Effect::Screen, 5}},
        };
        for (int limit = 0; limit < kLimitButtonCount; ++limit) {
            // The expected value is the button's index, so a tap that reaches a neighbouring limit
            // button is noticed.
            regions.push_back({"limit", layout.limitButtons[limit], {Effect::Limit, limit}});
        }
        // The regions are in the order in which they take taps: where two overlap (the
        // portrait mute button and the fourth limit button), the earlier one has it.
        const auto firstHolder = [&regions](int x, int y) {
            // Right and bottom edges count as inside: a point at r.right hits the region, while
            // one at r.right + 1 belongs to whatever lies there, if anything.
            for (const Region& region : regions) {
                const Rect& r = region.rect;
                if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
                    return region.outcome;
                }
            }
            return Outcome{};
        };
        for (const Region& region : regions) {
            SCOPED_TRACE(region.name);
            const Rect& r = region.rect;
            // Four probes sit on the corners and four lie one pixel outside, one for each side.
            // The outer ones are compared with firstHolder rather than with nothing, because they
            // may fall into a neighbouring region.
            const Point probes[] = {{r.left, r.top},         {r.right, r.bottom},
                                    {r.left, r.bottom},      {r.right, r.top},
                                    {r.left - 1, r.top},     {r.left, r.top - 1},
                                    {r.right + 1, r.bottom}, {r.right, r.bottom + 1}};
            for (const Point& probe : probes) {
                EXPECT_EQ(tap(probe.x, probe.y), firstHolder(probe.x, probe.y))
                    << "at " << probe.x << ", " << probe.y;
            }
            // The centre is compared with the region's own outcome. This fails if an earlier
            // region covers the centre, which the corner probes would accept.
            EXPECT_EQ(tap((r.left + r.right) / 2, (r.top + r.bottom) / 2), region.outcome);
        }
    }
    // These fixed points do not depend on the rectangles read from the layout, so they also notice
    // a layout that has moved. At y 260, x 36 is still mute and x 38 is already the limit with
    // index 3.
    useShape(kShapes[0]);
    EXPECT_EQ(tap(36, 260), (Outcome{Effect::Mute, 1})) << "mute before the fourth limit";
    EXPECT_EQ(tap(38, 260), (Outcome{Effect::Limit, 3}));
    EXPECT_EQ(tap(100, 253), Outcome{}) << "between the rows of limit buttons";
}

TEST_F(InputTest, NightModeTapTurnsTheColoursAtOnce) {
    const int dayPicture = state_.colours.backgroundPicture;
    const int nightPicture = applyColourScheme(1, Orientation::Portrait).backgroundPicture;
    // If day and night used the same picture, the comparisons below could not tell whether the
    // colours changed.
    ASSERT_NE(dayPicture, nightPicture);
    handleTap(20, 40, 240, 294, state_, recorded_);
    EXPECT_EQ(settings.NightMode, 1);
    EXPECT_EQ(state_.colours.backgroundPicture, nightPicture);
    // Any value other than 0 counts as night, so the tap takes 2 to 0 and not to 1 or 3.
    settings.NightMode = 2;  // also night; the tap makes it day
    handleTap(20, 40, 240, 294, state_, recorded_);
    EXPECT_EQ(settings.NightMode, 0);
    EXPECT_EQ(state_.colours.backgroundPicture, dayPicture);
}

TEST_F(InputTest, MirroredPictureTakesTapsAtTheMirroredPoint) {
    // Unmirrored, x 10 at y 40 is the night button; mirrored it is taken as x 230, the
    // status button at the other end of the row.
    EXPECT_EQ(tap(10, 40), (Outcome{Effect::Night, 1}));
    // The width for mirroring follows the shape: portrait turns x 10 into 240 - 10 = 230, and the
    // landscape tap at x 70 becomes 320 - 70 = 250, which lies on the limit button with index 2.
    settings.InvertScreen = 1;
    EXPECT_EQ(tap(10, 40), (Outcome{Effect::Screen, 5}));
    useShape(kShapes[1]);
    EXPECT_EQ(tap(320 - 250, 100), (Outcome{Effect::Limit, 2})) << "landscape: 320 wide";
}

TEST_F(InputTest, CycleAreaGoesBackBelow120AndForwardFrom121To239) {
    struct Row {
        int x;
        int cycleView;
        int before;
        int after;
    };
    // Starting from screen 2, x 119 goes back to 1 and x 121 forward to 3, while 120 and 240 do
    // nothing. The steps wrap from 0 to 5 and from 5 to 0. In the last two rows cycling is
    // switched off, so the same positions leave the screen alone.
    const Row rows[] = {
        {119, 1, 2, 1}, {120, 1, 2, 2}, {121, 1, 2, 3}, {239, 1, 2, 3}, {240, 1, 2, 2},
        {250, 1, 2, 2}, {10, 1, 0, 5},  {200, 1, 5, 0}, {119, 0, 2, 2}, {200, 0, 2, 2},
    };
    // The limits at 120 and 239 are fixed pixel columns: the landscape shape is 320 wide and still
    // uses the same rows.
    for (const Shape& shape : {kShapes[0], kShapes[1]}) {
        useShape(shape);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(shape.name) + " x " + std::to_string(row.x));
            settings.CycleView = static_cast<uint8_t>(row.cycleView);
            settings.SelectedDisplay = row.before;
            handleTap(row.x, 150, shape.clientWidth, shape.clientHeight, state_, recorded_);
            EXPECT_EQ(settings.SelectedDisplay, row.after);
        }
    }
    settings.CycleView = 1;
    settings.SelectedDisplay = 2;
    // At x 150 a tap inside the area would move on to screen 3. Rows 72 and 194 lie just outside
    // its height, so screen 2 has to stay.
    handleTap(150, 72, 240, 294, state_, recorded_);
    handleTap(150, 194, 240, 294, state_, recorded_);
    EXPECT_EQ(settings.SelectedDisplay, 2) << "above and below the area";
}

TEST_F(InputTest, MenuBarToggleAnswersOnlyStrictlyInsideItsSquare) {
    // Portrait, 294 high: the square's top is 278 with the bar hidden, 252 with it shown.
    struct Row {
        bool visible;
        int x, y;
        bool toggles;
    };
    // The square spans x 0 to 16, and its edges do not answer. With the bar shown it runs from y
    // 252 to 268, so 260 toggles and both ends do not. The point (8, 260) answers only while the
    // bar is shown.
    const Row rows[] = {
        {false, 1, 285, true},   {false, 15, 279, true}, {false, 0, 285, false},
        {false, 16, 285, false}, {false, 8, 278, false}, {true, 8, 260, true},
        {true, 8, 252, false},   {true, 8, 268, false},  {false, 8, 260, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("x " + std::to_string(row.x) + " y " + std::to_string(row.y));
        shellState.menuBarVisible = row.visible;
        // The bar state is set directly for each row, and the new shell brings its own onDuty, so
        // a toggle still changes the flag.
        recorded_ = InputShell{};
        handleTap(row.x, row.y, 240, 294, state_, recorded_);
        EXPECT_EQ(shellState.menuBarVisible, row.toggles ? !row.visible : row.visible);
    }
    // With the bar shown the square lies over the mute button and takes the tap first.
    shellState.menuBarVisible = true;
    settings.Mute = 0;
    // The first tap hides the bar and leaves mute alone. That moves the top of the square down to
    // 278, so the same point at y 260 now reaches the mute button.
    handleTap(10, 260, 240, 294, state_, recorded_);
    EXPECT_FALSE(shellState.menuBarVisible);
    EXPECT_EQ(settings.Mute, 0);
    handleTap(10, 260, 240, 294, state_, recorded_);
    EXPECT_EQ(settings.Mute, 1) << "the bar hidden, the square moved down";
}

TEST_F(InputTest, AnyTapRestartsTheAutoScrollWait) {
    // The odd value 4 makes a reset to 0 visible. The tap at x 120 hits the column between the two
    // cycle directions, so it selects nothing and can still restart the wait.
    shellState.autoScrollTick = 4;
    handleTap(120, 150, 240, 294, state_, recorded_);
    EXPECT_EQ(shellState.autoScrollTick, 4) << "automatic scrolling is off";
    settings.AutoScrollInterval = 10;
    handleTap(120, 150, 240, 294, state_, recorded_);
    EXPECT_EQ(shellState.autoScrollTick, 0) << "a tap on nothing counts too";
}

TEST_F(InputTest, ArrowKeysStepAndWrapEnterTogglesTheMenuBar) {
    struct Row {
        int key;
        int display, limit;  // before
        int displayAfter, limitAfter;
    };
    // Left and right change only the screen, up and down only the limit. Up counts upwards and
    // wraps from 5 to 0, down wraps from 0 to 5. Key 65 is no arrow and changes neither.
    const Row rows[] = {
        {kKeyLeft, 0, 2, 5, 2},  {kKeyLeft, 3, 2, 2, 2}, {kKeyRight, 5, 2, 0, 2},
        {kKeyRight, 1, 2, 2, 2}, {kKeyUp, 1, 5, 1, 0},   {kKeyUp, 1, 2, 1, 3},
        {kKeyDown, 1, 0, 1, 5},  {kKeyDown, 1, 3, 1, 2}, {65, 1, 3, 1, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("key " + std::to_string(row.key));
        settings.SelectedDisplay = row.display;
        settings.SelectedLimit = row.limit;
        handleKeyDown(row.key, recorded_);
        EXPECT_EQ(settings.SelectedDisplay, row.displayAfter);
        EXPECT_EQ(settings.SelectedLimit, row.limitAfter);
    }
    // Eight of the nine rows are arrows; key 65 must not repaint.
    EXPECT_EQ(recorded_.count("repaint"), 8) << "every arrow repaints while disconnected";
    shellState.timerRunning = true;
    handleKeyDown(kKeyLeft, recorded_);
    EXPECT_EQ(recorded_.count("repaint"), 8) << "connected, the next tick repaints";

    // The second Enter shows the bar only because the hideMenuBar duty of InputShell cleared the
    // flag after the first one.
    shellState.menuBarVisible = true;
    handleKeyDown(kKeyEnter, recorded_);
    EXPECT_FALSE(shellState.menuBarVisible);
    handleKeyDown(kKeyEnter, recorded_);
    EXPECT_TRUE(shellState.menuBarVisible);
    EXPECT_EQ(recorded_.count("hideMenuBar"), 1);
    EXPECT_EQ(recorded_.count("showMenuBar"), 1);
}

// The key is captured only between coming to the front and leaving it, and only when RemapButton1
// is set. Each physical press arrives as two calls, one for the press and one for the release, and
// the action runs on the first. Mute serves as the visible result because every run flips it.
TEST_F(InputTest, CalendarKeyRunsTheSoftKeyActionOncePerPressWhileInFront) {
    settings.Button = 4;  // "Mute"
    settings.RemapButton1 = 1;
    handleHotkey(kKeyCalendar, recorded_);
    EXPECT_EQ(settings.Mute, 0) << "not captured before the window came to the front";

    handleActivation(true, recorded_);
    EXPECT_TRUE(shellState.hotkeyRegistered);
    handleHotkey(kKeyCalendar, recorded_);  // press
    EXPECT_EQ(settings.Mute, 1);
    handleHotkey(kKeyCalendar, recorded_);  // release
    EXPECT_EQ(settings.Mute, 1);
    handleHotkey(0xC2, recorded_);
    EXPECT_EQ(settings.Mute, 1) << "another button";

    handleActivation(false, recorded_);
    EXPECT_FALSE(shellState.hotkeyRegistered);
    handleHotkey(kKeyCalendar, recorded_);
    EXPECT_EQ(settings.Mute, 1) << "in the background the button is the desktop's";

    handleActivation(true, recorded_);
    handleHotkey(kKeyCalendar, recorded_);
    // A second run on release would flip Mute back to 1, so the 0 below also shows that the
    // release was ignored.
    handleHotkey(kKeyCalendar, recorded_);
    EXPECT_EQ(settings.Mute, 0) << "captured again after coming back";

    settings.RemapButton1 = 0;
    // Leaving and coming back makes the activation code read the changed setting, and with
    // RemapButton1 at 0 the key is not registered.
    handleActivation(false, recorded_);
    handleActivation(true, recorded_);
    EXPECT_FALSE(shellState.hotkeyRegistered);
}

}  // namespace
