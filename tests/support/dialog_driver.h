#pragma once
// Works a setup dialog as a person would while the program waits in it: finds its
// controls by number, types, ticks, picks and presses the soft keys. The answer runs
// once the dialog is on screen; a dialog that never opens fails the test instead of
// waiting for ever.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/setup_dialog.h"

template <typename Control>
Control* control(QWidget* dialog, int id) {
    auto* found = dialog->findChild<Control*>(QString::number(id));
    EXPECT_NE(found, nullptr) << "no control " << id;
    return found;
}

// The text of the edit box `id`.
inline QString lineText(SetupDialog* dialog, int id) {
    return control<QLineEdit>(dialog, id)->text();
}

// A click on the tick of the check box `id`, where a person clicks (the box is wider
// than its text).
inline void clickTick(SetupDialog* dialog, int id) {
    QCheckBox* box = control<QCheckBox>(dialog, id);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

inline SetupDialog* openSetupDialog() {
    auto* dialog = qobject_cast<SetupDialog*>(QApplication::activeModalWidget());
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

// Calls `answer` with the next setup dialog that opens. Whatever `answer` leaves open is
// cancelled afterwards, so a failed expectation never leaves a test hanging.
inline void answerNextSetupDialog(std::function<void(SetupDialog*)> answer) {
    auto* poll = new QTimer;
    auto started = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, started] {
        SetupDialog* dialog = openSetupDialog();
        if (dialog == nullptr) {
            if (++*started > 3000) {
                poll->deleteLater();
                ADD_FAILURE() << "no setup dialog opened";
            }
            return;
        }
        poll->deleteLater();
        answer(dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    poll->start(10);
}

inline void pressSoftKey(QWidget* dialog, int command) {
    QTest::mouseClick(control<QPushButton>(dialog, command), Qt::LeftButton);
}

inline void typeInto(QWidget* dialog, int id, const QString& text) {
    QLineEdit* edit = control<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Picks an item by clicking it in the dropped-down list.
inline void pickItem(QWidget* dialog, int id, int index) {
    QComboBox* combo = control<QComboBox>(dialog, id);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
}

// Answers the next message box with OK, keeping its text.
inline void answerNextMessageBox(std::string& text) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll->deleteLater();
        text = box->text().toStdString();
        box->accept();
    });
    poll->start(10);
}

// The display shapes a dialog must fit: portrait, landscape, square, and portrait zoomed.
struct DialogShape {
    const char* legend;
    int width;
    int height;
    int zoom;
};
inline constexpr DialogShape kDialogShapes[] = {{"portrait", 240, 294, 1},
                                                {"landscape", 320, 214, 1},
                                                {"square", 240, 214, 1},
                                                {"portrait zoomed", 240, 294, 2}};

// Opens a dialog with `open` over a window of each shape and expects every text whole,
// after `arrange` (picking an alert, say) has brought the controls to be measured into
// view.
inline void expectTextsFitInEveryShape(
    const std::function<void(MainWindow*)>& open,
    const std::function<void(SetupDialog*)>& arrange = [](SetupDialog*) {}) {
    for (const DialogShape& shape : kDialogShapes) {
        SCOPED_TRACE(shape.legend);
        MainWindow window(shape.width, shape.height, shape.zoom, "");
        bool opened = false;
        answerNextSetupDialog([&](SetupDialog* dialog) {
            opened = true;
            arrange(dialog);
            EXPECT_TRUE(controlsWithClippedText(dialog->content()).isEmpty());
        });
        open(&window);
        EXPECT_TRUE(opened);
    }
}
