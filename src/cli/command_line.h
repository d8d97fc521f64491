#pragma once
// What the four programs' command lines share on top of CLI11: each program prints its
// own --help text, a repeated option keeps its last value, and every fault ends the parse
// with one line in the program's own words.
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

// A fault found by one of the programs' value checks, holding the whole line to print.
// CLI11 passes it on untouched: it rewords only its own ValidationError.
class CommandLineFault : public CLI::ParseError {
  public:
    explicit CommandLineFault(std::string line);
};

// A program's lines for the faults that the parse itself finds.
struct CommandLineWords {
    // `option`, as it was typed, given last and so without its value.
    std::function<std::string(const std::string& option)> missingValue;
    // A flag given a value: `--demo=1` is flag "--demo", value "1".
    std::function<std::string(const std::string& flag, const std::string& value)> flagValue;
};

// The flagValue of most programs: `unknown option "--demo=1"`, as if the flag were not known.
std::string unknownFlagWithValue(const std::string& flag, const std::string& value);

// Takes CLI11's own --help away and lets a repeated option keep its last value; call it
// before adding the options.
void prepareParser(CLI::App& app);

// Parses `arguments` (without the program's name). False with `error` set to one line:
// the check's own line for a refused value, the program's `words` for a missing value or
// a flag's value, and `unknown option "ARGUMENT"` for an argument it does not take.
bool readCommandLine(CLI::App& app, const std::vector<std::string>& arguments,
                     const CommandLineWords& words, std::string& error);
