#include "work/export_record.h"

#include <cstdio>
#include <cstdlib>

#include "core/whole_file.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {

// A record of tens of thousands of sets stays far below this.
constexpr uint32_t kLargestRecord = 64 * 1024 * 1024;
const char kHeading[] =
    "# trackmend exports: set folder, device, file under the export folder, size, time, CRC-32, set stamp\n";

// A path in a field: a TAB or a line break in it (and so the backslash)
// written as an escape where names may hold them; Windows names hold none of
// the three but the separator, which stays as it is.
std::string escaped(const std::string& text) {
    if (kPathSeparator == '\\') return text;
    std::string out;
    for (char c : text) {
        out += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : std::string(1, c);
    }
    return out;
}

std::string unescaped(const std::string& text) {
    if (kPathSeparator == '\\') return text;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and stands for itself.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        // A doubled backslash falls to the last case and gives one, so a name holding a backslash
        // and a t does not come back as a TAB.
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
        // Split first, unescape after: a TAB inside a name is still its two-character escape here
        // and cannot be taken for a separator. Empty fields are kept, so a line with three TABs
        // gives four fields even where the third is empty.
        fields.push_back(unescaped(line.substr(from, tab - from)));
        from = tab + 1;
    }
    fields.push_back(unescaped(line.substr(from)));
    return fields;
}

}  // namespace

bool ExportRecord::parse(const std::string& text) {
    entries_.clear();
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) return false;  // cut short: no record of ours
        std::string line = text.substr(from, end - from);
        from = end + 1;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() != 4 && fields.size() != 7) return false;
        Entry* entry = entryOf(fields[0], fields[1]);
        if (entry == nullptr) {
            entries_.push_back(Entry{fields[0], fields[1], false, {}});
            entry = &entries_.back();
        }
        if (!fields[2].empty()) {
            entry->ended = true;
            File file{fields[2], std::strtoull(fields[3].c_str(), nullptr, 10)};
            if (fields.size() == 7) {
                file.modified = std::strtoull(fields[4].c_str(), nullptr, 10);
                file.crc = static_cast<uint32_t>(std::strtoul(fields[5].c_str(), nullptr, 16));
                file.checksummed = true;
                entry->setStamp = std::strtoull(fields[6].c_str(), nullptr, 16);
            }
            entry->files.push_back(file);
        }
    }
    return true;
}

Attempt ExportRecord::load(const SystemCalls& system, const std::string& folder) {
    folder_ = folder;
    entries_.clear();
    SystemResult made = makeFolders(system, folder, true);
    if (!made) return Attempt::of(made);
    // The record first, else its copy: a loss of power can take the one
    // being replaced, never both. The one not read is written again where
    // it differs, so that the next loss finds a copy too; where it cannot
    // be, the next save says so.
    const char* names[] = {kFileName, kCopyName};
    std::string texts[2];
    Attempt reads[2];
    bool missing[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        reads[k] = readSmallFile(system, folder + names[k], kLargestRecord, &texts[k], &missing[k]);
    }
    for (int k = 0; k < 2; ++k) {
        if (!reads[k] || missing[k] || !parse(texts[k])) continue;
        int other = 1 - k;
        if (!reads[other] || missing[other] || texts[other] != texts[k]) {
            (void)replaceFileWith(system, folder + names[other], texts[k]);
        }
        return reads[k];
    }
    entries_.clear();
    for (int k = 0; k < 2; ++k) {
        if (!reads[k] || !missing[k]) return reads[k] ? Attempt{false, 0} : reads[k];
    }
    return Attempt{};
}

Attempt ExportRecord::save(const SystemCalls& system) const {
    std::lock_guard<std::mutex> held(lock_);
    return saveHeld(system);
}

Attempt ExportRecord::saveHeld(const SystemCalls& system) const {
    std::string text = kHeading;
    for (const Entry& entry : entries_) {
        std::string head = escaped(entry.set) + "\t" + escaped(entry.device) + "\t";
        if (!entry.ended || entry.awaitingPlace) {
            text += head + "\t0\t0\t0\t0\n";
            continue;
        }
        for (const File& file : entry.files) {
            char crc[9], stamp[17];
            std::snprintf(crc, sizeof crc, "%08x", file.crc);
            std::snprintf(stamp, sizeof stamp, "%016llx", static_cast<unsigned long long>(entry.setStamp));
            text += head + escaped(file.path) + "\t" + std::to_string(file.size) + "\t" +
                    std::to_string(file.modified) + "\t" + crc + "\t" + stamp + "\n";
        }
    }
    Attempt saved = replaceFileWith(system, folder_ + kFileName, text);
    return saved ? replaceFileWith(system, folder_ + kCopyName, text) : saved;
}

// Takes no lock: the caller holds it where the record is shared. The pointer is good until
// entries_ next grows or shrinks.
ExportRecord::Entry* ExportRecord::entryOf(const std::string& set, const std::string& device) {
    for (Entry& entry : entries_) {
        if (entry.set == set && entry.device == device) return &entry;
    }
    return nullptr;
}

// When nothing is found, *entry is left as it was.
bool ExportRecord::find(const std::string& set, const std::string& device, Entry* entry) const {
    std::lock_guard<std::mutex> held(lock_);
    for (const Entry& known : entries_) {
        if (known.set == set && known.device == device) {
            *entry = known;
            return true;
        }
    }
    return false;
}

// The set's own entry for this device is passed over, so writing its files again does not count as
// a clash.
std::string ExportRecord::ownerOf(const std::string& path, const std::string& set, const std::string& device) const {
    std::lock_guard<std::mutex> held(lock_);
    for (const Entry& entry : entries_) {
        if (entry.set == set && entry.device == device) continue;
        for (const File& file : entry.files) {
            if (file.path == path) return entry.set;
        }
    }
    return "";
}

void ExportRecord::replace(Entry entry) {
    Entry* existing = entryOf(entry.set, entry.device);
    if (existing != nullptr) {
        *existing = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
}

Attempt ExportRecord::put(const SystemCalls& system, Entry entry) {
    std::lock_guard<std::mutex> held(lock_);
    replace(std::move(entry));
    return saveHeld(system);
}

void ExportRecord::note(Entry entry) {
    std::lock_guard<std::mutex> held(lock_);
    replace(std::move(entry));
}

bool ExportRecord::awaitsPlace(const std::string& path) const {
    std::lock_guard<std::mutex> held(lock_);
    for (const Entry& entry : entries_) {
        if (!entry.awaitingPlace) continue;
        for (const File& file : entry.files) {
            if (file.path == path) return true;
        }
    }
    return false;
}

Attempt ExportRecord::erase(const SystemCalls& system, const std::string& set, const std::string& device) {
    std::lock_guard<std::mutex> held(lock_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->set == set && entry->device == device) {
            entries_.erase(entry);
            break;
        }
    }
    return saveHeld(system);
}
