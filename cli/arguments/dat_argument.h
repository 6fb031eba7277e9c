#pragma once
#include <string>

#include "work/dat_load.h"

// The redump DAT named by --dat: its entries, and as much of the DAT as kept
// says; false, with the line and what is wrong there (or what the file is
// instead of a DAT's text: compressed, UTF-16) said on standard error under
// command's name (the line in error), when the file cannot be read whole.
bool readDatArgument(const char* command, const char* path, DatReading* reading, std::string* error,
                     DatKept kept = DatKept::kNames);
