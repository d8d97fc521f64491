// The frame every setup dialog shares, worked as a person would: it fills the window,
// OK runs the dialog's check and closes only when it passes, Cancel, Enter and Escape,
// the modal mark, digits-only number fields, and texts that fit in every display shape.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/main_window.h"
#include "app/setup_dialog.h"
#include "shell/shell_state.h"
#include "support/dialog_driver.h"
#include "support/globals.h"
#include "support/qt_application.h"

namespace {

const DialogForm kForm{"Test Dialog", 142, 116};

class SetupDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        resetGlobals();
    }
};

TEST_F(SetupDialogTest, FillsTheWindowAndClosesOnlyWhenItsCheckPasses) {
    MainWindow window(240, 294, 2, "");
    window.show();
    SetupDialog dialog(kForm, &window);
    dialog.addLabel(1028, QStringLiteral("Detection Angle"), {5, 3, 100, 12});
    QLineEdit* angle = dialog.addEdit(1015, {110, 3, 25, 12}, EditKind::Number);
    int checks = 0;
    dialog.setConfirm([&] {
        ++checks;
        return angle->text() == QStringLiteral("95");
    });
    bool modalWhileOpen = false;
    QRect shown;
    answerNextSetupDialog([&](SetupDialog* open) {
        modalWhileOpen = shellState.modalUiOpen;
        shown = open->geometry();
        typeInto(open, 1015, QStringLiteral("9a6"));
        EXPECT_EQ(angle->text(), QStringLiteral("96"));  // the letter never got in
        pressSoftKey(open, kDialogOkCommand);
        EXPECT_TRUE(open->isVisible());
        typeInto(open, 1015, QStringLiteral("95"));
        QTest::keyClick(angle, Qt::Key_Return);
        EXPECT_FALSE(open->isVisible());
    });
    EXPECT_TRUE(dialog.run());
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(shellState.modalUiOpen);
    EXPECT_EQ(shown.size(), QSize(480, 588));
}

TEST_F(SetupDialogTest, CancelAndEscapeNeverRunTheCheck) {
    MainWindow window(240, 214, 1, "");
    window.show();
    for (const bool escape : {false, true}) {
        SetupDialog dialog(kForm, &window);
        QLineEdit* edit = dialog.addEdit(1036, {5, 15, 115, 12}, EditKind::Text);
        bool checked = false;
        dialog.setConfirm([&] { return checked = true; });
        answerNextSetupDialog([&](SetupDialog* open) {
            if (escape) {
                QTest::keyClick(edit, Qt::Key_Escape);
            } else {
                pressSoftKey(open, kDialogCancelCommand);
            }
        });
        EXPECT_FALSE(dialog.run());
        EXPECT_FALSE(checked);
    }
}

// The longest texts of the setup dialogs in their narrowest places.
TEST_F(SetupDialogTest, LongTextsFitInEveryDisplayShapeAndZoom) {
    struct Shape {
        int width;
        int height;
        int zoom;
    };
    for (const Shape shape :
         {Shape{240, 294, 1}, Shape{320, 214, 1}, Shape{240, 214, 1}, Shape{240, 294, 3}}) {
        MainWindow window(shape.width, shape.height, shape.zoom, "");
        SetupDialog dialog(kForm, &window);
        dialog.addCheckBox(1027, QStringLiteral("Enable DTR (for Emtac GPSJAQ)"), {5, 65, 130, 10});
        dialog.addLabel(1027, QStringLiteral("Movement Tolerance"), {5, 120, 70, 10});
        dialog.addCombo(1009, {QStringLiteral("OSGB (UK Only)")}, {65, 60, 60, 45});
        answerNextSetupDialog([&](SetupDialog* open) {
            EXPECT_TRUE(controlsWithClippedText(open->content()).isEmpty())
                << shape.width << "x" << shape.height << " zoom " << shape.zoom;
            EXPECT_GE(open->fontPixels(), 8 * shape.zoom);
        });
        dialog.run();
    }
}

// A receiver's long name in the port list widens the dropped-down list, never shrinks the
// dialog's font.
TEST_F(SetupDialogTest, ALongNameInAnEditableListWidensItsDropDown) {
    MainWindow window(240, 294, 1, "");
    SetupDialog dialog(kForm, &window);
    const QString name = QStringLiteral("COM3: u-blox 7 - GPS/GNSS Receiver (/dev/ttyACM0)");
    QComboBox* port =
        dialog.addCombo(1012, {QStringLiteral("COM0:"), name}, {5, 15, 120, 85}, true);
    answerNextSetupDialog([&](SetupDialog* open) {
        EXPECT_EQ(open->fontPixels(), 11);
        const int needed = QFontMetrics(port->font()).horizontalAdvance(name);
        EXPECT_GT(needed, port->width());
        EXPECT_GE(port->view()->minimumWidth(), std::min(needed, open->content()->width()));
    });
    dialog.run();
}

// A tap on the empty right end of a check box's place ticks it, as on a touch screen.
TEST_F(SetupDialogTest, ATapAnywhereInACheckBoxsPlaceTicksIt) {
    MainWindow window(240, 294, 1, "");
    SetupDialog dialog(kForm, &window);
    QCheckBox* box = dialog.addCheckBox(1023, QStringLiteral("Auto connect"), {5, 55, 130, 10});
    answerNextSetupDialog([&](SetupDialog*) {
        const QPoint rightEnd(box->width() - 3, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, rightEnd);
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, rightEnd);
        EXPECT_FALSE(box->isChecked());
    });
    dialog.run();
}

}  // namespace
