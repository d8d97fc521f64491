// The program's window driven as a person would drive it, through Qt on the offscreen
// platform: clicks on the soft keys and the "Menu" popup, message boxes answered with a
// click, keys, taps on a zoomed and a mirrored picture, and the calendar key.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/main_window.h"
#include "app/menu_bar.h"
#include "app/program.h"
#include "app/qt_message_box.h"
#include "display/graphs.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "platform/device_hooks.h"
#include "platform/pause.h"
#include "settings/settings.h"
#include "shell/link.h"
#include "shell/shell_state.h"
#include "support/globals.h"
#include "support/qt_application.h"
#include "support/qt_wait.h"
#include "support/quiet_receiver.h"
#include "support/settings_file.h"
#include "support/temp_folder.h"

namespace {

constexpr int kZoom = 2;
// A second of the program then lasts about eleven days: its timer never ticks in a test.
constexpr double kTicksOnlyFromTheTest = 1e6;

// The texts of the boxes that were answered, in order.
std::vector<std::string> answeredBoxes;

// Answers the next message box with a click on `answer` once it is on the screen.
void answerNextBox(QMessageBox::StandardButton answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        answeredBoxes.push_back(box->text().toStdString());
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
        poll->deleteLater();
    });
    poll->start(10);
}

// The items of a menu as the user reads them: "-" for a separator, a submenu's title
// followed by ">", an item's text followed by its command number.
std::vector<std::string> itemsOf(const QMenu* menu) {
    std::vector<std::string> items;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            items.emplace_back("-");
        } else if (item->menu() != nullptr) {
            items.push_back(item->text().toStdString() + " >");
        } else {
            items.push_back(item->text().toStdString() + " " +
                            std::to_string(item->data().toInt()));
        }
    }
    return items;
}

QMenu* submenu(const QMenu* menu, const char* title) {
    for (const QAction* item : menu->actions()) {
        if (item->menu() != nullptr && item->text() == QString::fromUtf8(title)) {
            return item->menu();
        }
    }
    return nullptr;
}

// Clicks `item` of an open `menu`.
void clickItem(QMenu* menu, QAction* item) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        resetGlobals();
        answeredBoxes.clear();
        installDeviceHooks({.messageBox = showQtMessageBox});
    }
    void TearDown() override {
        if (program_ && program_->window()) {
            program_->window()->close();
        }
        program_.reset();
        closeLink();
        resetDeviceHooks();
        setTimeScale(1.0);
    }

    // Starts the program on a settings file holding `values`, zoomed by two; `com1` is
    // the device of port COM1 when given. A second lasts `timeScale` seconds.
    void start(const std::vector<std::string>& values, const std::string& com1 = "",
               double timeScale = 0.01, MessageBoxHandler messageBox = showQtMessageBox) {
        const std::string config = folder_.file("input.reg");
        writeSettingsFile(config, values, com1);
        AppOptions options;
        options.offscreen = true;
        options.shape = DisplayShape::Portrait;
        options.configFile = config;
        options.zoom = kZoom;
        options.timeScale = timeScale;
        program_ = std::make_unique<Program>(options, messageBox);
        int status = -1;
        ASSERT_TRUE(program_->startUp(status));
        window()->activateWindow();
        ASSERT_TRUE(waitFor([this] { return window()->isActiveWindow(); }));
    }
    MainWindow* window() const { return program_->window(); }
    MenuBar* bar() const { return window()->menuBar(); }

    // Opens the "Menu" popup with a click on its soft key.
    QMenu* openMenu() {
        QTest::mouseClick(bar()->menuButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([this] { return bar()->menu()->isVisible(); }));
        return bar()->menu();
    }

    // Chooses "Reset" and then `item` in the "Menu" popup.
    void chooseReset(const char* item) {
        QMenu* menu = openMenu();
        QMenu* reset = submenu(menu, "Reset");
        ASSERT_NE(reset, nullptr);
        clickItem(menu, reset->menuAction());
        ASSERT_TRUE(waitFor([reset] { return reset->isVisible(); }));
        for (QAction* action : reset->actions()) {
            if (action->text() == QString::fromUtf8(item)) {
                clickItem(reset, action);
                return;
            }
        }
        FAIL() << "no " << item;
    }

    // Clicks the picture at the handheld's pixel (x, y).
    void tapAt(int x, int y) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(x * kZoom + 1, y * kZoom + 1));
    }

    // A press and a release of the calendar key, which has no text of its own.
    void pressCalendarKey() {
        for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
            QTest::sendKeyEvent(action, window(), Qt::Key_Calendar, QString(), Qt::NoModifier);
        }
    }

    static void fillTrip() {
        std::lock_guard lock(tripCountersMutex);
        tripCounters.tripDistance = 3.25;
        tripCounters.topSpeed = 70.0;
    }
    static double tripDistance() {
        std::lock_guard lock(tripCountersMutex);
        return tripCounters.tripDistance;
    }

    TempFolder folder_;
    std::unique_ptr<Program> program_;
};

TEST_F(WindowInputTest, MenuHoldsEveryCommandWithItsCheckMarks) {
    start({"\"Log\"=hex(4):01"});
    EXPECT_TRUE(bar()->isVisible()) << "the bar shows from the start";
    EXPECT_EQ(bar()->menuButton()->text(), "Menu");
    QMenu* menu = openMenu();
    EXPECT_EQ(itemsOf(menu),
              (std::vector<std::string>{"Setup >", "-", "Tools >", "-", "Reset >", "New Log 40027",
                                        "-", "Log Active 40026", "GPS Active 40007", "-",
                                        "About 40011", "Exit 40009"}));
    EXPECT_EQ(itemsOf(submenu(menu, "Setup")),
              (std::vector<std::string>{"GPS 40028", "Options 40010", "Units 40030",
                                        "Logging 40025", "Soft Keys 40045", "Database 40046",
                                        "Sounds 40047", "Auto Scroll 40048"}));
    EXPECT_EQ(itemsOf(submenu(menu, "Tools")),
              (std::vector<std::string>{"Set Local Time 40032", "Save Position (KML) 40033"}));
    EXPECT_EQ(itemsOf(submenu(menu, "Reset")),
              (std::vector<std::string>{"Reset All 40029", "-", "Total Distance 40017",
                                        "Trip Distance 40016", "Top Speed 40020"}));
    EXPECT_TRUE(bar()->action(40026)->isChecked()) << "\"Log\" is 1";
    EXPECT_FALSE(bar()->action(40007)->isChecked()) << "not connected";
    EXPECT_TRUE(shellState.modalUiOpen) << "an open menu holds the auto-hide";
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([menu] { return !menu->isVisible(); }));
    EXPECT_FALSE(shellState.modalUiOpen);
}

TEST_F(WindowInputTest, ResetsFromTheMenuAskAndOnlyYesResets) {
    start({});
    fillTrip();
    answerNextBox(QMessageBox::No);
    chooseReset("Trip Distance");
    ASSERT_TRUE(waitFor([] { return !answeredBoxes.empty(); }));
    EXPECT_EQ(answeredBoxes[0],
              "Are you sure you want to reset the trip distance?\n\nThis will also reset the "
              "average speed!");
    EXPECT_EQ(tripDistance(), 3.25) << "No leaves the trip as it was";

    answerNextBox(QMessageBox::Yes);
    chooseReset("Trip Distance");
    ASSERT_TRUE(waitFor([] { return answeredBoxes.size() == 2; }));
    EXPECT_EQ(tripDistance(), 0.0);
    EXPECT_FALSE(shellState.modalUiOpen);
}

TEST_F(WindowInputTest, SoftKeyShowsItsActionAndResetsTheTripAtOnce) {
    start({"\"Button\"=dword:00000001"});
    EXPECT_EQ(bar()->softKey()->text(), "Reset Trip");
    fillTrip();
    QTest::mouseClick(bar()->softKey(), Qt::LeftButton);
    EXPECT_EQ(tripDistance(), 0.0);
    EXPECT_TRUE(answeredBoxes.empty()) << "no question from the soft key";
}

TEST_F(WindowInputTest, KeysStepThroughScreensAndLimitsAndEnterTogglesTheBar) {
    start({"\"SelectedDisplay\"=dword:00000000", "\"SelectedLimit\"=dword:00000005"});
    QTest::keyClick(window(), Qt::Key_Left);
    EXPECT_EQ(settings.SelectedDisplay, 5);
    QTest::keyClick(window(), Qt::Key_Right);
    EXPECT_EQ(settings.SelectedDisplay, 0);
    QTest::keyClick(window(), Qt::Key_Up);
    EXPECT_EQ(settings.SelectedLimit, 0);
    QTest::keyClick(window(), Qt::Key_Down);
    EXPECT_EQ(settings.SelectedLimit, 5);

    ASSERT_TRUE(bar()->isVisible());
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(window()->renderState().menuBarVisible) << "the toggle icon moves down";
    QTest::keyClick(window(), Qt::Key_Enter);
    EXPECT_TRUE(bar()->isVisible());
}

TEST_F(WindowInputTest, TapsOnTheZoomedAndMirroredPictureReachTheirButtons) {
    start({"\"SelectedDisplay\"=dword:00000004"});
    tapAt(215, 40);  // the status button
    EXPECT_EQ(settings.SelectedDisplay, 5);
    tapAt(60, 230);  // the first limit button
    EXPECT_EQ(settings.SelectedLimit, 0);

    settings.InvertScreen = 1;
    tapAt(10, 40);  // shows the status button's mirror image; the night button is under it
    EXPECT_EQ(settings.NightMode, 0);
    settings.SelectedDisplay = 0;
    tapAt(10, 40);
    EXPECT_EQ(settings.SelectedDisplay, 5);
    settings.InvertScreen = 0;

    // The bar's square toggle, then a tap where the bar was: the picture's own again.
    tapAt(8, 294 - 42 + 8);
    EXPECT_FALSE(bar()->isVisible());
    tapAt(8, 294 - 16 + 8);
    EXPECT_TRUE(bar()->isVisible());
    settings.Mute = 0;
    QTest::mouseClick(bar(), Qt::LeftButton, {}, QPoint(bar()->width() / 2, 4));
    EXPECT_EQ(settings.Mute, 0) << "a tap on the bar never reaches the picture";
}

TEST_F(WindowInputTest, CalendarKeyRunsTheSoftKeyOncePerPressWhileInFront) {
    start({"\"Button\"=dword:00000004", "\"RemapButton1\"=hex(4):01"});
    ASSERT_TRUE(shellState.hotkeyRegistered);
    pressCalendarKey();
    EXPECT_EQ(settings.Mute, 1);
    pressCalendarKey();
    EXPECT_EQ(settings.Mute, 0);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([] { return !shellState.hotkeyRegistered; }));
    window()->activateWindow();
    ASSERT_TRUE(waitFor([] { return shellState.hotkeyRegistered; }))
        << "captured again when the window is back in front";
}

TEST_F(WindowInputTest, BarHidesItselfWhileConnectedAndComesBackOnDisconnect) {
    // A question (the quiet receiver given up) would be answered No at once rather than
    // left open; the test's own ticks never come near the thirty that give it up.
    QuietReceiver receiver;
    ASSERT_FALSE(receiver.path().empty());
    // The test gives the ticks itself: at this scale the window's own timer would take
    // days for one, so nothing moves between the test's steps however slow the machine.
    start({"\"AutoHideMenubar\"=hex(4):01", "\"AutoConnect\"=dword:00000001",
           "\"ComPort\"=dword:00000001"},
          receiver.path(), kTicksOnlyFromTheTest,
          [](std::string_view, MessageIcon, MessageButtons buttons) {
              return buttons == MessageButtons::Ok;
          });
    ASSERT_TRUE(shellState.timerRunning);
    ASSERT_TRUE(bar()->isVisible());
    for (int tick = 1; tick < 12; ++tick) {
        emit window()->tick();
    }
    EXPECT_TRUE(bar()->isVisible()) << "eleven ticks";
    emit window()->tick();
    EXPECT_FALSE(bar()->isVisible()) << "the twelfth hides it";
    EXPECT_FALSE(shellState.menuBarVisible);
    EXPECT_TRUE(shellState.timerRunning);

    // Enter brings the bar back; "GPS Active" disconnects.
    QTest::keyClick(window(), Qt::Key_Return);
    QMenu* menu = openMenu();
    EXPECT_TRUE(bar()->action(40007)->isChecked());
    clickItem(menu, bar()->action(40007));
    EXPECT_FALSE(shellState.timerRunning);
    EXPECT_TRUE(bar()->isVisible());
    // Only ticks hide the bar, and the timer that gives them has stopped.
    EXPECT_FALSE(window()->timerActive()) << "no auto-hide while disconnected";
}

// Only the program's own repaints compose the picture: what Qt paints on its own, the
// menu, the bar and the keys that show and hide it leave the live records alone.
TEST_F(WindowInputTest, ExposesMenusAndTheBarLeaveTheFixAndTheGraphsAlone) {
    start({"\"Button\"=dword:00000004", "\"SelectedDisplay\"=dword:00000001"});
    // As while connected, when commands leave the repaint to the next tick; the timer
    // itself is not running, so that only what the test does acts.
    shellState.timerRunning = true;
    {
        std::lock_guard lock(fixStateMutex);
        fixState.fixValid = true;
        fixState.speed = 50.0;  // any sample would move the histories
    }
    for (SharedValue<int32_t>* freshness : {&fixState.rmcFreshness, &fixState.ggaFreshness,
                                            &fixState.gsaFreshness, &fixState.gsvFreshness}) {
        *freshness = kFreshOnReceipt;
    }
    fixState.rmcSeen = true;
    const GraphHistory graphsBefore = graphHistory;

    window()->hide();
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    window()->update();
    window()->grab();  // a paint of the whole window
    QMenu* menu = openMenu();
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([menu] { return !menu->isVisible(); }));
    for (int press = 0; press < 20; ++press) {  // Return held: the bar comes and goes
        QTest::keyClick(window(), Qt::Key_Return);
    }
    QTest::mouseClick(bar()->softKey(), Qt::LeftButton);  // "Mute"
    QTest::mouseMove(bar()->softKey());
    QTest::qWait(50);
    QApplication::processEvents();

    EXPECT_EQ(settings.Mute, 1) << "the soft key ran";
    EXPECT_EQ(fixState.rmcFreshness, kFreshOnReceipt);
    EXPECT_EQ(fixState.gsvFreshness, kFreshOnReceipt);
    EXPECT_TRUE(fixState.rmcSeen);
    EXPECT_EQ(graphHistory.speedHistory, graphsBefore.speedHistory);
    EXPECT_EQ(graphHistory.graphPhase, graphsBefore.graphPhase);

    program_->repaint();  // the one-second tick's repaint does age them
    EXPECT_LT(fixState.rmcFreshness, kFreshOnReceipt);
    EXPECT_FALSE(fixState.rmcSeen);
    EXPECT_NE(graphHistory.speedHistory, graphsBefore.speedHistory);
}

}  // namespace
