#pragma once
// One program per settings file: a second start asks the first to come to the front
// and ends. Two programs on one settings file would overwrite each other's run state.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // `key` names the settings file the instance runs with.
    explicit SingleInstance(const QString& key);
    ~SingleInstance() override;

    // True when this is the first program for the key; it then listens for later ones,
    // which call `raise`. False when another one runs: it has been asked to come to the
    // front.
    bool claim(std::function<void()> raise);

  private:
    QString lockPath_;
    QString serverName_;
    int lockDescriptor_ = -1;
    QLocalServer server_;
    std::function<void()> raise_;
};
