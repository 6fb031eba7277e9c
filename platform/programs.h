#pragma once

// Whether a program of that name would start when run by name, as the
// system looks for it: on Windows "NAME.exe" beside this program, in the
// system's folders, the current one and those of PATH; elsewhere in the
// folders of PATH.
bool programIsFound(const char* name);
