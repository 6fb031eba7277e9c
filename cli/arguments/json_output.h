#pragma once
#include <nlohmann/json.hpp>

// Prints one JSON document on standard output. Names found on disk pass
// through as bytes; where they are not UTF-8, the invalid bytes become U+FFFD.
void printJson(const nlohmann::json& document);
