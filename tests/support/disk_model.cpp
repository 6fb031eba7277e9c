#include "support/disk_model.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int kNotPromised = INT_MAX;

void fail(const std::string& what, const std::string& path) {
    throw std::runtime_error("the disk model cannot " + what + " '" + path + "'");
}

// The bytes of from into a new file to, the holes of a sparse file left
// holes (a set's tracks are mostly holes, and copied at every cut), with
// from's times: the record of a collection's export knows files by their
// times, and a loss of power changes none.
void copySparse(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) fail("read", from);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) fail("write", to);
    struct stat info;
    if (fstat(in, &info) != 0) fail("look at", from);
    off_t length = info.st_size, at = 0;
    std::vector<char> buffer(1 << 20);
    while (at < length) {
        off_t data = lseek(in, at, SEEK_DATA);
        if (data < 0) break;  // holes to the end
        off_t hole = lseek(in, data, SEEK_HOLE);
        if (hole < 0) hole = length;
        for (off_t offset = data; offset < hole;) {
            size_t count = static_cast<size_t>(std::min<off_t>(hole - offset, off_t(buffer.size())));
            ssize_t got = pread(in, buffer.data(), count, offset);
            if (got <= 0) fail("read", from);
            if (pwrite(out, buffer.data(), size_t(got), offset) != got) fail("write", to);
            offset += got;
        }
        at = hole;
    }
    if (ftruncate(out, length) != 0) fail("size", to);
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (futimens(out, times) != 0) fail("set the time of", to);
    close(in);
    close(out);
}

// A hard link where the system makes one (the folders and the model's
// copies share a file system), a copy where not.
void linkOrCopy(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) != 0) copySparse(from, to);
}

bool under(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

DiskModel::DiskModel(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) folders_.push_back(normal(folder.c_str()));
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    attic_ = (fs::temp_directory_path() /
              ("trackmend-disk-" + std::to_string(stamp) + "-" + std::to_string(counter++)))
                 .string();
    fs::create_directories(attic_);
    bytes_.push_back(Bytes{});
    for (const std::string& folder : folders_) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            std::string path = entry.path().string();
            if (entry.is_directory()) {
                foldersAtStart_.insert(path);
            } else if (entry.is_regular_file()) {
                int file = int(files_.size());
                bytes_.push_back(Bytes{file, ""});
                files_.push_back(File{path, int(bytes_.size()) - 1});
                names_[path] = file;
            }
        }
    }
    namesAtStart_ = names_;
    mark("nothing changed");
}

DiskModel::~DiskModel() {
    std::error_code ignored;
    fs::remove_all(attic_, ignored);
}

std::string DiskModel::normal(const char* path) {
    std::string found = fs::absolute(fs::path(path)).lexically_normal().string();
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found;
}

bool DiskModel::watched(const std::string& path) const {
    for (const std::string& folder : folders_) {
        if (under(path, folder)) return true;
    }
    return false;
}

int DiskModel::fileAt(const std::string& path) const {
    auto found = names_.find(path);
    return found == names_.end() ? -1 : found->second;
}

std::string DiskModel::attic(const std::string& what) { return attic_ + "/" + std::to_string(made_++) + "-" + what; }

// The bytes on the disk of a file about to change in place are copied aside
// (once a flush: the copy holds them from then on).
void DiskModel::keepBytes(int file) {
    Bytes& onDisk = bytes_[files_[file].onDisk];
    if (onDisk.file != file) return;
    onDisk.copy = attic("kept");
    copySparse(files_[file].path, onDisk.copy);
    onDisk.file = -1;
}

void DiskModel::flushedNow(int file) {
    // Bytes still its own are what it held at its last flush: unchanged.
    if (bytes_[files_[file].onDisk].file == file) return;
    bytes_.push_back(Bytes{file, ""});
    files_[file].onDisk = int(bytes_.size()) - 1;
    files_[file].flushedAt = files_[file].changes;
}

void DiskModel::mark(std::string after) {
    Moment moment{std::move(after), changes_.size(), {}};
    for (const File& file : files_) moment.files.push_back(FileAt{file.onDisk, file.changes, file.flushedAt});
    moments_.push_back(std::move(moment));
}

// The change is on the disk from the moment marked next, and with it every
// folder its name lies in.
void DiskModel::promise(size_t change) {
    int now = int(moments_.size());
    NameChange& promised = changes_[change];
    promised.promisedAt = std::min(promised.promisedAt, now);
    for (NameChange& earlier : changes_) {
        if (earlier.change == Change::kMakeFolder && under(promised.path, earlier.path)) {
            earlier.promisedAt = std::min(earlier.promisedAt, now);
        }
    }
}

void DiskModel::changedName(NameChange change, bool promised) {
    changes_.push_back(std::move(change));
    if (promised) promise(changes_.size() - 1);
}

void DiskModel::opened(const char* name, FileHandle file) {
    std::lock_guard<std::mutex> held(lock_);
    int found = fileAt(normal(name));
    if (found >= 0) handles_[file] = found;
}

// The file there now is emptied in place: its bytes on the disk are kept.
void DiskModel::creating(const char* name) {
    std::lock_guard<std::mutex> held(lock_);
    int found = fileAt(normal(name));
    if (found >= 0) keepBytes(found);
}

void DiskModel::created(const char* name, FileHandle file) {
    std::lock_guard<std::mutex> held(lock_);
    std::string path = normal(name);
    if (!watched(path)) return unmodelled_.push_back("created " + path);
    int replaced = fileAt(path);
    if (replaced >= 0) files_[replaced].path = "";  // its bytes now are the new file's
    int made = int(files_.size());
    files_.push_back(File{path, 0});
    names_[path] = made;
    handles_[file] = made;
    changedName(NameChange{Change::kBind, path, "", made, 0, kNotPromised}, false);
    mark("created " + path);
}

void DiskModel::changing(FileHandle file) {
    std::lock_guard<std::mutex> held(lock_);
    auto found = handles_.find(file);
    if (found == handles_.end()) return unmodelled_.push_back("changed a file the model does not know");
    keepBytes(found->second);
    ++files_[found->second].changes;
    mark("wrote " + files_[found->second].path);
}

void DiskModel::flushed(FileHandle file) {
    std::lock_guard<std::mutex> held(lock_);
    auto found = handles_.find(file);
    if (found == handles_.end()) return;
    flushedNow(found->second);
    mark("flushed " + files_[found->second].path);
}

void DiskModel::closed(FileHandle file) {
    std::lock_guard<std::mutex> held(lock_);
    handles_.erase(file);
}

// A file that loses its name keeps its bytes through a link of the model's:
// the disk may still name it.
void DiskModel::replacing(const char* name) {
    std::lock_guard<std::mutex> held(lock_);
    std::string path = normal(name);
    int found = fileAt(path);
    if (found < 0 || files_[found].path != path) return;
    std::string keptAt = attic("unnamed");
    linkOrCopy(path, keptAt);
    files_[found].path = keptAt;
}

void DiskModel::renamed(const char* from, const char* to, bool promised) {
    std::lock_guard<std::mutex> held(lock_);
    std::string source = normal(from), target = normal(to);
    if (!watched(source) || !watched(target)) return unmodelled_.push_back("renamed " + source);
    int moved = fileAt(source);
    if (moved < 0) return unmodelled_.push_back("renamed a file the model does not know: " + source);
    names_.erase(source);
    names_[target] = moved;
    files_[moved].path = target;
    changedName(NameChange{Change::kRename, target, source, moved, files_[moved].changes, kNotPromised}, promised);
    // renameReplacing flushes the folder it renames into: every change of a
    // name in that folder made before is on the disk with it.
    if (promised) {
        std::string folder = fs::path(target).parent_path().string();
        for (size_t change = 0; change + 1 < changes_.size(); ++change) {
            const NameChange& earlier = changes_[change];
            bool inFolder = fs::path(earlier.path).parent_path() == folder ||
                            (!earlier.from.empty() && fs::path(earlier.from).parent_path() == folder);
            if (inFolder) promise(change);
        }
    }
    mark("renamed " + source + " to " + target);
}

void DiskModel::flushedWritten(const char* const* files, uint32_t count) {
    std::lock_guard<std::mutex> held(lock_);
    for (uint32_t k = 0; k < count; ++k) {
        std::string path = normal(files[k]);
        int found = fileAt(path);
        if (found < 0) continue;
        flushedNow(found);
        for (size_t change = changes_.size(); change-- > 0;) {
            const NameChange& named = changes_[change];
            if (named.path == path && named.file == found &&
                (named.change == Change::kBind || named.change == Change::kRename)) {
                promise(change);
                break;
            }
        }
    }
    mark("flushed " + std::to_string(count) + " files written");
}

void DiskModel::removed(const char* name) {
    std::lock_guard<std::mutex> held(lock_);
    std::string path = normal(name);
    if (!watched(path)) return unmodelled_.push_back("removed " + path);
    int found = fileAt(path);
    if (found < 0) return;
    names_.erase(path);
    changedName(NameChange{Change::kUnbind, path, "", found, 0, kNotPromised}, false);
    mark("removed " + path);
}

void DiskModel::madeFolder(const char* folder) {
    std::lock_guard<std::mutex> held(lock_);
    std::string path = normal(folder);
    if (!watched(path)) return unmodelled_.push_back("made the folder " + path);
    changedName(NameChange{Change::kMakeFolder, path, "", -1, 0, kNotPromised}, false);
    mark("made the folder " + path);
}

void DiskModel::removedFolder(const char* folder) {
    std::lock_guard<std::mutex> held(lock_);
    std::string path = normal(folder);
    if (!watched(path)) return unmodelled_.push_back("removed the folder " + path);
    changedName(NameChange{Change::kRemoveFolder, path, "", -1, 0, kNotPromised}, false);
    mark("removed the folder " + path);
}

void DiskModel::unmodelled(const char* what) {
    std::lock_guard<std::mutex> held(lock_);
    unmodelled_.push_back(what);
}

int DiskModel::moments() const {
    std::lock_guard<std::mutex> held(lock_);
    return int(moments_.size());
}

std::string DiskModel::after(int moment) const {
    std::lock_guard<std::mutex> held(lock_);
    return moments_[moment].after;
}

int DiskModel::pendingNames(int moment) const {
    std::lock_guard<std::mutex> held(lock_);
    int pending = 0;
    for (size_t change = 0; change < moments_[moment].changes; ++change) {
        pending += changes_[change].promisedAt > moment ? 1 : 0;
    }
    return pending;
}

DiskModel::Disk DiskModel::diskFor(int moment, int reached) const {
    Disk disk;
    for (const auto& [path, file] : namesAtStart_) disk.files[path] = {file, nullptr};
    disk.folders = foldersAtStart_;
    int pending = 0;
    for (size_t index = 0; index < moments_[moment].changes; ++index) {
        const NameChange& change = changes_[index];
        if (change.promisedAt > moment && pending++ >= reached) continue;
        switch (change.change) {
            case Change::kBind:
                disk.files[change.path] = {change.file, &change};
                break;
            case Change::kRename: {
                auto source = disk.files.find(change.from);
                if (source != disk.files.end() && source->second.first == change.file) disk.files.erase(source);
                disk.files[change.path] = {change.file, &change};
                break;
            }
            case Change::kUnbind: {
                auto named = disk.files.find(change.path);
                if (named != disk.files.end() && named->second.first == change.file) disk.files.erase(named);
                break;
            }
            case Change::kMakeFolder:
                disk.folders.insert(change.path);
                break;
            case Change::kRemoveFolder:
                disk.folders.erase(change.path);
                break;
        }
    }
    return disk;
}

std::string DiskModel::diskAt(int moment, int reached) const {
    std::lock_guard<std::mutex> held(lock_);
    Disk disk = diskFor(moment, reached);
    std::string text;
    for (const std::string& folder : disk.folders) text += folder + "/\n";
    for (const auto& [path, named] : disk.files) {
        text += path + "\t" + std::to_string(moments_[moment].files[named.first].onDisk) + "\n";
    }
    return text;
}

std::vector<std::string> DiskModel::unwrittenUnderFinalNames(int moment, int reached,
                                                             const std::set<std::string>& finalNames) const {
    std::lock_guard<std::mutex> held(lock_);
    std::vector<std::string> unwritten;
    for (const auto& [path, named] : diskFor(moment, reached).files) {
        if (named.second == nullptr || finalNames.count(path) == 0) continue;
        const FileAt& file = moments_[moment].files[named.first];
        bool neverFlushed = file.onDisk == 0 && file.changes > 0;
        bool flushedBeforeNamed = file.onDisk != 0 && file.flushedAt < named.second->changes;
        if (neverFlushed || flushedBeforeNamed) unwritten.push_back(path);
    }
    return unwritten;
}

void DiskModel::cut(int moment, int reached) {
    std::lock_guard<std::mutex> held(lock_);
    // Once, before the first cut empties the folders: the bytes still in
    // their files are kept by links.
    if (!frozen_) {
        for (Bytes& bytes : bytes_) {
            if (bytes.file < 0) continue;
            bytes.copy = attic("frozen");
            linkOrCopy(files_[bytes.file].path, bytes.copy);
            bytes.file = -1;
        }
        frozen_ = true;
    }
    Disk disk = diskFor(moment, reached);
    std::map<std::string, int> wanted;  // path: its bytes on the disk
    for (const auto& [path, named] : disk.files) {
        wanted[path] = moments_[moment].files[named.first].onDisk;
        for (fs::path folder = fs::path(path).parent_path(); watched(folder.string()); folder = folder.parent_path()) {
            disk.folders.insert(folder.string());
        }
    }
    // A file the last cut put there, and nothing has changed since, stays:
    // the sweeps copy the same exports of megabytes from one cut to the next.
    std::vector<fs::path> unwanted;
    for (const std::string& folder : folders_) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            std::string path = entry.path().string();
            if (entry.is_directory() && !entry.is_symlink()) {
                if (disk.folders.count(path) == 0) unwanted.push_back(entry.path());
                continue;
            }
            auto placed = placed_.find(path);
            struct stat info;
            bool same = placed != placed_.end() && wanted.count(path) > 0 && wanted[path] == placed->second.bytes &&
                        lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_ino == placed->second.identity &&
                        info.st_size == placed->second.size && info.st_mtim.tv_sec == placed->second.time.tv_sec &&
                        info.st_mtim.tv_nsec == placed->second.time.tv_nsec;
            if (same) {
                wanted.erase(path);
            } else {
                unwanted.push_back(entry.path());
            }
        }
    }
    for (const fs::path& path : unwanted) fs::remove_all(path);
    for (const std::string& folder : disk.folders) fs::create_directories(folder);
    for (const auto& [path, onDisk] : wanted) {
        if (onDisk == 0) {
            int made = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (made < 0) fail("make", path);
            close(made);
        } else {
            copySparse(bytes_[onDisk].copy, path);
        }
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) fail("look at", path);
        placed_[path] = Placed{onDisk, info.st_ino, info.st_size, info.st_mtim};
    }
}
