#pragma once

// The words of what the engine reports while it checks and repairs a set,
// one constant a text: the presenter picks the text for each event and fills
// in its facts.

inline constexpr char kActionNoneResizingAborted[] =
    "Action:\tNone, resizing was aborted. The wave's file size has exceeded the maximum\r\n\tallowed "
    "resizing limit of %s bytes. It needs resizing by %s bytes\r\n\twhich is ~%u seconds worth of "
    "actual audio sound. But, if you really want to\r\n\tbypass the default limit at your own risk, ";
inline constexpr char kWaveResizeHowInSettings[] =
    "open Trackmend.ini and change the\r\n\t\"WaveResizeLimitInSeconds\" variable to %u or more. "
    "Then restart the program\r\n\tand try again. ";
inline constexpr char kWaveResizeHowOnCommandLine[] = "run the repair again with\r\n\t--limit %u or more. ";
inline constexpr char kWaveResizeWarning[] =
    "HOWEVER, fair warning, if you need more than 3 seconds worth\r\n\tof audio resizing which is the "
    "default, the wave is probably too damaged and\r\n\tyou should consider getting another one from a "
    "better source...\r\n";
inline constexpr char kActionTrailingBytesRemoved[] = "Action:\tTrailing bytes were detected and removed.\r\n";
inline constexpr char kErrorInvalidWaveFormat[] = "Error:\tInvalid wave format detected.\r\n";
inline constexpr char kErrorCannotPutRewrittenWave[] =
    "Error:\tCannot put the rewritten wave in the place of '%s' : ";
inline constexpr char kActionRewroteWave[] =
    "Action:\tRewrote the wave with the 44-byte header of CD audio; its %s bytes of audio are "
    "unchanged.\r\n";
inline constexpr char kErrorCannotOpenWave[] = "Error:\tCannot open wave for verification : ";
inline constexpr char kActionFinishingEarlierResize[] =
    "Action:\tAn earlier resize to %s bytes was stopped before it ended; finishing it.\r\n";
inline constexpr char kErrorCannotOpenSheetForWriting[] = "Error: Cannot open '%s' file for writing : ";
inline constexpr char kErrorWriteFailed[] = "Error: Write operation failed : ";
inline constexpr char kErrorCannotPutSheetInPlace[] = "Error: Cannot put the new sheet in the place of '%s' : ";
inline constexpr char kErrorCannotReadDataTrack[] = "Error:\tCannot read the data track to check it : ";
inline constexpr char kErrorWaveInDataTrackPlace[] =
    "Error:\tThis is a WAV file in the place of a data track; it was left unchanged. The files may "
    "not be in track order, or the set may belong to another title.\r\n";
inline constexpr char kErrorDataCutWouldLoseData[] =
    "Error:\tCutting this data track to %s bytes would throw away %s bytes, %s of them not zero. "
    "The set may belong to another title or edition; the file was left unchanged.\r\n";
inline constexpr char kErrorCannotOpenForUpdating[] = "Error:\tCannot open for updating : ";
inline constexpr char kFailureErrorsOccured[] = "Failure:\t%u error(s) occured!!\r\n";
inline constexpr char kNoChangesMade[] = "Your track files are already correctly sized. No changes were made.\r\n";
inline constexpr char kRepairSucceeded[] = "Success! Your repaired image is now ready for testing!\r\n";
inline constexpr char kRepairStopped[] =
    "Stopped as asked: %u of %u tracks were brought to their sizes; the rest are as they were, and no sheet was "
    "written. Repair the set again to finish it.\r\n";
inline constexpr char kRepairTrackFile[] = "File:\t%s\r\n";
inline constexpr char kActionNoneSizeCorrect[] = "Action:\tNone, the file size is correct (%s bytes).\r\n\r\n";
inline constexpr char kActionSizeCorrectAgain[] = "Action:\tThe file size is correct again (%s bytes).\r\n\r\n";
inline constexpr char kRepairHeading[] = "Working Folder:\t%s\r\nGame Title:\t%s\r\nTracks to Repair:\t%u\r\n\r\n";
inline constexpr char kActionWroteSheet[] = "Action:\tWrote CUE file \"%s\" to disk.\r\n\r\n";
inline constexpr char kErrorAfterRepairCannotLookAt[] = "Error:\tAfter the repair '%s' cannot be looked at : ";
inline constexpr char kErrorAfterRepairWrongSize[] = "Error:\tAfter the repair '%s' has %s bytes, not %s.\r\n";
inline constexpr char kErrorAfterRepairSheetWrong[] =
    "Error:\tAfter the repair the CUE sheet '%s' does not hold the entries of the set.\r\n";
inline constexpr char kErrorCannotLookAt[] = "Error:\tCannot look at '%s' : ";
inline constexpr char kErrorNameHoldsDoubleQuote[] =
    "Error:\tThe name '%s' holds a double quote or a line break, which a CUE sheet cannot "
    "hold; rename the file. Nothing was changed.\r\n";
inline constexpr char kErrorNotRegularFile[] =
    "Error:\t'%s' is not a regular file (a folder, pipe, device or socket, or it is gone).\r\n"
    "\tNothing was changed.\r\n";
inline constexpr char kErrorNamesAreSameFile[] =
    "Error:\t'%s' and '%s' are the same file (a link to it); each track needs a file of "
    "its own.\r\n\tNothing was changed.\r\n";
inline constexpr char kErrorNotRegularFileWhereSheetGoes[] =
    "Error:\t'%s' stands where the CUE sheet goes and is not a regular file.\r\n"
    "\tNothing was changed.\r\n";
inline constexpr char kErrorSizeOutsideRange[] =
    "Error:\tThe size %d is outside %d to 2,147,483,647 bytes; the file was left unchanged.\r\n";
inline constexpr char kErrorTooLargeToResize[] =
    "Error:\tFiles of 2 GiB or more cannot be resized; the file was left unchanged.\r\n";
inline constexpr char kErrorResizeFailed[] = "Error:\tResize operation failed : ";
inline constexpr char kErrorWaveAudioNotPcm[] =
    "Error:\tThe wave's audio is not PCM (format %u), expected 16-bit PCM; the file was left "
    "unchanged.\r\n";
inline constexpr char kErrorWaveAudioRate[] =
    "Error:\tThe wave's audio is %s Hz, expected 44,100 Hz; the file was left unchanged.\r\n";
inline constexpr char kErrorWaveAudioChannels[] =
    "Error:\tThe wave's audio has %u channel(s), expected 2; the file was left unchanged.\r\n";
inline constexpr char kErrorWaveAudioBits[] =
    "Error:\tThe wave's audio is %u-bit, expected 16-bit; the file was left unchanged.\r\n";
inline constexpr char kErrorInvalidSoundFormat[] = "Error:\tInvalid digital sound format detected.\r\n";
inline constexpr char kErrorInvalidSampleRate[] =
    "Error:\tInvalid sample rate detected (%u Hz). Must be 44,100 Hz!\r\n";
inline constexpr char kErrorInvalidChannelCount[] =
    "Error:\tInvalid number of channels detected (%hu). Must be 2 for stereo!\r\n";
inline constexpr char kErrorInvalidBitsPerSample[] =
    "Error:\tInvalid bits per sample rate detected (%hu-bit). Must be 16-bit!\r\n";
inline constexpr char kErrorInvalidByteRate[] =
    "Error:\tInvalid average bytes of data per second rate detected (%u). Must be 176,400!\r\n";
inline constexpr char kErrorInvalidBlockAlign[] =
    "Error:\tInvalid minimal data size for playing detected (%hu). Must be 4!\r\n";
inline constexpr char kErrorWaveVerificationFailed[] = "Error:\tWave verification attempt failed : ";
inline constexpr char kErrorInvalidRiffSize[] = "Error:\tInvalid RIFF file size detected.\r\n";
inline constexpr char kErrorDataChunkTooLarge[] =
    "Error:\tInvalid data chunk size detected (%u bytes). It is too large to be a CD "
    "track!\r\n";
inline constexpr char kErrorMoreAudioThanCdTrack[] =
    "Error:\tThe wave holds more audio than a CD track can; the file was left unchanged.\r\n";
inline constexpr char kErrorCannotFindFreeSpace[] = "Error:\tCannot find out how much space is free : ";
inline constexpr char kErrorRewriteNeedsFreeSpace[] =
    "Error:\tRewriting the wave needs %s bytes of free space; the file was left unchanged.\r\n";
inline constexpr char kErrorRewriteFailed[] = "Error:\tRewriting the wave failed; the file was left unchanged : ";
inline constexpr char kErrorCannotOpenToCheckHeader[] = "Error:\tCannot open '%s' to check its header : ";
inline constexpr char kErrorCannotReadToCheckHeader[] = "Error:\tCannot read '%s' to check its header : ";
inline constexpr char kActionWaveVerified[] = "Action:\tCompleted wave format verification. File is valid.\r\n";
inline constexpr char kActionReduced[] = "Action:\tReduced the file size by %s bytes.\r\n\r\n";
inline constexpr char kActionEnlarged[] = "Action:\tEnlarged the file size by %s bytes.\r\n\r\n";
inline constexpr char kWarningWaveFormatError[] =
    "Warning:\tA wave format error was detected meaning the wave file(s) themselves didn't\r\n"
    "\tmeet the proper requirements to be usable or are invalid to begin with... You can\r\n"
    "\ttry decoding them again, but this time, make sure they're decoded as 16-bit,\r\n"
    "\t2-Channel stereo, 44,100 Hz audio files or you cannot continue. If they are too\r\n"
    "\tbadly damaged or were encoded in anything other than the format I mentioned,\r\n"
    "\tyou must obtain new copies from a better source that properly ripped them...\r\n";
inline constexpr char kErrorNoCdAudioChunks[] =
    "Error:\t'%s' is no WAV file of CD audio: it has no readable format and data chunk.\r\n";
inline constexpr char kWarningOtherLayoutAtSize[] =
    "Warning:\t'%s' is at its size, but other chunks stand around its audio, which does not start at byte 44: a "
    "repair writes it again with the 44-byte header of CD audio.\r\n";
