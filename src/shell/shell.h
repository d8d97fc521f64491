#pragma once
// The shell's duties: what the link, the one-second timer, the commands, the keys and the
// taps ask of the program's window. The program implements every one of them and the
// tests use a recording fake, so a duty can never be silently missing. Only what needs
// the window is here: work that runs without it (the link, the logs, the clock) is
// called directly, and the services the window lends are the device hooks
// (platform/device_hooks.h). Everything is called on the user-interface thread.
#include <string_view>

class Shell {
  public:
    virtual ~Shell() = default;

    // The picture: composed from the live records and shown. Composing lowers the
    // sentence freshness counters and advances the graphs, so it runs only when asked.
    virtual void repaint() = 0;
    // The soft-key bar over the bottom of the picture, or out of the way; both restart the
    // auto-hide count. The picture is refreshed without touching the live records.
    virtual void showMenuBar() = 0;
    virtual void hideMenuBar() = 0;
    // The left soft key's text from "Button".
    virtual void setSoftKeyLabel() = 0;
    virtual void bringToFront() = 0;

    // The one-second timer; starting sets `timerRunning`, stopping clears it.
    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;

    // After the reconnect question was answered Yes: a pause of a second, then connect.
    virtual void reconnectSoon() = 0;
    // The reconnect question with the error icon; true on Yes.
    virtual bool askReconnect(std::string_view text) = 0;

    // A dialog by number (shell/dialog_table.h), modal: returns when it has closed.
    virtual void openDialog(int dialog) = 0;

    // The Exit command's way out, and Ctrl+Q's (the hardware button let go, then close).
    virtual void exitProgram() = 0;
    virtual void quit() = 0;
};
