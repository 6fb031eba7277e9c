#pragma once
#include <map>
#include <string>

// The settings keys as the engine left them.
extern std::map<std::string, std::string> fakeSettings;
