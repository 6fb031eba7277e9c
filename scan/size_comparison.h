#pragma once
#include "core/app_state.h"
#include "report/controls.h"
#include "scan/scan_outcome.h"

// The end of a scan: decides whether the ordered files can stand for the
// selected title, reports each size against the table and sets Repair;
// what to do about wrong sizes is said in the words of the controls.
ScanOutcome reportSizeComparison(WindowHandle mainWindow, bool lengthMismatch, Controls controls);
