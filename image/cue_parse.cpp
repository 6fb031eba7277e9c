#include "image/cue_parse.h"

#include <cstring>

#include "disc/cd_sector.h"
#include "scan/track_kind.h"

namespace {

constexpr uint32_t kMostTracks = 99;

struct FileTypeWord {
    const char* word;
    ImageFileType type;
};

// The words emulators take for a FILE's type: CDRWIN's, and those Mednafen
// and others add for compressed audio.
constexpr FileTypeWord kFileTypes[] = {
    {"BINARY", ImageFileType::kBinary}, {"MOTOROLA", ImageFileType::kMotorola}, {"WAVE", ImageFileType::kWave},
    {"WAV", ImageFileType::kWave},      {"AIFF", ImageFileType::kAiff},         {"MP3", ImageFileType::kMp3},
    {"OGG", ImageFileType::kOgg},       {"VORBIS", ImageFileType::kOgg},        {"FLAC", ImageFileType::kFlac},
};

// Commands that say nothing of the TOC: REM, CD-TEXT's, ISRC.
constexpr const char* kSilentCommands[] = {"REM",    "TITLE",   "PERFORMER", "SONGWRITER", "COMPOSER",
                                           "ARRANGER", "MESSAGE", "DISC_ID",   "GENRE",      "TOC_INFO1",
                                           "TOC_INFO2", "UPC_EAN", "SIZE_INFO", "ISRC"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line: a quoted one whole (without its quotes), the others
// up to a blank.
std::vector<std::string> wordsOf(const std::string& line, bool* unclosedQuote) {
    std::vector<std::string> words;
    *unclosedQuote = false;
    size_t at = 0;
    while (true) {
        while (at < line.size() && isBlank(line[at])) ++at;
        if (at == line.size()) return words;
        if (line[at] == '"') {
            size_t end = line.find('"', at + 1);
            if (end == std::string::npos) {
                *unclosedQuote = true;
                return words;
            }
            words.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            size_t end = at;
            while (end < line.size() && !isBlank(line[end])) ++end;
            words.push_back(line.substr(at, end - at));
            at = end;
        }
    }
}

// A FILE line's name and type: a quoted name, or every word but the last.
bool fileLine(const std::string& line, size_t after, std::string* name, std::string* type) {
    size_t at = after;
    while (at < line.size() && isBlank(line[at])) ++at;
    size_t end = line.size();
    while (end > at && isBlank(line[end - 1])) --end;
    size_t typeStart = end;
    while (typeStart > at && !isBlank(line[typeStart - 1])) --typeStart;
    *type = line.substr(typeStart, end - typeStart);
    size_t nameEnd = typeStart;
    while (nameEnd > at && isBlank(line[nameEnd - 1])) --nameEnd;
    if (nameEnd == at || type->empty()) return false;
    if (line[at] == '"') {
        if (nameEnd - at < 2 || line[nameEnd - 1] != '"') return false;
        *name = line.substr(at + 1, nameEnd - at - 2);
    } else {
        *name = line.substr(at, nameEnd - at);
    }
    return !name->empty() && name->find('"') == std::string::npos;
}

bool number(const std::string& word, uint32_t most, uint32_t* value) {
    if (word.empty() || word.size() > 3) return false;
    uint32_t n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + uint32_t(c - '0');
    }
    if (n > most) return false;
    *value = n;
    return true;
}

// "MM:SS:FF" in sectors.
bool msfWord(const std::string& word, uint32_t* sectors) {
    size_t first = word.find(':'), second = word.find(':', first == std::string::npos ? 0 : first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    uint32_t m = 0, s = 0, f = 0;
    if (!number(word.substr(0, first), 999, &m) || !number(word.substr(first + 1, second - first - 1), 59, &s) ||
        !number(word.substr(second + 1), kSectorsPerSecond - 1, &f)) {
        return false;
    }
    *sectors = (m * 60 + s) * kSectorsPerSecond + f;
    return true;
}

bool fileTypeNamed(const std::string& word, ImageFileType* type) {
    for (const FileTypeWord& entry : kFileTypes) {
        if (sameNameIgnoringCase(word.c_str(), entry.word)) {
            *type = entry.type;
            return true;
        }
    }
    return false;
}

bool isSilent(const std::string& word) {
    for (const char* command : kSilentCommands) {
        if (sameNameIgnoringCase(word.c_str(), command)) return true;
    }
    return false;
}

bool isText(unsigned char c) { return c >= 0x20 ? c != 0x7F : c == '\t'; }

class SheetReading {
public:
    explicit SheetReading(ImageToc* toc) : toc_(*toc) {}

    // False once the sheet cannot be read further.
    bool line(const std::string& text, uint32_t number);
    void end();

private:
    void issue(ImageIssueKind kind, std::string word = {}, uint64_t value = 0) {
        ImageIssue found{kind, line_};
        found.text = std::move(word);
        found.numbers[0] = value;
        if (!toc_.tracks.empty()) found.track = toc_.tracks.back().number;
        toc_.issues.push_back(std::move(found));
    }
    bool file(const std::string& text, size_t after);
    bool track(const std::vector<std::string>& words);
    bool index(const std::vector<std::string>& words);
    bool gap(const std::vector<std::string>& words, bool before);
    void flags(const std::vector<std::string>& words);

    ImageToc& toc_;
    uint32_t line_ = 0;
    uint32_t lastIndex_ = 0;       // of the current track
    uint32_t lastPosition_ = 0;    // the last INDEX position in the current file
    bool fileHasTrack_ = true;
    uint32_t fileLine_ = 0;
};

bool SheetReading::line(const std::string& text, uint32_t number) {
    line_ = number;
    if (text.size() > kLongestSheetLine) {
        issue(ImageIssueKind::kLineTooLong);
        return false;
    }
    for (char c : text) {
        if (!isText(static_cast<unsigned char>(c))) {
            issue(ImageIssueKind::kNotText);
            return false;
        }
    }
    bool unclosed = false;
    std::vector<std::string> words = wordsOf(text, &unclosed);
    if (words.empty() && !unclosed) return true;
    if (unclosed && words.empty()) {
        issue(ImageIssueKind::kBadLine);
        return true;
    }
    const std::string& command = words[0];
    if (isSilent(command)) return true;
    if (unclosed && !sameNameIgnoringCase(command.c_str(), "FILE")) {
        issue(ImageIssueKind::kBadLine, command);
        return true;
    }
    if (sameNameIgnoringCase(command.c_str(), "FILE")) return file(text, text.find_first_not_of(" \t") + 4);
    if (sameNameIgnoringCase(command.c_str(), "TRACK")) return track(words);
    if (sameNameIgnoringCase(command.c_str(), "INDEX")) return index(words);
    if (sameNameIgnoringCase(command.c_str(), "PREGAP")) return gap(words, true);
    if (sameNameIgnoringCase(command.c_str(), "POSTGAP")) return gap(words, false);
    if (sameNameIgnoringCase(command.c_str(), "FLAGS")) {
        flags(words);
    } else if (sameNameIgnoringCase(command.c_str(), "CATALOG")) {
        if (words.size() != 2) issue(ImageIssueKind::kBadLine, command);
        if (words.size() == 2) toc_.catalog = words[1];
    } else if (sameNameIgnoringCase(command.c_str(), "CDTEXTFILE")) {
        issue(ImageIssueKind::kIgnoredLine, command);
    } else {
        issue(ImageIssueKind::kUnknownCommand, command);
    }
    return true;
}

bool SheetReading::file(const std::string& text, size_t after) {
    std::string name, type;
    if (!fileLine(text, after, &name, &type)) {
        issue(ImageIssueKind::kBadLine, "FILE");
        return false;
    }
    ImageFile file;
    file.named = name;
    if (!fileTypeNamed(type, &file.type)) {
        issue(ImageIssueKind::kUnknownFileType, type);
        return false;
    }
    if (!fileHasTrack_) {
        ImageIssue unused{ImageIssueKind::kFileWithoutTrack, fileLine_};
        unused.file = uint32_t(toc_.files.size() - 1);
        toc_.issues.push_back(unused);
    }
    toc_.files.push_back(std::move(file));
    fileHasTrack_ = false;
    fileLine_ = line_;
    lastPosition_ = 0;
    return true;
}

bool SheetReading::track(const std::vector<std::string>& words) {
    uint32_t n = 0;
    TrackMode mode = TrackMode::kAudio;
    if (words.size() != 3 || !number(words[1], 999, &n)) {
        issue(ImageIssueKind::kBadLine, words[0]);
        return false;
    }
    if (!trackModeNamed(words[2].c_str(), &mode)) {
        issue(ImageIssueKind::kUnknownTrackMode, words[2]);
        return false;
    }
    if (toc_.files.empty()) {
        issue(ImageIssueKind::kTrackBeforeFile);
        return false;
    }
    if (toc_.tracks.size() == kMostTracks) {
        issue(ImageIssueKind::kTooManyTracks);
        return false;
    }
    uint32_t expected = toc_.tracks.empty() ? 1 : toc_.tracks.back().number + 1;
    if (n != expected || n == 0) {
        issue(ImageIssueKind::kTrackOutOfOrder, {}, n);
        return false;
    }
    ImageTrack track;
    track.number = n;
    track.mode = mode;
    toc_.tracks.push_back(track);
    lastIndex_ = 0;
    return true;
}

bool SheetReading::index(const std::vector<std::string>& words) {
    uint32_t n = 0, position = 0;
    if (words.size() != 3 || !number(words[1], 99, &n) || !msfWord(words[2], &position)) {
        issue(ImageIssueKind::kBadLine, words[0]);
        return false;
    }
    if (toc_.tracks.empty()) {
        issue(ImageIssueKind::kIndexBeforeTrack);
        return false;
    }
    ImageTrack& track = toc_.tracks.back();
    bool first = track.index0 == kNoIndex && track.index1 == kNoIndex;
    if ((first && n > 1) || (!first && n != lastIndex_ + 1)) {
        issue(ImageIssueKind::kIndexOutOfOrder, {}, n);
        return false;
    }
    if (position < lastPosition_) {
        issue(ImageIssueKind::kPositionBackwards);
        return false;
    }
    // An INDEX lies in the file named last: a FILE line between a track's
    // INDEX 00 and its INDEX 01 leaves its pregap at the end of the file before.
    uint32_t file = uint32_t(toc_.files.size() - 1);
    if (n == 0) track.index0File = file, track.index0 = position;
    if (n == 1) {
        track.file = file;
        track.index1 = position;
        track.order = toc_.files[file].type == ImageFileType::kMotorola ? ByteOrder::kBigEndian
                                                                        : ByteOrder::kLittleEndian;
    }
    fileHasTrack_ = true;
    lastIndex_ = n;
    lastPosition_ = position;
    return true;
}

bool SheetReading::gap(const std::vector<std::string>& words, bool before) {
    uint32_t sectors = 0;
    if (words.size() != 2 || !msfWord(words[1], &sectors)) {
        issue(ImageIssueKind::kBadLine, words[0]);
        return false;
    }
    if (toc_.tracks.empty()) {
        issue(ImageIssueKind::kIndexBeforeTrack);
        return false;
    }
    ImageTrack& track = toc_.tracks.back();
    // PREGAP stands before the track's first INDEX, POSTGAP after its INDEX 01.
    if (before ? (track.index0 != kNoIndex || track.index1 != kNoIndex) : track.index1 == kNoIndex) {
        issue(ImageIssueKind::kBadLine, words[0]);
        return false;
    }
    (before ? track.pregap : track.postgap) = sectors;
    return true;
}

void SheetReading::flags(const std::vector<std::string>& words) {
    if (toc_.tracks.empty()) {
        issue(ImageIssueKind::kIndexBeforeTrack);
        return;
    }
    static constexpr struct {
        const char* word;
        uint8_t flag;
    } kFlags[] = {{"DCP", kFlagDigitalCopy}, {"4CH", kFlagFourChannel}, {"PRE", kFlagPreEmphasis},
                  {"SCMS", kFlagScms}};
    for (size_t k = 1; k < words.size(); ++k) {
        bool known = false;
        for (const auto& entry : kFlags) {
            if (sameNameIgnoringCase(words[k].c_str(), entry.word)) {
                toc_.tracks.back().flags |= entry.flag;
                known = true;
            }
        }
        if (!known) issue(ImageIssueKind::kBadLine, words[0]);
    }
}

void SheetReading::end() {
    if (!fileHasTrack_) {
        ImageIssue unused{ImageIssueKind::kFileWithoutTrack, fileLine_};
        unused.file = uint32_t(toc_.files.size() - 1);
        toc_.issues.push_back(unused);
    }
    if (toc_.tracks.empty()) toc_.issues.push_back(ImageIssue(ImageIssueKind::kNoTracks));
    for (const ImageTrack& track : toc_.tracks) {
        if (track.index1 != kNoIndex) continue;
        ImageIssue missing{ImageIssueKind::kNoIndex1};
        missing.track = track.number;
        toc_.issues.push_back(missing);
    }
}

}  // namespace

ImageToc parseCueSheet(const std::string& text) {
    ImageToc toc;
    SheetReading reading(&toc);
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    uint32_t number = 0;
    bool going = true;
    while (going && at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        going = reading.line(text.substr(at, end - at), ++number);
        // A line ends in CR LF, LF or CR alone.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (going) reading.end();
    return toc;
}
