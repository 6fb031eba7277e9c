#include "platform/decoder_libraries.h"

// The Windows programs carry the libraries linked in: there is no system
// copy to load, and a program that runs from any folder must not depend on
// DLLs beside it. Every file is read through this program's own calls, so
// no library opens a path itself.

const Mpg123Calls* mpg123Calls(LibraryProblem* problem) {
    static const Mpg123Calls kCalls = {mpg123_init,
                                       mpg123_new,
                                       mpg123_param,
                                       mpg123_format_none,
                                       mpg123_format,
                                       mpg123_replace_reader_handle,
                                       mpg123_open_handle,
                                       mpg123_getformat,
                                       mpg123_strerror,
                                       mpg123_getstate,
                                       mpg123_length,
                                       mpg123_scan,
                                       mpg123_read,
                                       mpg123_close,
                                       mpg123_delete};
    // The library's tables are built once, before the first decoder.
    static const bool kStarted = mpg123_init() == MPG123_OK;
    if (!kStarted) {
        *problem = LibraryProblem{"libmpg123", "libmpg123-0", false};
        return nullptr;
    }
    return &kCalls;
}

const VorbisfileCalls* vorbisfileCalls(LibraryProblem*) {
    static const VorbisfileCalls kCalls = {ov_open_callbacks, ov_streams, ov_info, ov_pcm_total, ov_read, ov_clear};
    return &kCalls;
}

const FlacCalls* flacCalls(LibraryProblem*) {
    static const FlacCalls kCalls = {FLAC__stream_decoder_new,
                                     FLAC__stream_decoder_set_md5_checking,
                                     FLAC__stream_decoder_init_stream,
                                     FLAC__stream_decoder_process_until_end_of_metadata,
                                     FLAC__stream_decoder_get_state,
                                     FLAC__stream_decoder_process_single,
                                     FLAC__stream_decoder_finish,
                                     FLAC__stream_decoder_delete};
    return &kCalls;
}
