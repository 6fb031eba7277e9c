// A build without the decoder libraries (the Windows build) says so plainly
// instead of decoding.
#include "cli/decode/wave_decoding.h"

#include "report/report_log.h"

bool compressedWaveSize(const char*, uint64_t*) { return false; }

bool decodeIntoWave(const char* name, const char*, uint32_t, uint32_t, uint32_t, uint32_t) {
    appendReport("Error:\t'%s' is compressed; decoding MP3, Ogg Vorbis and FLAC tracks needs the Linux build of "
                 "trackmend.\r\n\tDecode it to a WAV file of the same name first.\r\n",
                 name);
    return false;
}
