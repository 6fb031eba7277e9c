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

bool readDatArgument(const char* command, const char* path, DatReading* reading, std::string* error, DatKept kept) {
    DatLoad dat = loadDat(kNativeSystemCalls, path, kept);
    std::string reason = errorReason(dat.errorCode);
    DatErrorKind kind = dat.reading.error.kind;
    switch (dat.error) {
        case DatLoadError::kNone:
            *reading = std::move(dat.reading);
            return true;
        case DatLoadError::kCannotLook:
            *error = sayError(command, "cannot read the DAT '%s': %s", path, reason.c_str());
            return false;
        case DatLoadError::kNotAFile:
            *error = sayError(command, "the DAT '%s' is %s", path, kindWords(dat.kind));
            return false;
        case DatLoadError::kTooLarge:
            *error = sayError(command, "the DAT '%s' is %llu bytes, more than any DAT of discs (at most %llu)", path,
                              static_cast<unsigned long long>(dat.size), static_cast<unsigned long long>(kLargestDat));
            return false;
        case DatLoadError::kCannotRead:
            *error = sayError(command, "cannot read the DAT '%s'%s%s", path, reason.empty() ? "" : ": ",
                              reason.c_str());
            return false;
        case DatLoadError::kNotADat:
            if (kind == DatErrorKind::kCompressed || kind == DatErrorKind::kOtherEncoding) {
                *error = sayError(command, "the DAT '%s' is %s", path, datErrorWords(dat.reading.error).c_str());
            } else {
                *error = sayError(command, "%s, line %u: %s", path, dat.reading.error.line,
                                  datErrorWords(dat.reading.error).c_str());
            }
            return false;
    }
    return false;
}
