#include "cli/arguments/dat_argument.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "verify/redump_dat.h"

bool readDatArgument(const char* command, const char* path, std::vector<RedumpEntry>* entries) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "trackmend %s: cannot read the DAT '%s'\n", command, path);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    DatReading reading = readRedumpDat(text.str());
    if (reading.errorLine != 0) {
        std::fprintf(stderr, "trackmend %s: %s, line %u: %s\n", command, path, reading.errorLine,
                     reading.error.c_str());
        return false;
    }
    *entries = std::move(reading.entries);
    return true;
}
