#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/run_context.h"

// What a collection export keeps of the exports it made into a folder, in
// one file at the folder's top (never inside a game's folder, where some
// loaders count the files): for each set and device, the files its export
// wrote, by their paths under the folder, with their sizes, CRC-32s and
// when they were written, and a stamp of the set's own files as they were
// exported. A set whose export has begun and not ended is marked so, before
// a file is written. TAB-separated lines: the set's folder, the device, the
// file (empty while the export has not ended), its size, its time, its
// CRC-32 in hexadecimal, the set's stamp. A record of an earlier version has
// the first four alone.
class ExportRecord {
public:
    static constexpr const char* kFileName = "trackmend-exports.tsv";
    // The same lines again, written once the record is: whichever a loss of
    // power took while it was replaced, the other holds the last whole one.
    static constexpr const char* kCopyName = "trackmend-exports-copy.tsv";

    struct File {
        std::string path;  // under the export folder
        uint64_t size;
        uint64_t modified = 0;  // as the system gave it once the file was written
        uint32_t crc = 0;
        bool checksummed = false;  // false in a record of an earlier version
    };
    struct Entry {
        std::string set;  // the set's folder
        std::string device;
        bool ended;
        std::vector<File> files;
        uint64_t setStamp = 0;  // 0 in a record of an earlier version
        // Its files written as drafts by this run and not yet put in place
        // and on the disk: written into the record as begun.
        bool awaitingPlace = false;
    };

    // The record of folder (ending in the path separator), the folder made
    // where it is missing; none yet is an empty one. The copy is read where
    // the record is missing, cannot be read or is no record. False for a
    // folder that cannot be made, or when neither can be read as a record
    // (the record's error).
    Attempt load(const SystemCalls& system, const std::string& folder);

    // Exports side by side share one record: each call below is whole
    // before another begins, and what it hands out is a copy.
    bool find(const std::string& set, const std::string& device, Entry* entry) const;
    // The set (another, or another device's export) whose export wrote
    // path; empty for none.
    std::string ownerOf(const std::string& path, const std::string& set, const std::string& device) const;
    // The entry put in place of the set's and device's (or taken out), and
    // the record written whole in its place, or the one there left.
    Attempt put(const SystemCalls& system, Entry entry);
    Attempt erase(const SystemCalls& system, const std::string& set, const std::string& device);
    // As put, the record left unwritten until the next put, erase or save.
    void note(Entry entry);
    Attempt save(const SystemCalls& system) const;
    // Whether path is a file of an entry still awaiting its place.
    bool awaitsPlace(const std::string& path) const;

private:
    Entry* entryOf(const std::string& set, const std::string& device);
    // The entries of a record's text; false for one that is no record.
    bool parse(const std::string& text);
    void replace(Entry entry);
    Attempt saveHeld(const SystemCalls& system) const;

    std::string folder_;
    std::vector<Entry> entries_;
    mutable std::mutex lock_;
};
