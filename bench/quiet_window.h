/*
 * Declares two globals, a path buffer and a title row.
 */
#pragma once
#include "core/limits.h"

extern char benchTrackPath[kMaxPath];
extern int benchTitleRow;
