#include "app/main_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "display/layout.h"
#include "platform/qt_surface.h"
#include "settings/settings.h"

MainWindow::MainWindow(int clientWidth, int clientHeight, int zoom, std::string framesFolder)
    : clientWidth_(clientWidth),
      clientHeight_(clientHeight),
      zoom_(zoom < 1 ? 1 : zoom),
      framesFolder_(std::move(framesFolder)) {
    setWindowTitle(QStringLiteral("Ondivar"));
    setFixedSize(clientWidth_ * zoom_, clientHeight_ * zoom_);
    // The whole picture is composed off screen; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &MainWindow::tick);
}

void MainWindow::startTimer() {
    timer_.start();
}
void MainWindow::stopTimer() {
    timer_.stop();
}

void MainWindow::composePicture() {
    if (offscreen_.isNull()) {
        offscreen_ = QImage(clientWidth_, clientHeight_, QImage::Format_RGB32);
        offscreen_.fill(Qt::white);
    }
    QtSurface surface(offscreen_);
    paintScreen(surface, renderState_);
}

void MainWindow::paintEvent(QPaintEvent*) {
    // Before the layout exists there is nothing to draw.
    if (renderState_.layout.nightButton.top == 0) {
        return;
    }
    composePicture();
    const QImage shown =
        isSet(settings.InvertScreen) ? offscreen_.mirrored(true, false) : offscreen_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, clientWidth_ * zoom_, clientHeight_ * zoom_), shown);
    if (!framesFolder_.empty()) {
        const QString path =
            QString::fromStdString(framesFolder_) +
            QStringLiteral("/frame-%1.png").arg(framesSaved_, 6, 10, QLatin1Char('0'));
        if (shown.save(path)) {
            ++framesSaved_;
        }
    }
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Taps are handled in the handheld's pixels, whatever the zoom.
    const QPoint point = event->position().toPoint();
    emit tapped(point.x() / zoom_, point.y() / zoom_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

void MainWindow::resizeClient(int clientWidth, int clientHeight) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    offscreen_ = QImage();
    setFixedSize(clientWidth_ * zoom_, clientHeight_ * zoom_);
}
