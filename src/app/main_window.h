#pragma once
// The main window: the display less the top bar, painted from an off-screen picture that
// is composed only when the program asks (once a second while connected, and in answer to
// the user), mirrored when "InvertScreen" is set and scaled by whole pixels on desktop
// screens. Qt's own paint events (exposes, overlays) only copy the last picture.
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <string>

#include "display/renderer.h"

class MenuBar;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // `clientWidth` x `clientHeight` pixels of the handheld's client area, each shown as
    // `zoom` x `zoom` screen pixels; `framesFolder`, when not empty, receives every
    // painted picture as a PNG file.
    MainWindow(int clientWidth, int clientHeight, int zoom, std::string framesFolder);

    RenderState& renderState() { return renderState_; }
    void startTimer();
    void stopTimer();
    bool timerActive() const { return timer_.isActive(); }
    // Composes the picture from the live records and shows it: the program's repaint.
    void repaint();
    // Composes it again without touching the live records, for a change of the frame
    // itself (the soft-key bar, the display's shape).
    void refresh();
    // The picture as last composed (before mirroring), for tests and frames.
    const QImage& offscreenPicture() const { return offscreen_; }
    int framesSaved() const { return framesSaved_; }
    // A display change: the off-screen picture is made again at the new size.
    void resizeClient(int clientWidth, int clientHeight);
    // The timer's period in milliseconds (1000 scaled for tests).
    void setTimerPeriod(int milliseconds) { timer_.setInterval(milliseconds); }
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    // Screen pixels per pixel of the handheld.
    int zoom() const { return zoom_; }

    MenuBar* menuBar() const { return menuBar_; }
    // The soft-key bar over the bottom 26 pixels of the picture, or out of the way; both
    // restart the auto-hide count.
    void showMenuBar();
    void hideMenuBar();

  signals:
    void tick();
    void tapped(int x, int y);
    void closing();
    // Enter and the arrows as the handheld's key codes.
    void keyDown(int key);
    // A press or a release of the calendar key.
    void hotkey(int key);
    void activationChanged(bool active);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void composePicture(Composition composition);
    void placeMenuBar();
    QImage shownPicture() const;
    int clientWidth_;
    int clientHeight_;
    int zoom_;
    std::string framesFolder_;
    int framesSaved_ = 0;
    RenderState renderState_;
    QImage offscreen_;
    QTimer timer_;
    MenuBar* menuBar_;
};
