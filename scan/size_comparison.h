#pragma once
#include "core/app_state.h"
#include "scan/scan_outcome.h"

// The end of a scan: decides whether the ordered files can stand for the
// selected title, reports each size against the table and sets Repair.
ScanOutcome reportSizeComparison(WindowHandle mainWindow, bool lengthMismatch);
