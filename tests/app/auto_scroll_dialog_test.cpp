// The Auto Scroll dialog worked as a person would: the interval list and the screens'
// check boxes, read back through a second load of the settings file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <string>

#include "app/main_window.h"
#include "app/setup_dialogs.h"
#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "shell/shell_state.h"
#include "support/dialog_driver.h"
#include "support/globals.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"

namespace {

// The numbers by which control() and pickItem() find the interval list and the list of screens.
constexpr int kIntervalList = 1072;
constexpr int kScreenList = 1073;

// The order matters: a screen's place here is its line in the dialog, its index in
// autoScrollScreens and its character in AutoScrollArray. So "000011" means Speed and Status.
const QStringList kScreens = {QStringLiteral("Coordinates"),     QStringLiteral("Speed Graph"),
                              QStringLiteral("Elevation Graph"), QStringLiteral("Compass"),
                              QStringLiteral("Speed"),           QStringLiteral("Status")};

// Writes the ticks in the form of AutoScrollArray, '1' for a ticked line and '0' otherwise, so
// that the two can be compared directly.
std::string ticksShown(QListWidget* list) {
    std::string ticks;
    for (int i = 0; i < list->count(); ++i) {
        ticks += list->item(i)->checkState() == Qt::Checked ? '1' : '0';
    }
    return ticks;
}

// Ticks or clears a screen as a person does: selects its line and presses Space.
void toggleScreen(QListWidget* list, int screen) {
    // The rectangle is in the viewport's coordinates, so the click goes to the viewport and not to
    // the list. It lands in the middle of the line, away from the tick box, because a click on the
    // box would toggle it and Space would toggle it back.
    const QRect line = list->visualItemRect(list->item(screen));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QTest::keyClick(list, Qt::Key_Space);
}

// A settings file of its own for each test; the tests with rows call SetUp() again before each
// row.
class AutoScrollDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        resetGlobals();
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry.reg"));
    }
    void TearDown() override { setRegistryPath(""); }

    void storeThenLoadAgain(int32_t interval, const std::string& array) {
        settings.AutoScrollInterval = interval;
        settings.AutoScrollArray = array;
        saveAutoScrollSettings();
        // Without this reset the load could seem to work merely because the values were still in
        // memory.
        resetGlobals();
        loadAutoScrollSettings();
    }

    TempFolder folder_;
};

TEST_F(AutoScrollDialogTest, OpensOnTheIntervalsEntryAndStoresItTimesFive) {
    struct Row {
        const char* legend;
        int32_t interval;
        QString shown;
        int32_t stored;
    };
    // The list counts in fives, so the entry is the interval divided by five, cut to a whole
    // number, and OK stores the entry times five. 15 gives entry 3 and 15 again; 7 gives entry 1
    // and 5. 40 gives entry 8, past the last one, 6, so nothing is selected, and -1 times five is
    // -5.
    const Row rows[] = {
        {"15 opens on \"15\"", 15, QStringLiteral("15"), 15},
        {"7 opens on \"5\" and stores 5", 7, QStringLiteral("5"), 5},
        {"off", 0, QStringLiteral("0"), 0},
        {"40 past the list: nothing selected, -5", 40, QString(), -5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        storeThenLoadAgain(row.interval, "111111");
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&row](SetupDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dialog"));
            QComboBox* list = control<QComboBox>(dialog, kIntervalList);
            EXPECT_EQ(list->count(), 7);
            EXPECT_EQ(list->currentText(), row.shown);
            pressSoftKey(dialog, kDialogOkCommand);
        });
        runAutoScrollDialog(&window);
        // The stored interval is read back from the file, while the untouched screens must come
        // through as they were.
        resetGlobals();
        loadAutoScrollSettings();
        EXPECT_EQ(settings.AutoScrollInterval.load(), row.stored);
        EXPECT_EQ(settings.AutoScrollArray, "111111");
    }
}

TEST_F(AutoScrollDialogTest, TickedScreensAreStoredOneCharacterEach) {
    struct Row {
        const char* legend;
        std::string stored;
        std::vector<int> toggled;  // screens clicked, in order
        int pickInterval;
        std::string array;
        int32_t interval;
    };
    const Row rows[] = {
        {"all six ticked", "111111", {}, 2, "111111", 10},
        {"only Speed and Status", "111111", {0, 1, 2, 3}, 6, "000011", 30},
        {"Compass ticked, Status cleared", "000011", {3, 5}, 0, "000110", 0},
        {"a short array opens with the rest clear", "1", {5}, 1, "100001", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        storeThenLoadAgain(0, row.stored);
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&row](SetupDialog* dialog) {
            QListWidget* list = control<QListWidget>(dialog, kScreenList);
            // The counts must agree before the loop below uses a line number as an index into
            // kScreens.
            ASSERT_EQ(list->count(), kScreens.size());
            for (int i = 0; i < list->count(); ++i) {
                EXPECT_EQ(list->item(i)->text(), kScreens[i]);
            }
            for (const int screen : row.toggled) {
                toggleScreen(list, screen);
            }
            pickItem(dialog, kIntervalList, row.pickInterval);
            pressSoftKey(dialog, kDialogOkCommand);
        });
        runAutoScrollDialog(&window);
        // Looks at the flags before the reset, so this is what the dialog itself put in memory;
        // the stored text is checked after the load.
        for (int screen = 0; screen < kScreenCount; ++screen) {
            EXPECT_EQ(isSet(settings.autoScrollScreens[screen]), row.array[screen] == '1')
                << "screen " << screen;
        }
        resetGlobals();
        loadAutoScrollSettings();
        EXPECT_EQ(settings.AutoScrollArray, row.array);
        EXPECT_EQ(settings.AutoScrollInterval.load(), row.interval);
    }
}

TEST_F(AutoScrollDialogTest, CancelStoresNothing) {
    storeThenLoadAgain(20, "101010");
    MainWindow window(240, 294, 1, "");
    // Taken in the handler before the edits, so it holds the ticks as the dialog opened with them.
    std::string shown;
    answerNextSetupDialog([&shown](SetupDialog* dialog) {
        QListWidget* list = control<QListWidget>(dialog, kScreenList);
        shown = ticksShown(list);
        // These two toggles would give "011010" and the pick would give 30, so each edit would be
        // visible if cancel kept it.
        toggleScreen(list, 0);
        toggleScreen(list, 1);
        pickItem(dialog, kIntervalList, 6);
        pressSoftKey(dialog, kDialogCancelCommand);
    });
    runAutoScrollDialog(&window);
    EXPECT_EQ(shown, "101010");
    EXPECT_FALSE(shellState.modalUiOpen);
    EXPECT_EQ(settings.AutoScrollArray, "101010");
    // Screen 1 was clear and was ticked just before the cancel, so a flag written at the moment of
    // the click would show here.
    EXPECT_FALSE(isSet(settings.autoScrollScreens[1]));
    resetGlobals();
    loadAutoScrollSettings();
    EXPECT_EQ(settings.AutoScrollInterval.load(), 20);
    EXPECT_EQ(settings.AutoScrollArray, "101010");
}

TEST_F(AutoScrollDialogTest, TextsFitInEveryDisplayShape) {
    expectTextsFitInEveryShape(runAutoScrollDialog);
}

}  // namespace
