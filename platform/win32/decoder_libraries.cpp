#include "platform/decoder_libraries.h"

#include <cstdio>

#include "platform/text.h"

// The Windows programs carry the libraries linked in: there is no system
// copy to load, and a program that runs from any folder must not depend on
// DLLs beside it.
//
// libFLAC opens a path as UTF-8 on Windows, while this program's paths are
// in the ANSI code page (libvorbisfile's fopen takes those as they are, and
// MP3s are read through this program's own calls): its open converts first,
// so that "Café" is not a name that fails.

namespace {

FLAC__StreamDecoderInitStatus initFlacFile(FLAC__StreamDecoder* decoder, const char* path,
                                           FLAC__StreamDecoderWriteCallback write,
                                           FLAC__StreamDecoderMetadataCallback metadata,
                                           FLAC__StreamDecoderErrorCallback error, void* data) {
    return FLAC__stream_decoder_init_file(decoder, systemTextAsUtf8(path).c_str(), write, metadata, error, data);
}

}  // namespace

const Mpg123Calls* mpg123Calls(char* error, size_t errorSize) {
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
        std::snprintf(error, errorSize, "the MP3 decoder could not start");
        return nullptr;
    }
    return &kCalls;
}

const VorbisfileCalls* vorbisfileCalls(char*, size_t) {
    static const VorbisfileCalls kCalls = {ov_fopen, ov_streams, ov_info, ov_pcm_total, ov_read, ov_clear};
    return &kCalls;
}

const FlacCalls* flacCalls(char*, size_t) {
    static const FlacCalls kCalls = {FLAC__stream_decoder_new,
                                     FLAC__stream_decoder_set_md5_checking,
                                     initFlacFile,
                                     FLAC__stream_decoder_process_until_end_of_metadata,
                                     FLAC__stream_decoder_get_state,
                                     FLAC__stream_decoder_process_single,
                                     FLAC__stream_decoder_finish,
                                     FLAC__stream_decoder_delete};
    return &kCalls;
}
