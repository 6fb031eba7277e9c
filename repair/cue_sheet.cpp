#include "repair/cue_sheet.h"

#include "catalogue/title_table.h"
#include "core/app_state.h"
#include "platform/errors.h"
#include "platform/system_calls.h"
#include "platform/text.h"
#include "report/report_log.h"
#include "report/text_format.h"

namespace {

// The longest name the scan records plus the longest rest of an entry (a data
// track with a pregap line), so that no entry is ever cut.
constexpr uint32_t kEntryBufferSize = kMaxPath + 96;

const char* pregapText(uint8_t kind, uint8_t previousKind) {
    if (kind == previousKind) return "";
    return kind != 0 ? "    PREGAP 00:02:00\r\n" : "    PREGAP 00:03:00\r\n";
}

}  // namespace

void upperCaseAscii(char* text) {
    for (; *text != '\0'; ++text) {
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 32);
    }
}

int writeCueSheet(const char* path) {
    FileHandle file = systemCalls->createOrReplace(path);
    if (file == kNoFile) {
        reportError("Error: Cannot open '%s' file for writing : ", path);
        return 0;
    }
    const TrackSpec* tracks = titleTable[appState.selectedTitle].tracks;
    uint8_t previousKind = tracks[0].isAudio;
    uint32_t firstFailure = 0;
    bool allWritten = true;
    for (uint32_t i = 0; i < appState.expectedTrackCount; ++i) {
        uint8_t kind = tracks[i].isAudio;
        const char* pregap = pregapText(kind, previousKind);
        previousKind = kind;
        // Windows matches names without regard to case, so the sheet may name
        // the files in capitals; elsewhere it must name them as they are stored.
        char* name = appState.trackFiles[i].name;
        if (kFileNamesIgnoreCase) upperCaseAscii(name);
        char entry[kEntryBufferSize];
        uint32_t length = formatText(entry, sizeof entry, "FILE \"%s\" %s\r\n  TRACK %.2u %s\r\n%s    INDEX 01 00:00:00\r\n",
                                     name, kind != 0 ? "WAVE" : "BINARY", i + 1, kind != 0 ? "AUDIO" : "MODE1/2048",
                                     pregap);
        uint32_t transferred = 0;
        if (!systemCalls->writeFile(file, entry, length, &transferred) || transferred != length) {
            // The report comes after the last entry; it names the first failure.
            if (allWritten) firstFailure = lastErrorCode();
            allWritten = false;
        }
    }
    if (!allWritten) {
        setLastErrorCode(firstFailure);
        reportError("Error: Write operation failed : ");
    }
    systemCalls->closeFile(file);
    return allWritten ? 1 : 0;
}
