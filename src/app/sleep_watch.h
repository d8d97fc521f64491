#pragma once
// The system's announcement that it is about to sleep (logind's PrepareForSleep on the
// system bus): the moment to save the run state and let the receiver go, as the handheld
// did when its memory ran low. Without a system bus nothing is watched.
#include <QObject>

class SleepWatch : public QObject {
    Q_OBJECT
  public:
    SleepWatch();

  signals:
    void aboutToSleep();

  private slots:
    void onPrepareForSleep(bool starting);
};
