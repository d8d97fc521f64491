#pragma once
// Checks of the programs' option values that refuse a value in the program's own words:
// each throws CommandLineFault with the line that `line` makes of the refused value.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "cli/command_line.h"

using FaultLine = std::function<std::string(const std::string& value)>;

// A fault line that does not quote the refused value.
FaultLine fixedLine(std::string line);

// One of CLI11's checks (CLI::PositiveNumber, CLI::IsMember ...), refusing in `line`.
CLI::Validator refusedAs(CLI::Validator check, FaultLine line);

// Any value but an empty one.
CLI::Validator notEmpty(FaultLine line);

// A whole number in decimal digits from `low` to `high`, for Option::transform: it goes
// on to CLI11 in plain decimal, since CLI11 would read "010" as octal and "0x10" as
// hexadecimal.
CLI::Validator wholeNumber(std::uint64_t low, std::uint64_t high, FaultLine line);

// A file named on the command line: a word that begins with a dash is an unknown option,
// also where CLI11 would take it for a negative number ("-1").
CLI::Validator notAnOption();

// Exactly one of the names of `names`, handed on as its value (for Option::transform).
// CLI11's CheckedTransformer alone would also take the values themselves ("--display 2").
template <typename Value>
CLI::Validator oneOf(const std::map<std::string, Value>& names, FaultLine line) {
    return refusedAs(CLI::IsMember(names) & CLI::Transformer(names), std::move(line));
}
