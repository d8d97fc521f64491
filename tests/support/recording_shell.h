#pragma once
// A shell that only records which duties it was asked for, in order, with what the
// modal flag said while each ran. Tests set the answer of the reconnect question and may
// add what a duty does to the records through `onDuty`.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

class RecordingShell : public Shell {
  public:
    std::vector<std::string> calls;
    std::vector<bool> modalDuring;                   // the modal flag while each call ran
    std::function<bool()> modalFlag;                 // how to read it; none: recorded as false
    std::function<void(const std::string&)> onDuty;  // runs after each recorded duty
    bool answerYes = false;                          // the answer to the reconnect question
    std::vector<std::string> questions;

    // How many times `duty` was asked for.
    int count(std::string_view duty) const {
        int n = 0;
        for (const std::string& call : calls) {
            n += call == duty ? 1 : 0;
        }
        return n;
    }

    void repaint() override { record("repaint"); }
    void showMenuBar() override { record("showMenuBar"); }
    void hideMenuBar() override { record("hideMenuBar"); }
    void setSoftKeyLabel() override { record("setSoftKeyLabel"); }
    void bringToFront() override { record("bringToFront"); }
    void startTimer() override { record("startTimer"); }
    void stopTimer() override { record("stopTimer"); }
    void reconnectSoon() override { record("reconnect"); }
    bool askReconnect(std::string_view text) override {
        questions.emplace_back(text);
        record("askReconnect");
        return answerYes;
    }
    void openDialog(int dialog) override { record("dialog " + std::to_string(dialog)); }
    void exitProgram() override { record("exitProgram"); }
    void quit() override { record("quit"); }

  private:
    void record(const std::string& duty) {
        calls.push_back(duty);
        modalDuring.push_back(modalFlag ? modalFlag() : false);
        if (onDuty) {
            onDuty(duty);
        }
    }
};
