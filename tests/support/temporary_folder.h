#pragma once
#include <cstdint>
#include <string>

// A fresh empty folder under the system's temporary folder, removed with its
// contents when the object goes. The process's current folder is restored too.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder with the path separator at its end.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    void makeCurrent() const;

private:
    std::string path_;
    std::string previousFolder_;
};

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
std::string readPrefix(const std::string& path, size_t count);
// A file of the given size, zeros unless a prefix is given.
void writeSizedFile(const std::string& path, uint64_t size, const std::string& prefix = "");
uint64_t sizeOf(const std::string& path);
bool fileExists(const std::string& path);
