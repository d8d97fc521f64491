// ondivar-cameras: turns an OpenStreetMap extract into the camera file Ondivar warns from.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cameras_osm/osm_cameras.h"
#include "cli/command_line.h"
#include "cli/value_checks.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitInput = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: ondivar-cameras [OPTION]... INPUT OUTPUT\n"
    "Reads the OpenStreetMap extract INPUT (.osm.pbf, .osm, .osm.bz2 or .osm.gz) and\n"
    "writes its speed cameras (highway=speed_camera nodes and the devices of enforcement\n"
    "relations), red-light cameras and average-speed cameras as the camera file OUTPUT\n"
    "(\"-\" for standard output), with the OSM node id as identifier. A camera without a\n"
    "readable maxspeed is kept with limit 0.\n"
    "\n"
    "  --units kmh|mph   the unit of the limits, the one your speeds are shown in\n"
    "                    (default kmh)\n"
    "  --report          print on standard error what was found, written and dropped,\n"
    "                    and the maxspeed values that could not be used as they stand\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 when INPUT cannot be read or OUTPUT written, 2 bad options.\n";

struct Options {
    std::string input;
    std::string output;
    bool mph = false;
    bool report = false;
    bool help = false;
    bool version = false;
};

const std::map<std::string, bool> kUnitIsMph = {{"kmh", false}, {"mph", true}};

bool parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error) {
    CLI::App app;
    prepareParser(app);
    std::vector<std::string> files;
    app.add_flag("-h,--help", options.help);
    app.add_flag("--version", options.version);
    app.add_flag("--report", options.report);
    app.add_option("--units", options.mph)
        ->transform(oneOf(kUnitIsMph, [](const std::string& unit) {
            return "--units takes kmh or mph, not \"" + unit + "\"";
        }));
    app.add_option("FILES", files)->check(notAnOption());
    const CommandLineWords words = {
        [](const std::string&) { return std::string("--units needs kmh or mph"); },
        unknownFlagWithValue,
    };
    if (!readCommandLine(app, arguments, words, error)) {
        return false;
    }
    if (options.help || options.version) {
        return true;
    }
    if (files.size() != 2) {
        error = "needs INPUT and OUTPUT, " + std::to_string(files.size()) + " given";
        return false;
    }
    options.input = files[0];
    options.output = files[1];
    return true;
}

int fail(int status, const std::string& message) {
    const char* const help = status == kExitUsage ? " (see ondivar-cameras --help)" : "";
    std::fprintf(stderr, "ondivar-cameras: %s%s\n", message.c_str(), help);
    return status;
}

// A failed conversion leaves no half-written camera file behind: the file is written
// beside its place and moved there at the end.
int convertToFile(const Options& options, ConversionReport& report) {
    std::string error;
    if (options.output == "-") {
        return convertExtract(options.input, options.mph, std::cout, report, error)
                   ? kExitOk
                   : fail(kExitInput, options.input + ": " + error);
    }
    const std::string partial = options.output + ".part";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
        return fail(kExitInput, "cannot write " + partial);
    }
    const bool converted = convertExtract(options.input, options.mph, out, report, error);
    out.close();
    if (!converted || !out) {
        std::remove(partial.c_str());
        return fail(kExitInput,
                    converted ? "cannot write " + partial : options.input + ": " + error);
    }
    if (std::rename(partial.c_str(), options.output.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail(kExitInput, "cannot write " + options.output);
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        return fail(kExitUsage, error);
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (options.version) {
        std::fputs("ondivar-cameras " ONDIVAR_VERSION "\n", stdout);
        return kExitOk;
    }
    ConversionReport report;
    const int status = convertToFile(options, report);
    if (status == kExitOk && options.report) {
        printReport(report, std::cerr);
    }
    return status;
}
