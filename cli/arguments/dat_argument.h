#pragma once
#include <string>
#include <vector>

#include "work/dat_file.h"

// The entries of the redump DAT named by --dat; false, with the line and
// what is wrong there said on standard error under command's name (the
// line in error), when the file cannot be read whole.
bool readDatArgument(const char* command, const char* path, std::vector<RedumpEntry>* entries, std::string* error);
