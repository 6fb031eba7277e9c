/*
 * Runs the command-line program through the shell and builds the track files it works on. A run
 * collects standard output from a pipe and standard error from a file, and returns both with the
 * exit code. Tests take a title's sizes from the table, write tracks of those sizes, right or off,
 * into a temporary folder, run the program there, and read file bytes and header fields back to
 * judge what it did.
 */
#include "cli/cli_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

CliRun trackmend(const std::string& arguments) { return trackmendAs("", arguments); }

CliRun trackmendAs(const std::string& prefix, const std::string& arguments) {
    // One file a test process: test runs of several builds may run at once.
    std::string errFile = testing::TempDir() + "trackmend-cli-stderr-" + std::to_string(getpid());
    // The arguments go in unquoted for the shell to split, so a caller quotes a title that holds
    // spaces.
    std::string command = prefix + TRACKMEND_CLI + " " + arguments + " 2>" + errFile;
    CliRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // Reads to the end before pclose, so a long output cannot fill the pipe and stall the program.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    FILE* err = fopen(errFile.c_str(), "r");
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, err)) > 0;) run.err.append(buffer, got);
    fclose(err);
    return run;
}

SetFolder::SetFolder(const std::vector<std::pair<std::string, uint64_t>>& files) {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array.
    char pattern[] = "/tmp/trackmend-cli-XXXXXX";
    path = mkdtemp(pattern);
    for (const auto& file : files) {
        FILE* out = fopen((path + "/" + file.first).c_str(), "w");
        fclose(out);
        EXPECT_EQ(truncate((path + "/" + file.first).c_str(), static_cast<off_t>(file.second)), 0);
    }
}

SetFolder::~SetFolder() { std::system(("rm -rf '" + path + "'").c_str()); }

std::vector<TableTrack> tableRow(int row, std::string* title) {
    std::ifstream data(TRACKMEND_TITLES);
    for (std::string line; std::getline(data, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string number, tracks;
        std::getline(fields, number, '\t');
        if (std::stoi(number) != row) continue;
        std::getline(fields, *title, '\t');
        std::getline(fields, tracks);
        std::istringstream tokens(tracks);
        std::vector<TableTrack> row;
        // A token is a kind letter and a byte count: A2048 becomes an audio track of 2048 bytes,
        // and another first letter means data.
        for (std::string token; tokens >> token;) row.push_back({token[0] == 'A', std::stoull(token.substr(1))});
        return row;
    }
    // An unknown row gives no tracks and leaves the title as it was.
    return {};
}

void writeTrack(const std::string& path, bool audio, uint64_t size) {
    FILE* out = fopen(path.c_str(), "wb");
    if (audio) {
        // The two counts leave out 8 and 44 bytes: a size of 44 gives 36 and 0. A smaller audio
        // size would wrap the second one.
        uint32_t riff = static_cast<uint32_t>(size - 8), data = static_cast<uint32_t>(size - 44);
        const uint8_t format[] = {16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0, 4, 0, 16, 0};
        fwrite("RIFF", 1, 4, out);
        fwrite(&riff, 4, 1, out);  // little-endian machine
        fwrite("WAVEfmt ", 1, 8, out);
        fwrite(format, 1, sizeof format, out);
        fwrite("data", 1, 4, out);
        fwrite(&data, 4, 1, out);
    }
    fclose(out);
    EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

std::string fileBytes(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < count && in.read(buffer, sizeof buffer).gcount() > 0) bytes.append(buffer, in.gcount());
    // Blocks are read whole, so asking for 44 bytes may have collected 4096.
    return bytes.substr(0, count);
}

uint32_t field(const std::string& header, size_t offset) {
    uint32_t value;
    std::memcpy(&value, header.data() + offset, 4);
    return value;
}
