/*
 * Names the BIN files and writes the sheet that refers to them: cueSheetText takes the list
 * binFileNames built and tells from its length alone whether the tracks share a file.
 */
#include "export/cue_sheet.h"

#include "catalogue/title_table.h"
#include "core/text_format.h"
#include "disc/cd_sector.h"
#include "disc/track_file_name.h"

namespace {

std::string timeText(uint32_t sectors) {
    Msf time = msfOf(sectors);
    char text[16];
    formatText(text, sizeof text, "%02u:%02u:%02u", time.minute, time.second, time.frame);
    return text;
}

}  // namespace

std::vector<std::string> binFileNames(const std::string& name, uint32_t trackCount, BinFiles files) {
    if (files == BinFiles::kOneForTheDisc) return {name + ".bin"};
    std::vector<std::string> names;
    for (uint32_t k = 0; k < trackCount; ++k) names.push_back(redumpTrackFileName(name, k, trackCount));
    return names;
}

std::string cueSheetText(const DiscLayout& layout, const std::vector<std::string>& binNames, bool catalogLine) {
    std::string sheet = catalogLine ? "CATALOG 0000000000000\r\n" : "";
    // True for a disc of one track too, whichever BinFiles was asked for.
    bool oneFile = binNames.size() == 1;
    for (uint32_t k = 0; k < layout.spans.size(); ++k) {
        // With more than one name, k indexes binNames, so it must hold a name for each span.
        if (!oneFile || k == 0) sheet += "FILE \"" + binNames[oneFile ? 0 : k] + "\" BINARY\r\n";
        char number[8];
        formatText(number, sizeof number, "%02u", k + 1);
        sheet += std::string("  TRACK ") + number +
                 (titleTable[layout.row].tracks[k].isAudio != 0 ? " AUDIO\r\n" : " MODE1/2352\r\n");
        // Positions in the track's own file, or in the disc's one file.
        uint32_t fileStart = oneFile ? layout.spans[k].fileStart : 0, pregap = layout.pregapOf(k);
        // A pregap of 150 sectors at fileStart 1000 puts INDEX 00 at 1000 and INDEX 01 at 1150; in
        // a track's own file, at 0 and 150.
        if (pregap > 0) sheet += "    INDEX 00 " + timeText(fileStart) + "\r\n";
        sheet += "    INDEX 01 " + timeText(fileStart + pregap) + "\r\n";
    }
    return sheet;
}
