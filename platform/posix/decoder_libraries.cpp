#include "platform/decoder_libraries.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

#define NAME_OF(call) NAME_TEXT(call)
#define NAME_TEXT(call) #call

// Takes one call from the library; remembers a failure.
template <typename Call>
void take(void* library, const char* name, Call* call, bool* complete) {
    *call = reinterpret_cast<Call>(dlsym(library, name));
    if (*call == nullptr) *complete = false;
}

void* openLibrary(const char* file, const char* package, char* error, size_t errorSize) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) std::snprintf(error, errorSize, "it needs %s (Debian package %s)", file, package);
    return library;
}

}  // namespace

#define TAKE(field, call) take(library, NAME_OF(call), &calls.field, &complete)

const Mpg123Calls* mpg123Calls(char* error, size_t errorSize) {
    static Mpg123Calls calls{};
    static bool loaded = false;
    if (loaded) return &calls;
    void* library = openLibrary("libmpg123.so.0", "libmpg123-0", error, errorSize);
    if (library == nullptr) return nullptr;
    bool complete = true;
    TAKE(init, mpg123_init);
    TAKE(create, mpg123_new);
    TAKE(param, mpg123_param);
    TAKE(formatNone, mpg123_format_none);
    TAKE(format, mpg123_format);
    TAKE(open, mpg123_open);
    TAKE(getFormat, mpg123_getformat);
    TAKE(errorText, mpg123_strerror);
    TAKE(getState, mpg123_getstate);
    TAKE(length, mpg123_length);
    TAKE(read, mpg123_read);
    TAKE(close, mpg123_close);
    TAKE(destroy, mpg123_delete);
    if (!complete || calls.init() != MPG123_OK) {
        std::snprintf(error, errorSize, "libmpg123.so.0 lacks a call it needs");
        return nullptr;
    }
    loaded = true;
    return &calls;
}

const VorbisfileCalls* vorbisfileCalls(char* error, size_t errorSize) {
    static VorbisfileCalls calls{};
    static bool loaded = false;
    if (loaded) return &calls;
    void* library = openLibrary("libvorbisfile.so.3", "libvorbisfile3", error, errorSize);
    if (library == nullptr) return nullptr;
    bool complete = true;
    TAKE(open, ov_fopen);
    TAKE(streams, ov_streams);
    TAKE(info, ov_info);
    TAKE(pcmTotal, ov_pcm_total);
    TAKE(read, ov_read);
    TAKE(clear, ov_clear);
    if (!complete) {
        std::snprintf(error, errorSize, "libvorbisfile.so.3 lacks a call it needs");
        return nullptr;
    }
    loaded = true;
    return &calls;
}

const FlacCalls* flacCalls(char* error, size_t errorSize) {
    static FlacCalls calls{};
    static bool loaded = false;
    if (loaded) return &calls;
    void* library = openLibrary("libFLAC.so.12", "libflac12", error, errorSize);
    if (library == nullptr) return nullptr;
    bool complete = true;
    TAKE(create, FLAC__stream_decoder_new);
    TAKE(setMd5Checking, FLAC__stream_decoder_set_md5_checking);
    TAKE(initFile, FLAC__stream_decoder_init_file);
    TAKE(processMetadata, FLAC__stream_decoder_process_until_end_of_metadata);
    TAKE(getState, FLAC__stream_decoder_get_state);
    TAKE(processSingle, FLAC__stream_decoder_process_single);
    TAKE(finish, FLAC__stream_decoder_finish);
    TAKE(destroy, FLAC__stream_decoder_delete);
    if (!complete) {
        std::snprintf(error, errorSize, "libFLAC.so.12 lacks a call it needs");
        return nullptr;
    }
    loaded = true;
    return &calls;
}
