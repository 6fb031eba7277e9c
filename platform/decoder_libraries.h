#pragma once
// On Linux the decoder libraries are loaded on first use, not at start: a run
// that decodes nothing (most of them, and every --help) pays neither the time
// to load and relocate them nor their memory. The Windows programs have them
// linked in.
#include <FLAC/stream_decoder.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

// The calls each backend makes, taken from its library by name. The names
// are the ones the library's header maps a call to (mpg123 renames several).
struct Mpg123Calls {
    decltype(&mpg123_init) init;
    decltype(&mpg123_new) create;
    decltype(&mpg123_param) param;
    decltype(&mpg123_format_none) formatNone;
    decltype(&mpg123_format) format;
    decltype(&mpg123_replace_reader_handle) replaceReaderHandle;
    decltype(&mpg123_open_handle) openHandle;
    decltype(&mpg123_getformat) getFormat;
    decltype(&mpg123_strerror) errorText;
    decltype(&mpg123_getstate) getState;
    decltype(&mpg123_length) length;
    decltype(&mpg123_scan) scan;
    decltype(&mpg123_read) read;
    decltype(&mpg123_close) close;
    decltype(&mpg123_delete) destroy;
};

struct VorbisfileCalls {
    decltype(&ov_open_callbacks) openCallbacks;
    decltype(&ov_streams) streams;
    decltype(&ov_info) info;
    decltype(&ov_pcm_total) pcmTotal;
    decltype(&ov_read) read;
    decltype(&ov_clear) clear;
};

struct FlacCalls {
    decltype(&FLAC__stream_decoder_new) create;
    decltype(&FLAC__stream_decoder_set_md5_checking) setMd5Checking;
    decltype(&FLAC__stream_decoder_init_stream) initStream;
    decltype(&FLAC__stream_decoder_process_until_end_of_metadata) processMetadata;
    decltype(&FLAC__stream_decoder_get_state) getState;
    decltype(&FLAC__stream_decoder_process_single) processSingle;
    decltype(&FLAC__stream_decoder_finish) finish;
    decltype(&FLAC__stream_decoder_delete) destroy;
};

// Why a library's calls cannot be had.
struct LibraryProblem {
    const char* library;  // its file, as the system loads it
    const char* package;  // the Debian package that holds it
    bool missing;         // it cannot be loaded; otherwise it lacks a call or does not start
};

// Null when the library (Debian packages libmpg123-0, libvorbisfile3,
// libflac12) cannot be loaded or started; problem then says which. The files
// are read through calls the decoder is handed, never opened by the library.
const Mpg123Calls* mpg123Calls(LibraryProblem* problem);
const VorbisfileCalls* vorbisfileCalls(LibraryProblem* problem);
const FlacCalls* flacCalls(LibraryProblem* problem);
