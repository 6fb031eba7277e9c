#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/track_mode.h"

// A disc's table of contents as an image gives it: a CUE sheet with its
// files, a CHD (through chdman), a CloneCD image. Every number is what the
// image says, in sectors unless named otherwise; where the image cannot say
// something, an issue says so. Nothing here is checked against a title: that
// is title_fit's.

enum class ImageForm : uint8_t { kCueSheet, kChd, kCloneCd };

// How a file of an image holds its sectors, as a sheet's FILE line names it.
enum class ImageFileType : uint8_t {
    kBinary,    // BINARY: raw sectors, audio samples little-endian
    kMotorola,  // MOTOROLA: raw sectors, audio samples big-endian
    kWave,      // WAVE: a RIFF/WAVE file's audio
    kAiff,      // AIFF: an AIFF file's audio
    kMp3,       // compressed audio, decoded for its samples
    kOgg,
    kFlac,
    kSubchannel,  // a CloneCD image's .sub: kept beside it, never read as a track
};

// Audio whose samples a decoder gives: its sectors are not counted from its size.
inline bool isCompressedFileType(ImageFileType type) {
    return type == ImageFileType::kMp3 || type == ImageFileType::kOgg || type == ImageFileType::kFlac ||
           type == ImageFileType::kAiff;
}

enum class ByteOrder : uint8_t { kLittleEndian, kBigEndian };

constexpr uint32_t kNoIndex = UINT32_MAX;
constexpr uint32_t kNoFileIndex = UINT32_MAX;

// A file the image names.
struct ImageFile {
    std::string named;  // as the image names it
    std::string name;   // as it is stored in the folder (another letter case where the image's is not)
    ImageFileType type = ImageFileType::kBinary;
    bool found = false;
    uint64_t size = 0;
    // Where the sectors start and how many bytes of them the file holds: the
    // whole file, or a WAVE file's audio.
    uint64_t dataOffset = 0;
    uint64_t dataSize = 0;
};

// A track's control flags (FLAGS, a CloneCD entry's Control).
enum TrackFlag : uint8_t {
    kFlagDigitalCopy = 1,  // DCP
    kFlagFourChannel = 2,  // 4CH
    kFlagPreEmphasis = 4,  // PRE
    kFlagScms = 8,         // SCMS
};

// A run of a track's sectors that one file holds.
struct TrackPiece {
    uint32_t file;        // into ImageToc::files
    uint64_t byteOffset;  // of its first sector, from the start of the file's sectors
    uint32_t sectors;
    uint32_t address;  // of its first sector on the disc
};

struct ImageTrack {
    uint32_t number = 0;  // as the image numbers it
    TrackMode mode = TrackMode::kAudio;
    ByteOrder order = ByteOrder::kLittleEndian;  // of the audio samples in its files
    uint8_t flags = 0;
    // Where the image puts INDEX 00 (kNoIndex without) and INDEX 01: a file,
    // and a position in its sectors. INDEX 00 may lie in the file before
    // (a pregap held at the end of the track before, as some rippers keep it).
    uint32_t index0File = kNoFileIndex;
    uint32_t index0 = kNoIndex;
    uint32_t file = kNoFileIndex;
    uint32_t index1 = kNoIndex;
    uint32_t pregap = 0;   // PREGAP: sectors before INDEX 01 that no file holds
    uint32_t postgap = 0;  // POSTGAP: sectors after the track that no file holds

    // Laid from the above and the files' sizes (image_files):
    // where its sectors lie, from INDEX 00 (or 01) on, in order.
    std::vector<TrackPiece> pieces;
    uint32_t heldPregap = 0;  // sectors from INDEX 00 to INDEX 01 that files hold
    // Its sectors from INDEX 01 on, up to the next track's first sector held
    // or the end of its file's sectors.
    uint32_t sectors = 0;
    bool lengthKnown = true;  // false: a compressed file the image does not measure
    uint32_t address = 0;     // INDEX 01 on the disc, from the disc's first sector
    bool addressKnown = true;

    uint32_t sectorSize() const { return factsOf(mode).sectorSize; }
    bool audio() const { return isAudioMode(mode); }
};

enum class ImageIssueKind : uint16_t {
    // The image itself (line: where in a sheet, 0 elsewhere).
    kCannotRead,         // errorCode
    kNotAFile,           // number: the FileKind of what the name stands for
    kTooLarge,           // number: its size; no sheet or .ccd is that large
    kNotText,            // line: holds a byte no text holds (a NUL, a control)
    kLineTooLong,        // line
    kUnknownCommand,     // line, word; a note: the line is passed over
    kBadLine,            // line: a command whose words or numbers are not what it takes
    kUnknownFileType,    // line, word
    kUnknownTrackMode,   // line, word
    kTrackBeforeFile,    // line
    kIndexBeforeTrack,   // line
    kTrackOutOfOrder,    // line, number: the track's number
    kIndexOutOfOrder,    // line, number: the index's number
    kTooManyTracks,      // line
    kNoIndex1,           // track
    kNoTracks,
    kPositionBackwards,  // line: an INDEX before the one it follows in its file
    kIgnoredLine,        // line, word: a line that says nothing of the TOC (REM, CD-TEXT, ...); a note
    kFileWithoutTrack,   // line: a FILE that no track lies in; a note
    // A file the image names (file: into files).
    kAbsoluteName,       // the name is a path from a root or a drive
    kParentName,         // the name climbs out of the image's folder ("..")
    kSubfolderName,      // the name is of a file in another folder
    kFileMissing,
    kFileNotAFile,       // number: the FileKind
    kFileNameLost,       // the folder hands the name over only with characters replaced
    kLetterCase,         // a note: found, stored in another letter case (case-sensitive systems fail on it)
    kAmbiguousCase,      // no name as written, and several in other letter cases
    kFileShorter,        // numbers: the bytes the image places in it, the bytes it holds
    kPartialSector,      // a note; number: the bytes after the last whole sector
    kBeyondDisc,         // numbers: the sectors the image lays, the most a disc holds
    kNotCdAudio,         // a WAVE file that is not CD audio, or no RIFF/WAVE file
    kCannotReadFile,     // errorCode
    // What the image does not say (notes).
    kLengthUnsaid,       // track: a compressed file's last track, not measured
    kPregapUnsaid,       // track: an older CHD's metadata says no pregap
    // CHD through chdman.
    kChdmanCouldNotRun,  // errorCode
    kChdmanFailed,       // number: its exit code; text: what it said last
    kChdNotCd,           // the CHD holds no CD's tracks
    kChdMetadataDiffers, // track: chdman's metadata and the sheet it extracts differ; numbers: the frames of each
    kCannotMakeWorkFolder,  // errorCode
    // CloneCD.
    kNoImageFile,        // a .ccd without its .img
    kBadEntry,           // line: an entry of the table that says no track's place
};

struct ImageIssue {
    explicit ImageIssue(ImageIssueKind kind, uint32_t line = 0) : kind(kind), line(line) {}

    ImageIssueKind kind;
    uint32_t line;
    uint32_t file = kNoFileIndex;
    uint32_t track = 0;  // the track's number, 0 for none
    uint64_t numbers[2] = {0, 0};
    uint32_t errorCode = 0;
    std::string text;  // the word at issue, or what chdman said
};

// Whether an issue leaves the TOC or the bytes unknown; the rest are notes.
bool blocksReading(ImageIssueKind kind);

// What a CHD's own metadata says of a track (chdman info and dumpmeta).
struct ChdTrack {
    uint32_t number = 0;
    std::string type;     // "MODE1_RAW", "AUDIO", ...
    std::string subtype;  // "NONE", "RW", "RW_RAW"
    uint32_t frames = 0;  // the pregap's too, where the CHD holds them
    uint32_t pregap = 0;
    std::string pregapType;  // "VAUDIO": the pregap's sectors are held; no V: they are not
    uint32_t postgap = 0;
    bool pregapSaid = false;  // the metadata gives a pregap (version 4 on)
};

struct ChdFacts {
    uint32_t version = 0;  // "File Version"
    std::string tag;       // the metadata's: "CHT2", "CHTR", "CHCD", "CHGD"
    std::vector<ChdTrack> tracks;
};

struct ImageToc {
    ImageForm form = ImageForm::kCueSheet;
    std::string source;  // the path of the sheet, the .ccd or the .chd
    std::string folder;  // where the files lie (a CHD's: the work folder), ending in a separator
    std::vector<ImageFile> files;
    std::vector<ImageTrack> tracks;
    uint32_t leadOut = 0;  // the address after the last track
    bool leadOutKnown = false;
    std::string catalog;  // CATALOG's (or the CloneCD disc's) number; empty without
    ChdFacts chd;         // a CHD's
    std::vector<ImageIssue> issues;

    bool readable() const;
    std::string pathOf(uint32_t file) const { return folder + files[file].name; }
};
