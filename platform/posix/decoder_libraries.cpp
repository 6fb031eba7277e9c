/*
 * Loads the mpg123, vorbisfile and FLAC shared libraries at run time and hands out tables of their
 * functions. Each public function keeps a static Loaded object that its load function fills on the
 * first call, and loadedCalls turns that into a table pointer or a copied problem. A failed load
 * is kept too, so later calls report the same problem without a new attempt. The libraries are not
 * unloaded here, which keeps the handed-out pointers usable.
 */
#include "platform/decoder_libraries.h"

#include <dlfcn.h>


namespace {

// The # operator takes its argument unexpanded, so this extra step lets a header's renaming macros
// act first. Without it dlsym would be asked for the name as written in the source.
#define NAME_OF(call) NAME_TEXT(call)
#define NAME_TEXT(call) #call

// Takes one call from the library; remembers a failure.
template <typename Call>
void take(void* library, const char* name, Call* call, bool* complete) {
    *call = reinterpret_cast<Call>(dlsym(library, name));
    // The flag is only ever cleared here, so one test after the last call covers the whole table.
    if (*call == nullptr) *complete = false;
}

// RTLD_NOW resolves the library's symbols at once, so an unresolved one fails here and not in the
// middle of decoding. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
void* openLibrary(const char* file) { return dlopen(file, RTLD_NOW | RTLD_LOCAL); }

// A library's calls, loaded once for the whole run: tracks are decoded on
// several threads, and the first of them to ask loads it while the others
// wait (a function's static is made once, by one thread).
template <typename Calls>
struct Loaded {
    Calls calls{};
    // Stays false until a load function reaches its end, so each early return counts as a failure.
    bool complete = false;
    LibraryProblem problem;
};

// The result points into loaded, which must therefore outlive its users; problem is written only
// on failure.
template <typename Calls>
const Calls* loadedCalls(const Loaded<Calls>& loaded, LibraryProblem* problem) {
    if (loaded.complete) return &loaded.calls;
    *problem = loaded.problem;
    return nullptr;
}

// Relies on locals named library, calls and complete in the function that uses it.
#define TAKE(field, call) take(library, NAME_OF(call), &calls.field, &complete)

Loaded<Mpg123Calls> loadMpg123() {
    Loaded<Mpg123Calls> loaded;
    loaded.problem = LibraryProblem{"libmpg123.so.0", "libmpg123-0", true};
    Mpg123Calls& calls = loaded.calls;
    void* library = openLibrary(loaded.problem.library);
    if (library == nullptr) return loaded;
    // From here on a failure means a lacking call or a failed start, not an absent library.
    loaded.problem.missing = false;
    bool complete = true;
    TAKE(init, mpg123_init);
    TAKE(create, mpg123_new);
    TAKE(param, mpg123_param);
    TAKE(formatNone, mpg123_format_none);
    TAKE(format, mpg123_format);
    TAKE(replaceReaderHandle, mpg123_replace_reader_handle);
    TAKE(openHandle, mpg123_open_handle);
    TAKE(getFormat, mpg123_getformat);
    TAKE(errorText, mpg123_strerror);
    TAKE(getState, mpg123_getstate);
    TAKE(length, mpg123_length);
    TAKE(scan, mpg123_scan);
    TAKE(read, mpg123_read);
    TAKE(close, mpg123_close);
    TAKE(destroy, mpg123_delete);
    // The order matters: init is called only once every pointer is known to be set, since it is
    // itself one of them.
    if (!complete || calls.init() != MPG123_OK) return loaded;
    loaded.complete = true;
    return loaded;
}

Loaded<VorbisfileCalls> loadVorbisfile() {
    Loaded<VorbisfileCalls> loaded;
    loaded.problem = LibraryProblem{"libvorbisfile.so.3", "libvorbisfile3", true};
    VorbisfileCalls& calls = loaded.calls;
    void* library = openLibrary(loaded.problem.library);
    if (library == nullptr) return loaded;
    loaded.problem.missing = false;
    bool complete = true;
    TAKE(openCallbacks, ov_open_callbacks);
    TAKE(streams, ov_streams);
    TAKE(info, ov_info);
    TAKE(pcmTotal, ov_pcm_total);
    TAKE(read, ov_read);
    TAKE(clear, ov_clear);
    // Unlike mpg123, no start call is made here, so having every function is enough.
    if (!complete) return loaded;
    loaded.complete = true;
    return loaded;
}

Loaded<FlacCalls> loadFlac() {
    Loaded<FlacCalls> loaded;
    // The number in the file name is the library's binary interface version, so a libFLAC with
    // another number is not taken in its place.
    loaded.problem = LibraryProblem{"libFLAC.so.12", "libflac12", true};
    FlacCalls& calls = loaded.calls;
    void* library = openLibrary(loaded.problem.library);
    if (library == nullptr) return loaded;
    loaded.problem.missing = false;
    bool complete = true;
    TAKE(create, FLAC__stream_decoder_new);
    TAKE(setMd5Checking, FLAC__stream_decoder_set_md5_checking);
    TAKE(initStream, FLAC__stream_decoder_init_stream);
    TAKE(processMetadata, FLAC__stream_decoder_process_until_end_of_metadata);
    TAKE(getState, FLAC__stream_decoder_get_state);
    TAKE(processSingle, FLAC__stream_decoder_process_single);
    TAKE(finish, FLAC__stream_decoder_finish);
    TAKE(destroy, FLAC__stream_decoder_delete);
    if (!complete) return loaded;
    loaded.complete = true;
    return loaded;
}

}  // namespace

const Mpg123Calls* mpg123Calls(LibraryProblem* problem) {
    static const Loaded<Mpg123Calls> kLoaded = loadMpg123();
    return loadedCalls(kLoaded, problem);
}

const VorbisfileCalls* vorbisfileCalls(LibraryProblem* problem) {
    static const Loaded<VorbisfileCalls> kLoaded = loadVorbisfile();
    return loadedCalls(kLoaded, problem);
}

const FlacCalls* flacCalls(LibraryProblem* problem) {
    static const Loaded<FlacCalls> kLoaded = loadFlac();
    return loadedCalls(kLoaded, problem);
}
