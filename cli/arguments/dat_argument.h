#pragma once
#include <vector>

#include "verify/redump_entry.h"

// The entries of the redump DAT named by --dat; false, with the line and
// what is wrong there said on standard error under command's name, when the
// file cannot be read whole.
bool readDatArgument(const char* command, const char* path, std::vector<RedumpEntry>* entries);
