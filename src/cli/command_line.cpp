#include "cli/command_line.h"

#include <algorithm>

CommandLineFault::CommandLineFault(std::string line)
    : CLI::ParseError("CommandLineFault", std::move(line), CLI::ExitCodes::ValidationError) {}

std::string unknownFlagWithValue(const std::string& flag, const std::string& value) {
    return "unknown option \"" + flag + "=" + value + "\"";
}

void prepareParser(CLI::App& app) {
    app.set_help_flag();
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

namespace {

// The arguments as CLI11 is to see them, last first as it takes them; false with `error`
// set for a flag given a value. CLI11 would read `--NAME=` as a bare `--NAME` and take
// the next argument for its value (`--log= drive.nmea` would log into the drive), and
// would let a flag take a value (`--demo=false`); the programs have always read the one
// as an empty value, which their checks refuse, and refused the other.
bool preparedArguments(const CLI::App& app, const std::vector<std::string>& arguments,
                       const CommandLineWords& words, std::vector<std::string>& prepared,
                       std::string& error) {
    prepared.clear();
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        optionsEnded = optionsEnded || argument == "--";
        const std::size_t equals = argument.find('=');
        const CLI::Option* option =
            !optionsEnded && argument.starts_with("--") && equals != std::string::npos
                ? app.get_option_no_throw(argument.substr(0, equals))
                : nullptr;
        if (option != nullptr && option->get_items_expected_max() == 0) {
            error = words.flagValue(argument.substr(0, equals), argument.substr(equals + 1));
            return false;
        }
        if (option != nullptr && equals + 1 == argument.size()) {
            prepared.push_back(argument.substr(0, equals));
            prepared.emplace_back();
        } else {
            prepared.push_back(argument);
        }
    }
    std::reverse(prepared.begin(), prepared.end());
    return true;
}

}  // namespace

bool readCommandLine(CLI::App& app, const std::vector<std::string>& arguments,
                     const CommandLineWords& words, std::string& error) {
    std::vector<std::string> prepared;
    if (!preparedArguments(app, arguments, words, prepared, error)) {
        return false;
    }
    try {
        app.parse(prepared);
        return true;
    } catch (const CommandLineFault& fault) {
        error = fault.what();
    } catch (const CLI::ExtrasError&) {
        error = "unknown option \"" + app.remaining().front() + "\"";
    } catch (const CLI::ArgumentMismatch&) {
        // Only the last argument can lack its value.
        error = words.missingValue(arguments.back());
    } catch (const CLI::ParseError& other) {
        error = other.what();
    }
    return false;
}
