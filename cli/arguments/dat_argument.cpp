#include "cli/arguments/dat_argument.h"

#include <string>

#include "cli/arguments/options.h"
#include "cli/report_output.h"
#include "platform/system_calls.h"
#include "report/fault_words.h"
#include "verify/redump_dat.h"

namespace {

// redump's DAT of every PC Engine CD disc, audio tracks and all, is a few
// megabytes; a DAT of every disc of a larger system a few dozen.
constexpr uint64_t kLargestDat = 64ull * 1024 * 1024;

const char* kindWords(FileKind kind) {
    switch (kind) {
        case FileKind::kFolder:
            return "a folder, not a DAT";
        case FileKind::kPipe:
            return "a named pipe, not a DAT file";
        case FileKind::kDevice:
            return "a device, not a DAT file";
        case FileKind::kSocket:
            return "a socket, not a DAT file";
        case FileKind::kMissing:
            return "not there";
        default:
            return "no regular file";
    }
}

}  // namespace

bool readDatArgument(const char* command, const char* path, DatReading* reading, DatKept kept) {
    // Only a regular file of a DAT's size is read: a pipe without a writer
    // would wait forever, a device never end.
    const SystemCalls& system = kNativeSystemCalls;
    FileStatus status;
    SystemResult looked = system.fileStatus(path, &status);
    if (!looked) {
        sayError(command, "cannot read the DAT '%s': %s", path, errorReason(looked.code).c_str());
        return false;
    }
    if (status.kind != FileKind::kRegular) {
        sayError(command, "the DAT '%s' is %s", path, kindWords(status.kind));
        return false;
    }
    if (status.size > kLargestDat) {
        sayError(command, "the DAT '%s' is %llu bytes, more than any DAT of discs (at most %llu)", path,
                 static_cast<unsigned long long>(status.size), static_cast<unsigned long long>(kLargestDat));
        return false;
    }
    FileHandle file = kNoFile;
    uint64_t size = 0;
    std::string text;
    uint32_t got = 0;
    SystemResult read = system.openForReading(path, &file);
    if (read) read = system.fileSize(file, &size);
    if (read && size <= kLargestDat) {
        text.resize(size);
        read = system.readFile(file, &text[0], static_cast<uint32_t>(size), &got);
    }
    if (file != kNoFile) system.closeFile(file);
    if (!read || size > kLargestDat || got != size) {
        std::string reason = errorReason(read.code);
        sayError(command, "cannot read the DAT '%s'%s%s", path, reason.empty() ? "" : ": ", reason.c_str());
        return false;
    }
    *reading = readRedumpDat(text, kept);
    DatErrorKind kind = reading->error.kind;
    if (kind == DatErrorKind::kCompressed || kind == DatErrorKind::kOtherEncoding) {
        sayError(command, "the DAT '%s' is %s", path, datErrorWords(reading->error).c_str());
        return false;
    }
    if (kind != DatErrorKind::kNone) {
        sayError(command, "%s, line %u: %s", path, reading->error.line, datErrorWords(reading->error).c_str());
        return false;
    }
    return true;
}
