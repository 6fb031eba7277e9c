#include "image/image_files.h"

#include "core/whole_file.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "repair/wave_chunks.h"
#include "scan/track_kind.h"

namespace {

// No disc's addresses go past 99:59:74; a longer image is no disc.
constexpr uint64_t kMostDiscSectors = 100 * 60 * 75;

void fileIssue(ImageToc* toc, ImageIssueKind kind, uint32_t file, uint64_t first = 0, uint64_t second = 0) {
    ImageIssue issue{kind};
    issue.file = file;
    issue.numbers[0] = first;
    issue.numbers[1] = second;
    toc->issues.push_back(issue);
}

// Why a name cannot be a file beside the image; kFileMissing for none.
ImageIssueKind nameRefusal(const std::string& name) {
    bool drive = name.size() >= 2 && name[1] == ':' &&
                 ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (isPathSeparator(name[0]) || name[0] == '\\' || drive) return ImageIssueKind::kAbsoluteName;
    bool separated = false;
    size_t start = 0;
    for (size_t k = 0; k <= name.size(); ++k) {
        if (k < name.size() && !isPathSeparator(name[k]) && name[k] != '\\') continue;
        if (name.compare(start, k - start, "..") == 0 && k - start == 2) return ImageIssueKind::kParentName;
        if (k < name.size()) separated = true;
        start = k + 1;
    }
    return separated ? ImageIssueKind::kSubfolderName : ImageIssueKind::kFileMissing;
}

// Where a WAVE file's audio lies; false (an issue told) for one that is no CD audio.
void placeWaveAudio(const SystemCalls& system, ImageToc* toc, uint32_t k) {
    ImageFile& file = toc->files[k];
    FileHandle handle = kNoFile;
    SystemResult opened = system.openForReading(toc->pathOf(k).c_str(), &handle);
    if (!opened) {
        ImageIssue issue{ImageIssueKind::kCannotReadFile};
        issue.file = k;
        issue.errorCode = opened.code;
        toc->issues.push_back(issue);
        return;
    }
    WaveLayout layout{};
    bool wave = readWaveLayout(system, handle, &layout);
    system.closeFile(handle);
    if (!wave || !isCdAudioLayout(layout)) {
        fileIssue(toc, ImageIssueKind::kNotCdAudio, k);
        return;
    }
    file.dataOffset = layout.dataOffset;
    file.dataSize = layout.dataSize;
}

// Where a track starts in file f, in the file's sectors; kNoIndex where it
// has no sectors there. A track whose INDEX 00 is in the file before holds
// its file from the start, and so does a file's first track.
uint32_t startIn(const ImageTrack& track, uint32_t f) {
    if (track.index0File == f) return track.index0;
    if (track.file != f) return kNoIndex;
    return track.index0File != kNoFileIndex ? 0 : track.index1;
}

}  // namespace

void splitImagePath(const std::string& path, std::string* folder, std::string* name) {
    size_t cut = path.size();
    while (cut > 0 && !isPathSeparator(path[cut - 1])) --cut;
    *folder = cut == 0 ? std::string(".") + kPathSeparator : path.substr(0, cut);
    *name = path.substr(cut);
}

void placeImageFiles(const SystemCalls& system, ImageToc* toc) {
    std::vector<FolderFile> entries;
    SystemResult read = readFolderFiles(system, toc->folder.c_str(), &entries);
    if (!read) {
        ImageIssue issue{ImageIssueKind::kCannotRead};
        issue.errorCode = read.code;
        toc->issues.push_back(issue);
        return;
    }
    for (uint32_t k = 0; k < toc->files.size(); ++k) {
        ImageFile& file = toc->files[k];
        ImageIssueKind refusal = nameRefusal(file.named);
        if (refusal != ImageIssueKind::kFileMissing) {
            fileIssue(toc, refusal, k);
            continue;
        }
        const FolderFile* exact = nullptr;
        std::vector<const FolderFile*> others;
        for (const FolderFile& entry : entries) {
            if (entry.name == file.named) exact = &entry;
            else if (sameNameIgnoringCase(entry.name.c_str(), file.named.c_str())) others.push_back(&entry);
        }
        const FolderFile* found = exact;
        if (found == nullptr && others.size() == 1) {
            found = others[0];
            fileIssue(toc, ImageIssueKind::kLetterCase, k);
        }
        // A CloneCD image's subcode is kept where there is one.
        if (found == nullptr && others.empty() && file.type == ImageFileType::kSubchannel) continue;
        if (found == nullptr) {
            fileIssue(toc, others.empty() ? ImageIssueKind::kFileMissing : ImageIssueKind::kAmbiguousCase, k);
            continue;
        }
        if (found->nameLost) {
            fileIssue(toc, ImageIssueKind::kFileNameLost, k);
            continue;
        }
        if (found->kind != FileKind::kRegular) {
            fileIssue(toc, ImageIssueKind::kFileNotAFile, k, uint64_t(found->kind));
            continue;
        }
        file.name = found->name;
        file.found = true;
        file.size = found->size;
        file.dataSize = found->size;
        if (file.type == ImageFileType::kWave) placeWaveAudio(system, toc, k);
    }
}

void layImageTracks(ImageToc* toc) {
    std::vector<ImageTrack>& tracks = toc->tracks;
    for (ImageTrack& track : tracks) {
        track.pieces.clear();
        track.heldPregap = 0;
        track.sectors = 0;
        track.lengthKnown = true;
    }
    // Each file's pieces, one a track that has sectors there, in order; a
    // piece's sectors are of its track's size.
    for (uint32_t f = 0; f < toc->files.size(); ++f) {
        const ImageFile& file = toc->files[f];
        if (!file.found || file.type == ImageFileType::kSubchannel) continue;
        bool measured = !isCompressedFileType(file.type);
        std::vector<uint32_t> in;  // the tracks with sectors in f
        std::vector<uint32_t> starts;
        for (uint32_t t = 0; t < tracks.size(); ++t) {
            uint32_t start = startIn(tracks[t], f);
            if (start == kNoIndex) continue;
            in.push_back(t);
            starts.push_back(starts.empty() ? 0 : start);
        }
        uint64_t byte = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            ImageTrack& track = tracks[in[i]];
            uint32_t size = track.sectorSize();
            TrackPiece piece{f, byte, 0, 0};
            // The last position the image places in the file is in its last piece.
            uint32_t last = track.file == f ? track.index1 : track.index0;
            if (i + 1 < in.size()) {
                piece.sectors = starts[i + 1] - starts[i];
            } else if (measured) {
                uint64_t needed = byte + uint64_t(last - starts[i] + 1) * size;
                if (needed > file.dataSize) fileIssue(toc, ImageIssueKind::kFileShorter, f, needed, file.dataSize);
                uint64_t held = file.dataSize > byte ? file.dataSize - byte : 0;
                piece.sectors = uint32_t(held / size < kMostDiscSectors ? held / size : kMostDiscSectors);
                if (held % size != 0) fileIssue(toc, ImageIssueKind::kPartialSector, f, held % size);
            } else {
                track.lengthKnown = false;
                ImageIssue unsaid{ImageIssueKind::kLengthUnsaid};
                unsaid.track = track.number;
                unsaid.file = f;
                toc->issues.push_back(unsaid);
            }
            if (track.file == f) {
                uint32_t before = track.index1 - starts[i];
                track.heldPregap += before;
                track.sectors = piece.sectors > before ? piece.sectors - before : 0;
            } else {
                track.heldPregap += piece.sectors;
            }
            track.pieces.push_back(piece);
            byte += uint64_t(piece.sectors) * size;
        }
    }
    // The disc: the files' pieces one after another, PREGAP and POSTGAP
    // sectors between them.
    uint64_t cursor = 0;
    bool known = true;
    for (ImageTrack& track : tracks) {
        cursor += track.pregap;
        track.addressKnown = known && !track.pieces.empty();
        track.address = uint32_t(cursor + track.heldPregap);
        for (TrackPiece& piece : track.pieces) {
            piece.address = uint32_t(cursor);
            cursor += piece.sectors;
        }
        cursor += track.postgap;
        known = track.addressKnown && track.lengthKnown;
    }
    toc->leadOutKnown = known && !tracks.empty();
    toc->leadOut = uint32_t(cursor < kMostDiscSectors ? cursor : kMostDiscSectors);
    if (cursor > kMostDiscSectors) fileIssue(toc, ImageIssueKind::kBeyondDisc, kNoFileIndex, cursor, kMostDiscSectors);
}

bool readImageText(const SystemCalls& system, const std::string& path, ImageToc* toc, std::string* text) {
    std::string name;
    toc->source = path;
    splitImagePath(path, &toc->folder, &name);
    FileStatus status;
    SystemResult looked = system.fileStatus(path.c_str(), &status);
    ImageIssue issue{ImageIssueKind::kCannotRead};
    if (looked && status.kind != FileKind::kRegular) {
        issue.kind = ImageIssueKind::kNotAFile;
        issue.numbers[0] = uint64_t(status.kind);
    } else if (looked && status.size > kMostImageTextBytes) {
        issue.kind = ImageIssueKind::kTooLarge;
        issue.numbers[0] = status.size;
    } else {
        bool missing = false;
        Attempt read = looked ? readSmallFile(system, path, kMostImageTextBytes, text, &missing)
                              : Attempt{false, looked.code};
        if (read && !missing) return true;
        issue.errorCode = read.errorCode;
        // Gone between the look and the read.
        if (missing) issue.kind = ImageIssueKind::kNotAFile;
    }
    toc->issues.push_back(issue);
    return false;
}
