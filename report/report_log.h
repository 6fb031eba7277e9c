#pragma once
#include <cstdint>

#include "report/text_format.h"

// Every result, warning and error reaches the user through these. Each call
// formats into its own kMessageBufferSize buffer; a longer text is cut and
// still ends in CR LF.

void appendReport(const char* format, ...) TRACKMEND_PRINTF(1, 2);

// The format ends in " : " so that the system's text for the last error
// follows on the same line. Returns the error code captured on entry.
uint32_t reportError(const char* format, ...) TRACKMEND_PRINTF(1, 2);

// As reportError, but in an error box, for failures before the window exists.
uint32_t reportFatalError(const char* format, ...) TRACKMEND_PRINTF(1, 2);
