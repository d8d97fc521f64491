#include "app/main_window.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/menu_bar.h"
#include "app/qt_surface.h"
#include "display/layout.h"
#include "settings/settings.h"
#include "shell/input.h"
#include "shell/shell_state.h"

MainWindow::MainWindow(int clientWidth, int clientHeight, int zoom, std::string framesFolder)
    : clientWidth_(clientWidth),
      clientHeight_(clientHeight),
      zoom_(zoom < 1 ? 1 : zoom),
      framesFolder_(std::move(framesFolder)),
      menuBar_(new MenuBar(zoom_, this)) {
    setWindowTitle(QStringLiteral("Ondivar"));
    setWindowIcon(QIcon(QStringLiteral(":/ondivar.png")));
    setFixedSize(clientWidth_ * zoom_, clientHeight_ * zoom_);
    // The whole picture is composed off screen; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    placeMenuBar();
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &MainWindow::tick);
}

void MainWindow::startTimer() {
    timer_.start();
}
void MainWindow::stopTimer() {
    timer_.stop();
}

void MainWindow::repaint() {
    composePicture(Composition::Repaint);
}

void MainWindow::refresh() {
    composePicture(Composition::Refresh);
}

void MainWindow::composePicture(Composition composition) {
    // Before the layout exists there is nothing to draw.
    if (renderState_.layout.nightButton.top == 0) {
        return;
    }
    if (offscreen_.isNull()) {
        offscreen_ = QImage(clientWidth_, clientHeight_, QImage::Format_RGB32);
        offscreen_.fill(Qt::white);
    }
    QtSurface surface(offscreen_);
    paintScreen(surface, renderState_, composition);
    if (!framesFolder_.empty()) {
        const QString path =
            QString::fromStdString(framesFolder_) +
            QStringLiteral("/frame-%1.png").arg(framesSaved_, 6, 10, QLatin1Char('0'));
        if (shownPicture().save(path)) {
            ++framesSaved_;
        }
    }
    update();
}

QImage MainWindow::shownPicture() const {
    return isSet(settings.InvertScreen) ? offscreen_.mirrored(true, false) : offscreen_;
}

// Only copies: an expose, a menu closing or the bar's own paint must not age the fix.
void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (offscreen_.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, clientWidth_ * zoom_, clientHeight_ * zoom_), shownPicture());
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
    placeMenuBar();
}

void MainWindow::placeMenuBar() {
    const int barHeight = kMenuBarHeight * zoom_;
    menuBar_->setGeometry(0, height() - barHeight, width(), barHeight);
    menuBar_->setVisible(shellState.menuBarVisible);
}

void MainWindow::showMenuBar() {
    shellState.menuBarVisible = true;
    shellState.autoHideTick = 0;
    renderState_.menuBarVisible = true;
    placeMenuBar();
    menuBar_->raise();
    refresh();
}

void MainWindow::hideMenuBar() {
    shellState.menuBarVisible = false;
    shellState.autoHideTick = 0;
    renderState_.menuBarVisible = false;
    placeMenuBar();
    refresh();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat() && event->key() == Qt::Key_Calendar) {
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit keyDown(kKeyEnter);
            return;
        case Qt::Key_Left:
            emit keyDown(kKeyLeft);
            return;
        case Qt::Key_Right:
            emit keyDown(kKeyRight);
            return;
        case Qt::Key_Up:
            emit keyDown(kKeyUp);
            return;
        case Qt::Key_Down:
            emit keyDown(kKeyDown);
            return;
        case Qt::Key_Calendar:
            emit hotkey(kKeyCalendar);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// The button's release counts as well: a press and a release run its action once.
void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Calendar && !event->isAutoRepeat()) {
        emit hotkey(kKeyCalendar);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        emit activationChanged(isActiveWindow());
    }
    QWidget::changeEvent(event);
}
