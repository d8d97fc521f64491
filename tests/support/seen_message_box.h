#pragma once
// Answers the next message box with OK and notes how it looked: its text, its caption
// and its icon.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>

struct SeenMessageBox {
    std::string text;
    std::string caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int count = 0;  // boxes answered
};

inline void answerNextMessageBox(SeenMessageBox& seen) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll->deleteLater();
        seen.text = box->text().toStdString();
        seen.caption = box->windowTitle().toStdString();
        seen.icon = box->icon();
        ++seen.count;
        box->accept();
    });
    poll->start(10);
}
