/*
 * Gives a test a folder of its own and helpers that write, read and measure files by path. The
 * object's lifetime bounds the folder's, so files in it must be closed before it goes.
 */
#include "support/temporary_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/text.h"

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    // Keeps the names apart when two folders are made within one tick of the clock.
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path folder = fs::temp_directory_path() /
                      ("trackmend-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(folder);
    path_ = folder.string() + kPathSeparator;
    previousFolder_ = fs::current_path().string();
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Windows does not remove a process's current folder, so the process leaves it first. The
    // error_code overloads keep a failure from throwing out of the destructor.
    fs::current_path(previousFolder_, ignored);
    // A test may have taken rights away, without which the removal could fail.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void TemporaryFolder::makeCurrent() const { fs::current_path(path_); }

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One read of the whole file: the tests read exports of megabytes many times.
std::string readBytes(const std::string& path) {
    // Opened at its end, so that tellg() gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "";
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::string readPrefix(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(&bytes[0], static_cast<std::streamsize>(count));
    // A file shorter than count gives just the bytes it has.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void writeSizedFile(const std::string& path, uint64_t size, const std::string& prefix) {
    // A prefix longer than size is cut; resize_file then extends a shorter one with zeros.
    writeBytes(path, prefix.size() <= size ? prefix : prefix.substr(0, size));
    fs::resize_file(path, size);
}

uint64_t sizeOf(const std::string& path) { return fs::file_size(path); }

bool fileExists(const std::string& path) { return fs::exists(path); }
