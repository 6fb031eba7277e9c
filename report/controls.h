#pragma once

// Whose controls a report speaks of when it tells the user what to do next:
// the Windows program's Repair button and settings file, or the command
// line's commands and options. The rest of a report is the same for both.
enum class Controls { kWindow, kCommandLine };
