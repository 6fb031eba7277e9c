#pragma once

#include <string>

// Resolves a TITLE argument to one row; on none or several matches it reports
// them (the first line in error) and returns false.
bool resolveTitle(const char* command, const char* argument, int* row, std::string* error);

// The rows a user's TITLE argument names: a row number, an exact title, or
// else every title that holds the text. Returns their number.
int lookUpTitle(const char* argument, int* rows);
