#include "cli/arguments/dat_argument.h"

#include "cli/arguments/options.h"
#include "cli/report_output.h"
#include "report/fault_words.h"

namespace {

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

bool readDatArgument(const char* command, const char* path, std::vector<RedumpEntry>* entries, std::string* error) {
    DatFile dat = readDatFile(kNativeSystemCalls, path);
    std::string reason = errorReason(dat.errorCode);
    switch (dat.error) {
        case DatFileError::kNone:
            *entries = std::move(dat.entries);
            return true;
        case DatFileError::kCannotLook:
            *error = sayError(command, "cannot read the DAT '%s': %s", path, reason.c_str());
            return false;
        case DatFileError::kNotAFile:
            *error = sayError(command, "the DAT '%s' is %s", path, kindWords(dat.kind));
            return false;
        case DatFileError::kTooLarge:
            *error = sayError(command, "the DAT '%s' is %llu bytes, more than any DAT of discs (at most %llu)", path,
                              static_cast<unsigned long long>(dat.size), static_cast<unsigned long long>(kLargestDat));
            return false;
        case DatFileError::kCannotRead:
            *error = sayError(command, "cannot read the DAT '%s'%s%s", path, reason.empty() ? "" : ": ",
                              reason.c_str());
            return false;
        case DatFileError::kNotADat:
            *error = sayError(command, "%s, line %u: %s", path, dat.datError.line, datErrorWords(dat.datError).c_str());
            return false;
    }
    return false;
}
