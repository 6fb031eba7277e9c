#pragma once
#include <cstdint>


// check and repair of the one set that [TITLE] PATH names: the report, or with
// json one JSON document (folder, row, title, status, detail, tracks and the
// report's text); the exit code of its outcome.
int runOneSet(const char* command, int argc, char** argv, bool repair, uint32_t limitBytes, bool allowDataLoss,
              bool json);
