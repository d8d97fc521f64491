// The About box in its three layouts, one per display shape: OK alone, the program's
// icon, "Ondivar 1.5.9 [023]" with the maker's notice, and the disclaimer, every text
// fitting its place.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStringList>

#include "app/main_window.h"
#include "app/setup_dialogs.h"
#include "shell/dialog_table.h"
#include "shell/shell_state.h"
#include "support/dialog_driver.h"
#include "support/globals.h"
#include "support/qt_application.h"

namespace {

// The numbers by which control() finds the icon, the product label and the disclaimer in the open
// dialog.
constexpr int kIcon = 112;
constexpr int kProduct = 1078;
constexpr int kDisclaimer = 1018;

// The opaque colours of the program's icon.
QSet<QRgb> iconColours() {
    // Brought to the same pixel format as the grab in coloursOf(), so that equal colours are equal
    // QRgb values and the two sets can be compared.
    const QImage icon =
        QImage(QStringLiteral(":/ondivar.png")).convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // A partly transparent pixel is blended with what lies beneath it when drawn, so its
            // own colour need not appear on the screen; only full alpha counts.
            if (qAlpha(icon.pixel(x, y)) == 255) {
                colours.insert(icon.pixel(x, y));
            }
        }
    }
    return colours;
}

// The colours of the widget as painted, its background included, so the result can be tested for
// containing a set but not for being equal to one.
QSet<QRgb> coloursOf(QWidget* widget) {
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            colours.insert(shown.pixel(x, y));
        }
    }
    return colours;
}

// Each test starts from reset globals. The Qt application is asked for first, as no widget can be
// built without one.
class AboutDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        resetGlobals();
    }
};

TEST_F(AboutDialogTest, EachDisplayShapeHasItsLayout) {
    struct Row {
        const char* legend;
        int dialog;
        int width;
        int height;
        int zoom;
        QRect disclaimer;  // pixels, from the layout's dialog units
    };
    // The zoomed row is not the plain landscape one doubled: 6, 106, 227, 65 becomes 13, 211, 453,
    // 130 and not 12, 212, 454, 130, because the larger size is worked out afresh instead of from
    // pixels already rounded.
    const Row rows[] = {
        {"portrait", kDialogAboutPortrait, 240, 294, 1, {8, 122, 220, 122}},
        {"landscape", kDialogAboutLandscape, 320, 214, 1, {6, 106, 227, 65}},
        {"square", kDialogAboutSquare, 240, 214, 1, {8, 98, 220, 73}},
        {"landscape zoomed", kDialogAboutLandscape, 320, 214, 2, {13, 211, 453, 130}},
    };
    const QSet<QRgb> icon = iconColours();
    // An empty set is contained in every set, so without this stop the icon check below would pass
    // with no icon at all.
    ASSERT_FALSE(icon.isEmpty()) << "the icon is compiled in";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        MainWindow window(row.width, row.height, row.zoom, "");
        // Set inside the handler and checked after the run: if the dialog never opened, the
        // expectations in the handler would be skipped without a failure.
        bool opened = false;
        // Handed over before runAboutDialog() is called, since the dialog is worked while that
        // call is still running.
        answerNextSetupDialog([&](SetupDialog* dialog) {
            opened = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About"));
            EXPECT_TRUE(shellState.modalUiOpen);
            EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("40037")), nullptr)
                << "OK alone";
            const QStringList lines = control<QLabel>(dialog, kProduct)->text().split('\n');
            EXPECT_EQ(lines.front(), QStringLiteral("Ondivar 1.5.9 [023]"));
            EXPECT_GE(lines.size(), 2) << "the maker's notice follows";
            auto* disclaimer = control<QPlainTextEdit>(dialog, kDisclaimer);
            EXPECT_TRUE(disclaimer->isReadOnly());
            EXPECT_EQ(disclaimer->geometry(), row.disclaimer);
            // True when each opaque icon colour turns up somewhere in the grab, wherever it lies,
            // so the check does not depend on the icon's position.
            EXPECT_TRUE(coloursOf(control<QWidget>(dialog, kIcon)).contains(icon));
            EXPECT_TRUE(controlsWithClippedText(dialog->content()).isEmpty());
            pressSoftKey(dialog, kDialogOkCommand);
            EXPECT_FALSE(dialog->isVisible());
        });
        // The flag seen as true inside the handler must be false again once this returns, which
        // shows that closing the dialog gives it back.
        runAboutDialog(&window, row.dialog);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(shellState.modalUiOpen);
    }
}

// The disclaimer says each of these, and scrolls where its place is too small.
TEST_F(AboutDialogTest, TheDisclaimerCoversEachPoint) {
    const char* const points[] = {
        "GPS",      "errors",         "guarantee", "accurate",   "valid",
        "own risk", "safety of life", "liability", "incidental", "consequential",
    };
    MainWindow window(240, 214, 1, "");
    answerNextSetupDialog([&](SetupDialog* dialog) {
        auto* disclaimer = control<QPlainTextEdit>(dialog, kDisclaimer);
        const QString text = disclaimer->toPlainText();
        for (const char* point : points) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(point), Qt::CaseInsensitive)) << point;
        }
        // A scroll bar's maximum is 0 when the whole text fits, so anything above it means that
        // some text lies out of view and can be scrolled to.
        EXPECT_GT(disclaimer->verticalScrollBar()->maximum(), 0) << "it scrolls in the square box";
    });
    runAboutDialog(&window, kDialogAboutSquare);
}

}  // namespace
