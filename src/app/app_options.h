#pragma once
// The command line of the ondivar program.
#include <string>
#include <vector>

enum class DisplayShape { FromScreen, Portrait, Landscape, Square };

struct AppOptions {
    bool help = false;
    bool version = false;
    bool demo = false;         // the bundled drive through a pseudo-terminal, connected
    std::string replayFile;    // any NMEA file the same way
    bool mute = false;         // the alert sounds start muted
    bool offscreen = false;    // Qt's offscreen platform: no display needed
    std::string framesFolder;  // every painted picture saved there as PNG
    DisplayShape shape = DisplayShape::FromScreen;
    int zoom = 0;            // whole-pixel scale for desktop screens; 0: chosen
    std::string configFile;  // another registry file
    double timeScale = 1.0;  // pauses and the one-second timer (tests)
    int runSeconds = 0;      // end by the close path after this long (0: never)
};

// False with `error` set for a bad command line.
bool parseAppOptions(const std::vector<std::string>& arguments, AppOptions& options,
                     std::string& error);

extern const char* const kAppUsage;
