#include "app/app_options.h"

#include <charconv>

const char* const kAppUsage =
    "Usage: ondivar [OPTION]...\n"
    "A GPS speedometer, trip computer and speed-camera warner. It reads the NMEA 0183\n"
    "sentences of a GPS receiver on a serial, USB or Bluetooth serial port.\n"
    "\n"
    "  --demo              drive through central London with the bundled demo drive,\n"
    "                      replayed at its real pace, with settings that are thrown away\n"
    "  --replay FILE       the same with any NMEA file\n"
    "  --mute              start with the alert sounds muted\n"
    "  --config FILE       keep the settings in FILE instead of\n"
    "                      ~/.config/ondivar/registry.reg (also ONDIVAR_CONFIG)\n"
    "  --display SHAPE     portrait (240x320), landscape (320x240) or square (240x240);\n"
    "                      without it the shape of a small screen, else portrait\n"
    "  --zoom N            show every pixel as N x N screen pixels\n"
    "  --offscreen         run without a display (Qt's offscreen platform)\n"
    "  --frames DIR        save every painted picture in DIR as a PNG file\n"
    "  --seconds N         end after N seconds by the normal close path\n"
    "  --help              print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "SIGTERM, SIGINT and SIGHUP save the run state, disconnect and exit with status 0.\n"
    "ONDIVAR_AUDIO_DEVICE names the ALSA device for the alert sounds (else \"default\").\n";

namespace {

bool parseWhole(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == end;
}

bool parseReal(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == end;
}

}  // namespace

bool parseAppOptions(const std::vector<std::string>& arguments, AppOptions& options,
                     std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 == arguments.size()) {
                error = argument + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--mute") {
            options.mute = true;
        } else if (argument == "--offscreen") {
            options.offscreen = true;
        } else if (argument == "--replay") {
            if (!value(options.replayFile)) {
                return false;
            }
        } else if (argument == "--frames") {
            if (!value(options.framesFolder)) {
                return false;
            }
        } else if (argument == "--config") {
            if (!value(options.configFile)) {
                return false;
            }
        } else if (argument == "--display") {
            if (!value(text)) {
                return false;
            }
            if (text == "portrait") {
                options.shape = DisplayShape::Portrait;
            } else if (text == "landscape") {
                options.shape = DisplayShape::Landscape;
            } else if (text == "square") {
                options.shape = DisplayShape::Square;
            } else {
                error = "--display takes portrait, landscape or square, not \"" + text + "\"";
                return false;
            }
        } else if (argument == "--zoom") {
            if (!value(text) || !parseWhole(text, options.zoom) || options.zoom < 1 ||
                options.zoom > 8) {
                error = "--zoom takes a whole number from 1 to 8";
                return false;
            }
        } else if (argument == "--seconds") {
            if (!value(text) || !parseWhole(text, options.runSeconds) || options.runSeconds < 1) {
                error = "--seconds takes a whole number above 0";
                return false;
            }
        } else if (argument == "--time-scale") {
            if (!value(text) || !parseReal(text, options.timeScale) || options.timeScale <= 0.0) {
                error = "--time-scale takes a number above 0";
                return false;
            }
        } else {
            error = "unknown option \"" + argument + "\"";
            return false;
        }
    }
    if (options.demo && !options.replayFile.empty()) {
        error = "--demo and --replay cannot be used together";
        return false;
    }
    return true;
}
