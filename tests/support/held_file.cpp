#include "support/held_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#ifdef _WIN32

HeldFile::HeldFile(const std::string& path, Holding holding) {
    DWORD access = holding == Holding::kWriting ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD sharing = holding == Holding::kReading   ? FILE_SHARE_READ
                    : holding == Holding::kWriting ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                                   : 0;
    HANDLE file = CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    held_ = file != INVALID_HANDLE_VALUE;
    if (held_) handle_ = file;
}

HeldFile::~HeldFile() {
    if (held_) CloseHandle(static_cast<HANDLE>(handle_));
}

#else

HeldFile::HeldFile(const std::string& path, Holding holding) {
    descriptor_ = open(path.c_str(), holding == Holding::kWriting ? O_RDWR : O_RDONLY);
    held_ = descriptor_ >= 0 && flock(descriptor_, (holding == Holding::kReading ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
}

HeldFile::~HeldFile() {
    if (descriptor_ >= 0) close(descriptor_);
}

#endif
