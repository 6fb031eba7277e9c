#pragma once
#include <string>

// A file held open the way another program holds it, for as long as the
// object lives: by the system's own calls, not this program's, so that what
// an open of this program makes of it is the system's answer.
enum class Holding {
    kReading,  // read, shared with other readers (POSIX: a shared lock)
    kAlone,    // shared with no one (POSIX: an exclusive lock)
    // Written, shared with readers and writers, as an editor or a copy
    // holds a file (Windows' sharing; POSIX has no such hold, which takes
    // no lock: there it is kAlone)
    kWriting,
};

class HeldFile {
public:
    HeldFile(const std::string& path, Holding holding);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return held_; }

private:
    bool held_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};
