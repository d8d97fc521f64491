// The command-line tools as a person or a script starts them: --version, and a bad
// option or value ends with status 2 and one line that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

TEST(ToolCommandLine, VersionPrintsTheProgramAndItsVersion) {
    for (const std::string program : {"ondivar-nmea", "ondivar-sim"}) {
        SCOPED_TRACE(program);
        const ProgramResult result = runProgram(program, {"--version"});
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.out, program + " " ONDIVAR_VERSION "\n");
        EXPECT_EQ(result.err, "");
    }
}

TEST(ToolCommandLine, ABadOptionOrValueIsOneLineAndStatusTwo) {
    struct Row {
        const char* legend;
        std::string program;
        std::vector<std::string> arguments;
        std::string named;  // what the line must name
    };
    const Row rows[] = {
        {"nmea: unknown option", "ondivar-nmea", {"--bogus", "x.nmea"}, "--bogus"},
        {"nmea: missing value", "ondivar-nmea", {"--config"}, "--config"},
        {"nmea: malformed setting", "ondivar-nmea", {"--set", "Units", "x.nmea"}, "Units"},
        {"nmea: no input", "ondivar-nmea", {}, "INPUT"},
        {"sim: unknown option", "ondivar-sim", {"--fast"}, "--fast"},
        {"sim: bad number", "ondivar-sim", {"--epochs", "many"}, "many"},
        {"sim: version takes no value", "ondivar-sim", {"--version=2"}, "--version"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const ProgramResult result = runProgram(row.program, row.arguments);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        const std::vector<std::string> lines = splitLines(result.err);
        ASSERT_EQ(lines.size(), 1u) << result.err;
        EXPECT_EQ(lines[0].rfind(row.program + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(row.named), std::string::npos) << lines[0];
    }
}

}  // namespace
