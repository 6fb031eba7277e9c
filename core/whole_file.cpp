#include "core/whole_file.h"

Attempt replaceFileWith(const SystemCalls& system, const std::string& path, const std::string& text) {
    std::string draft = path + ".partial";
    FileHandle file = kNoFile;
    uint32_t moved = 0, length = static_cast<uint32_t>(text.size());
    Attempt done = Attempt::of(system.createOrReplace(draft.c_str(), &file));
    if (done) done = Attempt::moved(system.writeFile(file, text.data(), length, &moved), &moved, length);
    // Flushed before the rename, so that the draft's data is handed on before it takes the old
    // file's place.
    if (done) done = Attempt::of(system.flushFile(file));
    if (file != kNoFile) system.closeFile(file);
    if (done) done = Attempt::of(system.renameReplacing(draft.c_str(), path.c_str()));
    if (!done) (void)system.removeFile(draft.c_str());
    return done;
}

Attempt flushUnderItsName(const SystemCalls& system, const std::string& path) {
    FileHandle file = kNoFile;
    Attempt done = Attempt::of(system.openForUpdating(path.c_str(), &file));
    if (done) done = Attempt::of(system.flushFile(file));
    if (file != kNoFile) system.closeFile(file);
    return done;
}

Attempt readSmallFile(const SystemCalls& system, const std::string& path, uint32_t limit, std::string* text,
                      bool* missing) {
    text->clear();
    FileStatus status;
    Attempt done = Attempt::of(system.fileStatus(path.c_str(), &status));
    *missing = done && status.kind == FileKind::kMissing;
    if (!done || *missing) return done;
    if (status.kind != FileKind::kRegular || status.size > limit) return Attempt{false, 0};
    FileHandle file = kNoFile;
    done = Attempt::of(system.openForReading(path.c_str(), &file));
    text->resize(status.size);
    uint32_t got = 0;
    // An empty file needs no read. If 10 bytes were expected and 7 came, done is false and text
    // still holds 10, so use text only when done.
    if (done && status.size > 0) {
        done = Attempt::moved(system.readFile(file, &(*text)[0], static_cast<uint32_t>(status.size), &got), &got,
                              status.size);
    }
    if (file != kNoFile) system.closeFile(file);
    return done;
}
