#pragma once

// The words of what the engine reports while it decodes compressed tracks,
// one constant a text: the presenter picks the text for each event and fills
// in its facts.

inline constexpr char kErrorCompressedInDataTrackPlace[] =
    "Error:\t'%s' is compressed audio in the place of a data track; the files may not be in track order.\r\n";
inline constexpr char kErrorCannotBeDecoded[] = "Error:\t'%s' cannot be decoded: %s.\r\n";
inline constexpr char kErrorCannotBeDecodedNothingWritten[] =
    "Error:\t'%s' cannot be decoded: %s. Nothing was written.\r\n";
inline constexpr char kErrorPathTooLongToWriteBeside[] =
    "Error:\tThe path '%s' is too long to write beside; nothing was written.\r\n";
inline constexpr char kErrorDecodedSizeBeyondLimit[] =
    "Error:\t'%s' decodes to %s bytes of audio where its track holds %s: more than the limit allows. Nothing was "
    "written; the file may belong to another title.\r\n";
inline constexpr char kErrorDecodingFailedBecause[] =
    "Error:\tDecoding '%s' into '%s' failed: %s. Nothing was written.\r\n";
inline constexpr char kErrorDecodingFailed[] = "Error:\tDecoding '%s' into '%s' failed; nothing was written : ";
inline constexpr char kActionDecoded[] = "Action:\tDecoded '%s' into '%s': %s bytes of audio for the track's %s.\r\n";
inline constexpr char kDecodingStopped[] =
    "Stopped as asked: %u of %u compressed tracks were decoded; the rest are as they were. Repair the set again "
    "to finish it.\r\n";
inline constexpr char kWarningNoGaplessInformation[] =
    "Warning:\t'%s' carries no gapless information: its start was aligned by the usual 1,105 samples of encoder "
    "and decoder delay.\r\n";
