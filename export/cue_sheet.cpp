#include "export/cue_sheet.h"

#include <algorithm>

#include "catalogue/title_summary.h"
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

bool isWaveName(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0; }

bool keepsWithin(uint32_t value, uint32_t limit) { return limit == 0 || value <= limit; }

bool keepsWithin(const SheetMeasure& measure, const DeviceLayout& device) {
    return keepsWithin(measure.longestLine, device.longestLine) && keepsWithin(measure.bytes, device.largestSheet) &&
           keepsWithin(measure.longestFileName, device.longestFileName);
}

}  // namespace

std::vector<std::string> binFileNames(const std::string& name, uint32_t trackCount, BinFiles files) {
    if (files == BinFiles::kOneForTheDisc) return {name + ".bin"};
    std::vector<std::string> names;
    for (uint32_t k = 0; k < trackCount; ++k) names.push_back(redumpTrackFileName(name, k, trackCount));
    return names;
}

std::vector<std::string> trackFileNames(const std::string& name, int row, BinFiles files, AudioFiles audio) {
    std::vector<std::string> names = binFileNames(name, summarizeTitle(row).trackCount, files);
    if (audio == AudioFiles::kWave && files == BinFiles::kOnePerTrack) {
        for (uint32_t k = 0; k < names.size(); ++k) {
            if (titleTable[row].tracks[k].isAudio != 0) names[k].replace(names[k].size() - 4, 4, ".wav");
        }
    }
    return names;
}

std::string cueSheetText(const DiscLayout& layout, const std::vector<std::string>& fileNames, bool catalogLine) {
    std::string sheet = catalogLine ? "CATALOG 0000000000000\r\n" : "";
    bool oneFile = fileNames.size() == 1;
    for (uint32_t k = 0; k < layout.spans.size(); ++k) {
        const std::string& file = fileNames[oneFile ? 0 : k];
        if (!oneFile || k == 0) sheet += "FILE \"" + file + (isWaveName(file) ? "\" WAVE\r\n" : "\" BINARY\r\n");
        char number[8];
        formatText(number, sizeof number, "%02u", k + 1);
        sheet += std::string("  TRACK ") + number +
                 (titleTable[layout.row].tracks[k].isAudio != 0 ? " AUDIO\r\n" : " MODE1/2352\r\n");
        // Positions in the track's own file, or in the disc's one file.
        uint32_t fileStart = oneFile ? layout.spans[k].fileStart : 0, pregap = layout.pregapOf(k);
        if (pregap > 0) sheet += "    INDEX 00 " + timeText(fileStart) + "\r\n";
        sheet += "    INDEX 01 " + timeText(fileStart + pregap) + "\r\n";
    }
    return sheet;
}

SheetMeasure measureSheet(const std::string& sheet) {
    SheetMeasure measure{0, static_cast<uint32_t>(sheet.size()), 0};
    for (size_t start = 0; start < sheet.size();) {
        size_t end = sheet.find("\r\n", start);
        if (end == std::string::npos) end = sheet.size();
        measure.longestLine = std::max(measure.longestLine, static_cast<uint32_t>(end - start));
        if (sheet.compare(start, 6, "FILE \"") == 0) {
            size_t close = sheet.find('"', start + 6);
            if (close != std::string::npos && close < end) {
                measure.longestFileName = std::max(measure.longestFileName, static_cast<uint32_t>(close - start - 6));
            }
        }
        start = end + 2;
    }
    return measure;
}

SheetFit sheetFitFor(const DeviceLayout& device, const DiscLayout& layout, const std::string& name, bool catalogLine) {
    SheetMeasure own = measureSheet(cueSheetText(layout, trackFileNames(name, layout.row, device.files, device.audio),
                                                 catalogLine));
    if (keepsWithin(own, device)) return SheetFit{true, device.files, own};
    if (device.files == BinFiles::kOnePerTrack) {
        std::vector<std::string> oneFile = trackFileNames(name, layout.row, BinFiles::kOneForTheDisc, device.audio);
        SheetMeasure one = measureSheet(cueSheetText(layout, oneFile, catalogLine));
        if (keepsWithin(one, device)) return SheetFit{true, BinFiles::kOneForTheDisc, one};
    }
    return SheetFit{false, device.files, own};
}
