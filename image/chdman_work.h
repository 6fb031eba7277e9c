#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_calls.h"

// A folder of one run's own for chdman's files, inside a folder that others
// may share: "PREFIXN", the first number no other run has taken. It holds a
// lock that chdman holds too, so the folder of a run that died is known by
// its free lock, and the next run that makes one there removes it. The
// folder goes with the object.
class ChdmanWork {
public:
    enum class Fault { kNone, kCannotMake, kCannotWriteInto };

    explicit ChdmanWork(const SystemCalls& system) : system_(system) {}
    ~ChdmanWork();
    ChdmanWork(const ChdmanWork&) = delete;
    ChdmanWork& operator=(const ChdmanWork&) = delete;

    // Makes the folder in parent (a folder's path, ending in a separator);
    // kNone, or which step failed with the system's code. A folder it could
    // not write into is removed again, and folder() still names it.
    Fault make(const std::string& parent, const std::string& prefix, uint32_t* errorCode);
    const std::string& folder() const { return folder_; }  // ends in a separator

    // Runs chdman with arguments (without the program, nor the ending null)
    // in folder (its current folder there), its output and errors into the
    // work folder's log file where kept, on this process's otherwise. False
    // where it could not be started (startCode says why); exitCode is its exit.
    bool run(std::vector<const char*> arguments, const char* folder, bool keepOutput, uint32_t* startCode,
             int* exitCode);
    // The path of the log a kept run wrote.
    std::string logPath() const;
    // The last lines chdman wrote into the log, each as its progress line
    // last stood, tab first and CR LF after: what a failing run said.
    std::string lastOutput() const;

private:
    void remove();

    const SystemCalls& system_;
    std::string folder_;
    FileHandle lock_ = kNoFile;
    bool owned_ = false;  // the folder is this run's, and still there
};
