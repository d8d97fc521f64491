#pragma once
// The program: start-up in its fixed order, the one-second duties, and both ways out.
#include <QObject>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/commands.h"

class MainWindow;
class PtyReplay;
class SignalBridge;
class SingleInstance;
class SleepWatch;
class QTemporaryDir;

class Program : public QObject {
    Q_OBJECT
  public:
    explicit Program(AppOptions options);
    ~Program() override;

    // False when the program is to end at once (another one runs, or nothing to show);
    // `exitStatus` then holds the status to end with.
    bool startUp(int& exitStatus);
    MainWindow* window() const { return window_.get(); }

    // The GPS command: connects when disconnected, disconnects otherwise.
    void toggleGps();
    // The Exit command: backlight back, a pause of a second, run state saved, quit.
    void exitProgram();
    // The system is about to sleep: save and let the receiver go, keep running.
    void saveAndDisconnect();

  private:
    void onTick();
    void buildWindowActions();
    void connectInput();
    void onCommand(int command);
    void onClosing();
    void onDisplayChange();
    bool prepareDemo(std::string& error);
    int clientHeightFor(int displayHeight) const;

    AppOptions options_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<SignalBridge> signals_;
    std::unique_ptr<SleepWatch> sleepWatch_;
    std::unique_ptr<PtyReplay> replay_;
    std::unique_ptr<QTemporaryDir> demoFolder_;
    WindowActions actions_;
    bool closed_ = false;
};
