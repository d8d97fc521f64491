#pragma once
// SIGTERM, SIGINT and SIGHUP turned into a Qt signal on the user-interface thread, so
// they take the program's normal close path (save the run state, disconnect, exit 0).
#include <QObject>
#include <QSocketNotifier>
#include <memory>

class SignalBridge : public QObject {
    Q_OBJECT
  public:
    SignalBridge();
    ~SignalBridge() override;

  signals:
    void closeRequested();

  private:
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};
