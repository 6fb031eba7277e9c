#pragma once
// Runs the real command-line program and builds sets for it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// The program with these arguments (shell words); standard output and error
// are captured.
CliRun trackmend(const std::string& arguments);
// The same, started through prefix (shell words: a program that runs it).
CliRun trackmendAs(const std::string& prefix, const std::string& arguments);

// A fresh folder under /tmp with files of the given sizes (sparse zeros),
// removed with everything in it at the end.
struct SetFolder {
    explicit SetFolder(const std::vector<std::pair<std::string, uint64_t>>& files);
    ~SetFolder();
    std::string path;
};

struct TableTrack {
    bool audio;
    uint64_t size;
};

// The project's own data file is the reference for what the program must do.
std::vector<TableTrack> tableRow(int row, std::string* title);
// A track file of size bytes; a WAV file gets a header that agrees with it.
void writeTrack(const std::string& path, bool audio, uint64_t size);
std::string fileBytes(const std::string& path, size_t count = std::string::npos);
uint32_t field(const std::string& header, size_t offset);
