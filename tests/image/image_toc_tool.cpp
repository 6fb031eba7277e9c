// What the image readers make of an image, as JSON, for the checks against
// Mednafen, chdman and the tests' own encoder (tests/image/check_images.py):
//
//   image_toc_tool IMAGE WORK_FOLDER
//
// The TOC record whole, each track's bytes summed (user data of data
// sectors, audio little-endian), the titles it fits, and for the first fit
// the SHA-1 of each of redump's files read from the image as raw sectors,
// and whether a byte-range copy gives it.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalogue/title_table.h"
#include "disc/disc_layout.h"
#include "image/image_reader.h"
#include "image/image_reading.h"
#include "image/title_fit.h"
#include "platform/sha1.h"

namespace {

const char* const kIssueNames[] = {
    "cannot-read",       "not-a-file",      "too-large",          "not-text",          "line-too-long",
    "unknown-command",   "bad-line",        "unknown-file-type",  "unknown-track-mode", "track-before-file",
    "index-before-track", "track-out-of-order", "index-out-of-order", "too-many-tracks", "no-index-1",
    "no-tracks",         "position-backwards", "ignored-line",    "file-without-track", "absolute-name",
    "parent-name",       "subfolder-name",  "file-missing",       "file-not-a-file",   "file-name-lost",
    "letter-case",       "ambiguous-case",  "file-shorter",       "partial-sector",    "beyond-disc",
    "not-cd-audio",      "cannot-read-file", "length-unsaid",     "pregap-unsaid",     "chdman-could-not-run",
    "chdman-failed",     "chd-not-cd",      "chd-metadata-differs", "cannot-make-work-folder", "no-image-file",
    "bad-entry",
};
static_assert(sizeof kIssueNames / sizeof kIssueNames[0] == size_t(ImageIssueKind::kBadEntry) + 1,
              "a name for every issue");

const char* const kDepartureNames[] = {"track-short",      "track-long",       "data-address",    "lead-out",
                                       "pregap-elsewhere", "pregap-not-held", "audio-byte-order"};
const char* const kFileTypes[] = {"BINARY", "MOTOROLA", "WAVE", "AIFF", "MP3", "OGG", "FLAC", "SUBCHANNEL"};
const char* const kForms[] = {"cue", "chd", "ccd"};

std::string hex(const uint8_t* bytes, size_t count) {
    std::string text;
    char two[3];
    for (size_t k = 0; k < count; ++k) {
        std::snprintf(two, sizeof two, "%02x", bytes[k]);
        text += two;
    }
    return text;
}

// The SHA-1 of count sectors from address as read reads them (stride bytes
// each); null where the reader fails.
template <typename Read>
nlohmann::json digestOf(uint32_t address, uint32_t count, uint32_t stride, Read read) {
    Sha1 sha1;
    std::vector<uint8_t> block(size_t(256) * stride);
    for (uint32_t done = 0; done < count;) {
        uint32_t n = std::min<uint32_t>(256, count - done);
        if (!read(address + done, n, block.data())) return nullptr;
        sha1.update(block.data(), size_t(n) * stride);
        done += n;
    }
    uint8_t digest[kSha1Size];
    sha1.finish(digest);
    return hex(digest, kSha1Size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: image_toc_tool IMAGE WORK_FOLDER\n");
        return 2;
    }
    ImageReading reading = readImage(kNativeSystemCalls, argv[1], argv[2]);
    const ImageToc& toc = reading.toc;
    nlohmann::json out;
    out["form"] = kForms[int(toc.form)];
    out["catalog"] = toc.catalog;
    out["readable"] = toc.readable();
    out["leadOut"] = toc.leadOutKnown ? nlohmann::json(toc.leadOut) : nlohmann::json(nullptr);
    for (const ImageFile& file : toc.files) {
        out["files"].push_back({{"named", file.named}, {"name", file.name}, {"found", file.found},
                                {"size", file.size}, {"type", kFileTypes[int(file.type)]}});
    }
    ImageReader reader(kNativeSystemCalls, toc);
    for (const ImageTrack& track : toc.tracks) {
        nlohmann::json entry = {{"number", track.number},
                                {"mode", factsOf(track.mode).word},
                                {"file", track.file},
                                {"index1", track.index1},
                                {"pregap", track.pregap},
                                {"postgap", track.postgap},
                                {"heldPregap", track.heldPregap},
                                {"sectors", track.lengthKnown ? nlohmann::json(track.sectors) : nlohmann::json(nullptr)},
                                {"address", track.addressKnown ? nlohmann::json(track.address) : nlohmann::json(nullptr)},
                                {"bigEndian", track.order == ByteOrder::kBigEndian}};
        if (track.index0 != kNoIndex) entry["index0"] = {track.index0File, track.index0};
        for (const TrackPiece& piece : track.pieces) {
            entry["pieces"].push_back({piece.file, piece.byteOffset, piece.sectors, piece.address});
        }
        if (toc.readable()) {
            entry["sha1"] =
                track.audio() ? digestOf(track.address, track.sectors, kRawSectorSize,
                                         [&](uint32_t a, uint32_t n, uint8_t* d) { return reader.readAudio(a, n, d); })
                              : digestOf(track.address, track.sectors, kUserDataSize, [&](uint32_t a, uint32_t n,
                                                                                           uint8_t* d) {
                                    return reader.readUserData(a, n, d);
                                });
        }
        if (toc.readable() && !track.audio()) {
            entry["rawSha1"] = digestOf(track.address, track.sectors, kRawSectorSize,
                                        [&](uint32_t a, uint32_t n, uint8_t* d) { return reader.readRaw(a, n, d); });
        }
        out["tracks"].push_back(entry);
    }
    for (const ImageIssue& issue : toc.issues) {
        nlohmann::json entry = {{"kind", kIssueNames[int(issue.kind)]}};
        if (issue.line != 0) entry["line"] = issue.line;
        if (issue.file != kNoFileIndex) entry["file"] = issue.file;
        if (issue.track != 0) entry["track"] = issue.track;
        if (issue.numbers[0] != 0 || issue.numbers[1] != 0) entry["numbers"] = {issue.numbers[0], issue.numbers[1]};
        if (issue.errorCode != 0) entry["errorCode"] = issue.errorCode;
        if (!issue.text.empty()) entry["text"] = issue.text;
        out["issues"].push_back(entry);
    }
    if (toc.form == ImageForm::kChd) {
        out["chd"] = {{"version", toc.chd.version}, {"tag", toc.chd.tag}};
        for (const ChdTrack& track : toc.chd.tracks) {
            out["chd"]["tracks"].push_back({{"number", track.number}, {"type", track.type}, {"frames", track.frames},
                                            {"pregap", track.pregap}, {"pregapType", track.pregapType}});
        }
    }
    std::vector<TitleFit> fits = fitTitles(toc);
    for (const TitleFit& fit : fits) {
        nlohmann::json entry = {{"row", fit.row}, {"title", titleOf(fit.row)}, {"fits", fit.fits},
                                {"departures", nlohmann::json::array()}};
        for (const TocDeparture& departure : fit.departures) {
            entry["departures"].push_back(
                {kDepartureNames[int(departure.kind)], departure.track, departure.image, departure.disc});
        }
        for (const RedumpDisc* disc : fit.discs) entry["discs"].push_back(redumpNameOf(*disc));
        out["fits"].push_back(entry);
    }
    if (!fits.empty() && fits[0].fits && toc.readable()) {
        DiscLayout layout = titleLayout(fits[0].row);
        for (const TrackSpan& span : layout.spans) {
            std::vector<ByteRange> ranges;
            bool copied = rawByteRanges(toc, span.fileStart, span.fileEnd - span.fileStart, &ranges);
            out["redumpFiles"].push_back(
                {{"sha1", digestOf(span.fileStart, span.fileEnd - span.fileStart, kRawSectorSize,
                                   [&](uint32_t a, uint32_t n, uint8_t* d) { return reader.readRaw(a, n, d); })},
                 {"ranges", copied ? nlohmann::json(ranges.size()) : nlohmann::json(nullptr)}});
        }
    }
    std::printf("%s\n", out.dump(1).c_str());
    return 0;
}
