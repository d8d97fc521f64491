#include "cli/value_checks.h"

#include <charconv>

FaultLine fixedLine(std::string line) {
    return [line = std::move(line)](const std::string&) { return line; };
}

CLI::Validator refusedAs(CLI::Validator check, FaultLine line) {
    return CLI::Validator(
        [check = std::move(check), line = std::move(line)](std::string& value) {
            const std::string given = value;
            if (!check(value).empty()) {
                throw CommandLineFault(line(given));
            }
            return std::string();
        },
        "");
}

CLI::Validator notEmpty(FaultLine line) {
    return CLI::Validator(
        [line = std::move(line)](std::string& value) {
            if (value.empty()) {
                throw CommandLineFault(line(value));
            }
            return std::string();
        },
        "");
}

CLI::Validator notAnOption() {
    return CLI::Validator(
        [](std::string& value) {
            if (value.size() > 1 && value.front() == '-') {
                throw CommandLineFault("unknown option \"" + value + "\"");
            }
            return std::string();
        },
        "");
}

CLI::Validator wholeNumber(std::uint64_t low, std::uint64_t high, FaultLine line) {
    return CLI::Validator(
        [low, high, line = std::move(line)](std::string& value) {
            std::uint64_t number = 0;
            const char* end = value.data() + value.size();
            const auto read = std::from_chars(value.data(), end, number);
            if (value.empty() || read.ec != std::errc{} || read.ptr != end || number < low ||
                number > high) {
                throw CommandLineFault(line(value));
            }
            value = std::to_string(number);
            return std::string();
        },
        "");
}
