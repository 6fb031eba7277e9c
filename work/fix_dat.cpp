#include "work/fix_dat.h"

#include <utility>

#include "core/whole_file.h"
#include "verify/logiqx_text.h"

namespace {

bool sameFile(const FileStatus& a, const FileStatus& b) {
    return a.kind == FileKind::kRegular && b.kind == FileKind::kRegular && a.device == b.device &&
           a.identity == b.identity;
}

FixDatRefusal refusalOf(FileKind kind) {
    switch (kind) {
        case FileKind::kMissing:
        case FileKind::kRegular:
            return FixDatRefusal::kNone;
        case FileKind::kFolder:
            return FixDatRefusal::kFolder;
        case FileKind::kPipe:
            return FixDatRefusal::kPipe;
        case FileKind::kDevice:
            return FixDatRefusal::kDevice;
        case FileKind::kSocket:
            return FixDatRefusal::kSocket;
        case FileKind::kBrokenLink:
            return FixDatRefusal::kLink;
        case FileKind::kOther:
            break;
    }
    return FixDatRefusal::kOther;
}

}  // namespace

FixDatOutcome fixDatPlace(const SystemCalls& system, const std::string& path, const std::string& datRead) {
    FileStatus target;
    SystemResult looked = system.fileStatus(path.c_str(), &target);
    if (!looked) return FixDatOutcome{FixDatRefusal::kUnwritable, looked.code};
    if (!datRead.empty()) {
        FileStatus dat;
        looked = system.fileStatus(datRead.c_str(), &dat);
        if (!looked) return FixDatOutcome{FixDatRefusal::kUnwritable, looked.code};
        if (sameFile(target, dat)) return FixDatOutcome{FixDatRefusal::kTheDat, 0};
    }
    if (target.link) return FixDatOutcome{FixDatRefusal::kLink, 0};
    return FixDatOutcome{refusalOf(target.kind), 0};
}

FixDatOutcome writeFixDat(const SystemCalls& system, const std::string& path, const std::string& text,
                          const std::string& datRead) {
    FixDatOutcome place = fixDatPlace(system, path, datRead);
    if (place.refusal != FixDatRefusal::kNone) return place;
    Attempt written = replaceFileWith(system, path, text);
    if (written) written = flushUnderItsName(system, path);
    return FixDatOutcome{written ? FixDatRefusal::kNone : FixDatRefusal::kUnwritable, written.errorCode};
}

FixDatWritten writeWantedDiscs(const SystemCalls& system, const std::string& path, const DatFile* dat,
                               const std::vector<RedumpEntry>& builtIn, const std::vector<const DatDisc*>& wanted,
                               bool onlyMissing, const std::string& datRead) {
    DatFile ofBuiltIn;
    if (dat == nullptr) {
        ofBuiltIn = datFileOf(builtIn);
        ofBuiltIn.header = {
            DatElement{"name", {}, "Trackmend's built-in redump data"},
            DatElement{"description", {}, "redump's dumps of PC Engine CD discs, as Trackmend holds their checksums"}};
        dat = &ofBuiltIn;
    }
    std::vector<uint32_t> games;
    for (const DatDisc* disc : wanted) games.push_back(disc->game);
    const char* about = onlyMissing ? "A fix DAT: the games of this DAT that no set of the collection is"
                                    : "A fix DAT: the games of this DAT of which the collection holds no good set";
    LogiqxText fix = logiqxText(*dat, games, about);
    return FixDatWritten{writeFixDat(system, path, fix.text, datRead), std::move(fix.replaced)};
}
