#include "image/chd_image.h"

#include <cstdlib>

#include "core/whole_file.h"
#include "image/cue_image.h"
#include "image/image_files.h"

namespace {

// chdman's answers are a few lines; more is no answer of chdman's.
constexpr uint32_t kMostAnswerBytes = 64 * 1024;
const char kWorkMark[] = ".chd-read-";
const char kExtracted[] = "disc";

// The CD tags of a CHD's metadata: each track's line of version 4 and 5
// (CHT2, with its pregap), of older ones (CHTR), a GD-ROM's (CHGD), and the
// binary table of version 3 (CHCD).
constexpr const char* kCdTags[] = {"CHT2", "CHTR", "CHGD", "CHCD"};

// A path as chdman takes it: one starting with '-' would be an option.
std::string asArgument(const std::string& path) {
    return !path.empty() && path[0] == '-' ? std::string(".") + "/" + path : path;
}

// The value of "KEY:" in a metadata line, up to a blank.
bool field(const std::string& text, const char* key, std::string* value) {
    std::string wanted = std::string(key) + ":";
    for (size_t at = 0; (at = text.find(wanted, at)) != std::string::npos; at += wanted.size()) {
        if (at > 0 && text[at - 1] != ' ') continue;
        size_t start = at + wanted.size(), end = text.find_first_of(" \r\n", start);
        *value = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        return !value->empty();
    }
    return false;
}

bool numberField(const std::string& text, const char* key, uint32_t* value) {
    std::string word;
    if (!field(text, key, &word) || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *value = uint32_t(std::strtoul(word.c_str(), nullptr, 10));
    return true;
}

void chdIssue(ImageToc* toc, ImageIssueKind kind, uint32_t code = 0, uint64_t number = 0, std::string text = {}) {
    ImageIssue issue(kind);
    issue.errorCode = code;
    issue.numbers[0] = number;
    issue.text = std::move(text);
    toc->issues.push_back(std::move(issue));
}

// Runs chdman, its output kept; false with an issue where it did not end well.
bool runKept(ChdmanWork& work, ImageToc* toc, std::vector<const char*> arguments) {
    uint32_t startCode = 0;
    int exitCode = -1;
    if (!work.run(std::move(arguments), ".", true, &startCode, &exitCode)) {
        chdIssue(toc, ImageIssueKind::kChdmanCouldNotRun, startCode);
        return false;
    }
    if (exitCode == 0) return true;
    chdIssue(toc, ImageIssueKind::kChdmanFailed, 0, uint64_t(int64_t(exitCode)), work.lastOutput());
    return false;
}

// The frames the CHD keeps of a track, as the extracted sheet lays them.
uint32_t framesOf(const ImageTrack& track, const ChdTrack& chd) {
    return track.sectors + (chd.pregapType.empty() || chd.pregapType[0] != 'V' ? 0 : track.heldPregap);
}

}  // namespace

bool readChdInfo(const std::string& text, ChdFacts* facts, uint32_t* metadataCount) {
    *metadataCount = 0;
    bool said = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, 13, "File Version:") == 0) {
            facts->version = uint32_t(std::strtoul(line.c_str() + 13, nullptr, 10));
            said = true;
        }
        size_t tag = line.find("Tag='");
        if (line.compare(0, 9, "Metadata:") != 0 || tag == std::string::npos || line.size() < tag + 9) continue;
        std::string name = line.substr(tag + 5, 4);
        for (const char* cd : kCdTags) {
            if (name != cd) continue;
            if (facts->tag.empty()) facts->tag = name;
            if (facts->tag == name) ++*metadataCount;
        }
    }
    return said;
}

bool readChdTrackLine(const std::string& text, ChdTrack* track) {
    if (!numberField(text, "TRACK", &track->number) || !field(text, "TYPE", &track->type) ||
        !numberField(text, "FRAMES", &track->frames)) {
        return false;
    }
    (void)field(text, "SUBTYPE", &track->subtype);
    track->pregapSaid = numberField(text, "PREGAP", &track->pregap);
    (void)field(text, "PGTYPE", &track->pregapType);
    (void)numberField(text, "POSTGAP", &track->postgap);
    return true;
}

ImageReading readChdImage(const SystemCalls& system, const std::string& path, const std::string& workParent) {
    ImageReading reading;
    ImageToc& toc = reading.toc;
    toc.form = ImageForm::kChd;
    toc.source = path;
    std::string folder, name;
    splitImagePath(path, &folder, &name);
    FileStatus status;
    SystemResult looked = system.fileStatus(path.c_str(), &status);
    if (!looked || status.kind != FileKind::kRegular) {
        chdIssue(&toc, looked ? ImageIssueKind::kNotAFile : ImageIssueKind::kCannotRead, looked.code,
                 uint64_t(status.kind));
        return reading;
    }
    reading.work = std::make_unique<ChdmanWork>(system);
    ChdmanWork& work = *reading.work;
    uint32_t failedCode = 0;
    if (work.make(workParent, "." + name + kWorkMark, &failedCode) != ChdmanWork::Fault::kNone) {
        chdIssue(&toc, ImageIssueKind::kCannotMakeWorkFolder, failedCode);
        return reading;
    }
    toc.folder = work.folder();
    std::string input = asArgument(path), answer, log = work.logPath();
    bool missing = false;
    uint32_t count = 0;
    if (!runKept(work, &toc, {"info", "-i", input.c_str()})) return reading;
    if (!readSmallFile(system, log, kMostAnswerBytes, &answer, &missing) || !readChdInfo(answer, &toc.chd, &count) ||
        count == 0) {
        chdIssue(&toc, ImageIssueKind::kChdNotCd);
        return reading;
    }
    // info cuts each line of metadata short; dumpmeta gives it whole.
    bool lines = toc.chd.tag == "CHT2" || toc.chd.tag == "CHTR";
    std::string meta = asArgument(work.folder() + "meta");
    for (uint32_t k = 0; lines && k < count; ++k) {
        std::string index = std::to_string(k);
        ChdTrack track;
        if (!runKept(work, &toc, {"dumpmeta", "-f", "-i", input.c_str(), "-t", toc.chd.tag.c_str(), "-ix",
                                  index.c_str(), "-o", meta.c_str()}) ||
            !readSmallFile(system, work.folder() + "meta", kMostAnswerBytes, &answer, &missing) ||
            !readChdTrackLine(answer, &track)) {
            if (!toc.issues.empty()) return reading;
            chdIssue(&toc, ImageIssueKind::kChdNotCd);
            return reading;
        }
        toc.chd.tracks.push_back(track);
    }
    std::string sheet = work.folder() + kExtracted + ".cue", bin = work.folder() + kExtracted + ".bin";
    std::string sheetArgument = asArgument(sheet), binArgument = asArgument(bin);
    if (!runKept(work, &toc,
                 {"extractcd", "-f", "-i", input.c_str(), "-o", sheetArgument.c_str(), "-ob", binArgument.c_str()})) {
        return reading;
    }
    ChdFacts facts = std::move(toc.chd);
    toc = readCueImage(system, sheet);
    toc.form = ImageForm::kChd;
    toc.source = path;
    toc.chd = std::move(facts);
    // Where the metadata says no pregap, the sheet cannot either.
    bool pregapsSaid = true;
    for (const ChdTrack& track : toc.chd.tracks) pregapsSaid = pregapsSaid && track.pregapSaid;
    if (!lines || !pregapsSaid) chdIssue(&toc, ImageIssueKind::kPregapUnsaid);
    for (size_t k = 0; k < toc.chd.tracks.size() && k < toc.tracks.size(); ++k) {
        uint32_t frames = framesOf(toc.tracks[k], toc.chd.tracks[k]);
        if (frames == toc.chd.tracks[k].frames) continue;
        ImageIssue differs(ImageIssueKind::kChdMetadataDiffers);
        differs.track = toc.tracks[k].number;
        differs.numbers[0] = toc.chd.tracks[k].frames;
        differs.numbers[1] = frames;
        toc.issues.push_back(differs);
    }
    return reading;
}
