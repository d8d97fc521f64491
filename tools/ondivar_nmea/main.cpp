#include <cstdio>
#include <string>
#include <vector>

#include "ondivar_nmea/nmea_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return runNmeaTool(arguments, stdout, stderr);
}
