#include "image/clone_cd.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "image/cue_parse.h"
#include "image/image_files.h"
#include "scan/track_kind.h"

namespace {

constexpr uint32_t kLeadOutPoint = 0xA2;
constexpr uint32_t kDataControl = 0x04;

// One [section] of the file: its keys in upper case, each with its value and line.
struct Section {
    std::string name;
    uint32_t line;
    std::map<std::string, std::pair<std::string, uint32_t>> values;
};

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return text;
}

std::string trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// A decimal or "0x" hexadecimal integer, the whole of text.
bool integer(const std::string& text, long long* value) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    *value = std::strtoll(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    return end != nullptr && *end == '\0' && (hex || text.find_first_not_of("-0123456789") == std::string::npos);
}

// The sections of the text; false, with an issue, for text that is no .ccd's.
bool sectionsOf(const std::string& text, ImageToc* toc, std::vector<Section>* sections) {
    uint32_t number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++number;
        if (line.size() > kLongestSheetLine) {
            toc->issues.push_back(ImageIssue(ImageIssueKind::kLineTooLong, number));
            return false;
        }
        for (char c : line) {
            unsigned char b = static_cast<unsigned char>(c);
            if ((b < 0x20 && b != '\t') || b == 0x7F) {
                toc->issues.push_back(ImageIssue(ImageIssueKind::kNotText, number));
                return false;
            }
        }
        line = trimmed(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            sections->push_back(Section{upper(trimmed(line.substr(1, line.size() - 2))), number, {}});
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos || sections->empty()) {
            toc->issues.push_back(ImageIssue(ImageIssueKind::kBadLine, number));
            return false;
        }
        sections->back().values[upper(trimmed(line.substr(0, equals)))] = {trimmed(line.substr(equals + 1)), number};
    }
    return true;
}

// The value of key as an integer; false where it is missing or no number.
bool valueOf(const Section& section, const char* key, long long* value) {
    auto found = section.values.find(key);
    return found != section.values.end() && integer(found->second.first, value);
}

void badEntry(ImageToc* toc, const Section& section) {
    toc->issues.push_back(ImageIssue(ImageIssueKind::kBadEntry, section.line));
}

}  // namespace

ImageToc readCloneCdImage(const SystemCalls& system, const std::string& path) {
    ImageToc toc;
    toc.form = ImageForm::kCloneCd;
    std::string text;
    std::vector<Section> sections;
    if (!readImageText(system, path, &toc, &text) || !sectionsOf(text, &toc, &sections)) return toc;

    // The entries of points 1 to 99 are the tracks; A2's is the lead-out.
    std::map<uint32_t, std::pair<uint32_t, uint8_t>> points;  // point: PLBA, control
    std::map<uint32_t, const Section*> trackSections;
    long long leadOut = -1;
    for (const Section& section : sections) {
        if (section.name == "DISC") {
            auto catalog = section.values.find("CATALOG");
            if (catalog != section.values.end()) toc.catalog = catalog->second.first;
        } else if (section.name.compare(0, 6, "ENTRY ") == 0) {
            long long point = 0, lba = 0, control = 0, session = 1;
            if (!valueOf(section, "POINT", &point) || !valueOf(section, "PLBA", &lba) ||
                !valueOf(section, "CONTROL", &control)) {
                badEntry(&toc, section);
                continue;
            }
            (void)valueOf(section, "SESSION", &session);
            if (session != 1) continue;  // a later session's tracks are no PC Engine disc's
            if (point == kLeadOutPoint) leadOut = lba;
            if (point < 1 || point > 99) continue;
            if (lba < 0 || lba > 100 * 60 * 75) {
                badEntry(&toc, section);
                continue;
            }
            points[uint32_t(point)] = {uint32_t(lba), uint8_t(control)};
        } else if (section.name.compare(0, 6, "TRACK ") == 0) {
            long long number = 0;
            if (integer(trimmed(section.name.substr(6)), &number) && number >= 1 && number <= 99) {
                trackSections[uint32_t(number)] = &section;
            }
        }
    }
    if (points.empty()) {
        toc.issues.push_back(ImageIssue(ImageIssueKind::kNoTracks));
        return toc;
    }

    std::string folder, name;
    splitImagePath(path, &folder, &name);
    std::string base = name.substr(0, name.rfind('.'));
    ImageFile image;
    image.named = base + ".img";
    ImageFile subcode;
    subcode.named = base + ".sub";
    subcode.type = ImageFileType::kSubchannel;
    toc.files = {image, subcode};

    uint32_t expected = points.begin()->first;
    for (const auto& [point, entry] : points) {
        if (point != expected++) {
            toc.issues.push_back(ImageIssue(ImageIssueKind::kTrackOutOfOrder));
            toc.issues.back().numbers[0] = point;
            return toc;
        }
        ImageTrack track;
        track.number = point;
        track.file = 0;
        track.index1 = entry.first;
        track.mode = (entry.second & kDataControl) != 0 ? TrackMode::kMode1Raw : TrackMode::kAudio;
        track.flags = (entry.second & 0x02) != 0 ? kFlagDigitalCopy : 0;
        auto own = trackSections.find(point);
        long long mode = 0, index0 = 0;
        if (own != trackSections.end()) {
            if (valueOf(*own->second, "MODE", &mode)) {
                track.mode = mode == 0 ? TrackMode::kAudio : mode == 2 ? TrackMode::kMode2Raw : TrackMode::kMode1Raw;
            }
            if (valueOf(*own->second, "INDEX 0", &index0) && index0 >= 0 && index0 < entry.first) {
                track.index0File = 0;
                track.index0 = uint32_t(index0);
            }
        }
        if (!toc.tracks.empty() && track.index1 <= toc.tracks.back().index1) {
            toc.issues.push_back(ImageIssue(ImageIssueKind::kPositionBackwards));
            return toc;
        }
        toc.tracks.push_back(track);
    }
    if (leadOut <= long(toc.tracks.back().index1)) {
        toc.issues.push_back(ImageIssue(ImageIssueKind::kBadEntry));
        return toc;
    }
    placeImageFiles(system, &toc);
    if (!toc.files[0].found) {
        for (ImageIssue& issue : toc.issues) {
            if (issue.kind == ImageIssueKind::kFileMissing && issue.file == 0) issue.kind = ImageIssueKind::kNoImageFile;
        }
        return toc;
    }
    layImageTracks(&toc);
    // The image holds the disc up to its lead-out: what it holds beyond is no track's.
    uint64_t needed = uint64_t(leadOut) * kRawSectorSize;
    if (toc.files[0].size < needed) {
        ImageIssue shorter(ImageIssueKind::kFileShorter);
        shorter.file = 0;
        shorter.numbers[0] = needed;
        shorter.numbers[1] = toc.files[0].size;
        toc.issues.push_back(shorter);
    } else {
        ImageTrack& last = toc.tracks.back();
        uint32_t extra = toc.leadOut - uint32_t(leadOut);
        last.pieces.back().sectors -= extra;
        last.sectors -= extra;
        toc.leadOut = uint32_t(leadOut);
        toc.issues.erase(std::remove_if(toc.issues.begin(), toc.issues.end(),
                                        [](const ImageIssue& issue) {
                                            return issue.kind == ImageIssueKind::kPartialSector && issue.file == 0;
                                        }),
                         toc.issues.end());
    }
    return toc;
}
