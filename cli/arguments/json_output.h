#pragma once
#include <nlohmann/json_fwd.hpp>

// A title as JSON has it: row, title (UTF-8), tracks (number, kind, file,
// size), its total size, and redump's dumps of it (name, the data track's
// number, its pregap in sectors, size, crc32 and sha1 in hex).
nlohmann::json titleJson(int row);

// Prints one JSON document on standard output. Names found on disk pass
// through as bytes; where they are not UTF-8, the invalid bytes become U+FFFD.
void printJson(const nlohmann::json& document);

// value as printJson prints it, for a value that stands depth levels deep in
// a document printed piece by piece: its lines after the first indented as
// they would be there.
std::string jsonText(const nlohmann::json& value, int depth);
