#pragma once
// Answers the next open-file or save-file dialog as a person would while a setup dialog
// waits on its "..." button: types a name and presses Enter, or presses Escape. Notes the
// dialog's title, so a test sees which dialog it was.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <string>

// `name` empty: Cancel.
inline void answerNextFileDialog(const QString& name, std::string* title = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, title] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        poll->deleteLater();
        if (title != nullptr) {
            *title = dialog->windowTitle().toStdString();
        }
        if (name.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    });
    poll->start(10);
}
