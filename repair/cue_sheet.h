#pragma once

// Writes the CUE sheet of the selected title for the ordered track files,
// created or replaced under path. Returns 1 when every entry was written
// whole, 0 after a failure it has reported.
int writeCueSheet(const char* path);

// A-z become A-Z in place; every other byte, those from 0x80 up included,
// stays as it is.
void upperCaseAscii(char* text);
