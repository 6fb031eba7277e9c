#include "report/fault_words.h"

#include <cstdio>

#include "report/grouped_number.h"
#include "report/line_safe.h"

namespace {

// The buffer ends with this call; the returned string holds its own copy of the digits.
std::string grouped(uint64_t value) {
    char text[kGroupedNumberSize];
    formatGrouped(value, text);
    return text;
}

// Names the place that promised the sample count, as the subject of "counts" in the kEndsShort
// phrase. The return behind the switch serves a value outside the three.
const char* counterWords(SampleCounter counter) {
    switch (counter) {
        case SampleCounter::kTag:
            return "its tag";
        case SampleCounter::kStreamInfo:
            return "its stream info";
        case SampleCounter::kLastPage:
            return "its last page";
    }
    return "its tag";
}

}  // namespace

// Which fields of the fault are read depends on its kind, so whoever reports a kind must fill in
// those its case uses. The switch has no default, which lets a compiler warn when a new kind has
// no words yet.
std::string decodeFaultWords(const DecodeFault& fault) {
    // Made a std::string first, since two plain C strings cannot be joined with +.
    std::string detail = fault.detail;
    switch (fault.kind) {
        case DecodeFaultKind::kNone:
            return "";
        case DecodeFaultKind::kKindUnknown:
            return "its kind is not known";
        case DecodeFaultKind::kLibraryMissing:
            // Needs both the library's name in detail and the package that brings it.
            return "it needs " + detail + " (Debian package " + fault.package + ")";
        case DecodeFaultKind::kLibraryIncomplete:
            return detail + " lacks a call it needs, or does not start";
        case DecodeFaultKind::kDecoderCannotStart:
            return "the MP3 decoder cannot start";
        case DecodeFaultKind::kCannotOpen:
            return "it cannot be opened";
        case DecodeFaultKind::kCannotReadThrough:
            return "the MP3 decoder cannot read through this program";
        case DecodeFaultKind::kNoFlac:
            return "it is no FLAC file";
        case DecodeFaultKind::kNoOggVorbis:
            return "it is no Ogg Vorbis file";
        case DecodeFaultKind::kNoMp3:
            // The detail is printed in any case, so this kind needs one; an empty detail would
            // leave empty brackets.
            return "it is no MP3 of 44,100 Hz stereo audio (" + detail + ")";
        case DecodeFaultKind::kFlacNotCdAudio:
            // Tells all three measures beside the expected ones, so the reader can see which of
            // them differs.
            return "its audio is " + grouped(fault.rate) + " Hz, " + std::to_string(fault.bits) + "-bit, " +
                   std::to_string(fault.channels) + " channel(s); expected 44,100 Hz 16-bit stereo";
        case DecodeFaultKind::kOggNotCdAudio:
            // The choice of opening is wrapped in a std::string so that + joins texts. With
            // laterPart set, the phrase starts "a later part of its audio is", otherwise "its
            // audio is".
            return std::string(fault.laterPart ? "a later part of its" : "its") + " audio is " + grouped(fault.rate) +
                   " Hz with " + std::to_string(fault.channels) + " channel(s), expected 44,100 Hz stereo";
        case DecodeFaultKind::kMp3NotStereo:
            return "its audio has " + std::to_string(fault.channels) + " channel(s), expected 44,100 Hz stereo";
        case DecodeFaultKind::kFlacPartNotCdAudio:
            return "a part of it is not 44,100 Hz 16-bit stereo";
        case DecodeFaultKind::kMp3PartOtherFormat:
            return "a part of it is of another format";
        case DecodeFaultKind::kLostSync:
            return "the decoder lost its place in the stream (damaged bytes)";
        case DecodeFaultKind::kFrameChecksum:
            return "a frame fails its checksum (damaged bytes)";
        case DecodeFaultKind::kFrameDamaged:
            return "a frame is damaged";
        case DecodeFaultKind::kDecoderFailed:
            return "the decoder failed";
        case DecodeFaultKind::kAudioNotItsChecksum:
            return "its audio does not match the checksum the file carries";
        case DecodeFaultKind::kEndsShort:
            // With 500 delivered, 900 promised, the counter kLastPage and cut set, this gives "it
            // ends after 500 of the 900 samples its last page counts (a cut file)".
            return "it ends after " + grouped(fault.delivered) + " of the " + grouped(fault.promised) + " samples " +
                   counterWords(fault.counter) + " counts (" + (fault.cut ? "a cut file" : "a damaged file") + ")";
        case DecodeFaultKind::kLastPageOpen:
            return "its last page does not end its stream (a cut file)";
        case DecodeFaultKind::kStreamHole:
            return "a part of the stream is missing or damaged";
        case DecodeFaultKind::kStreamDamaged:
            // The brackets appear only when there is a detail to put in them.
            return detail.empty() ? "the stream is damaged" : "the stream is damaged (" + detail + ")";
        case DecodeFaultKind::kChangedMeanwhile:
            return "it decodes to another length than it did a moment before (it changed)";
    }
    return "";
}

std::string datErrorWords(const DatError& error) {
    // The DAT's own words, which may be anything a file holds.
    std::string value = utf8LineSafe(error.value);
    std::string element = utf8LineSafe(error.element);
    switch (error.kind) {
        case DatErrorKind::kNone:
            return "";
        case DatErrorKind::kQuotedTextOpen:
            return "a quoted text does not end on its line";
        case DatErrorKind::kQuoteInQuotedText:
            return "a quote stands inside a quoted text";
        case DatErrorKind::kNoTrackSize:
            return "the size " + value + " is no size of a track file";
        case DatErrorKind::kCrcNotHex:
            return "the crc " + value + " is not 8 hex digits";
        case DatErrorKind::kSha1NotHex:
            return "the sha1 " + value + " is not 40 hex digits";
        case DatErrorKind::kRomNotWhole:
            return "a rom lacks its name, size, crc or sha1";
        case DatErrorKind::kRomFieldWithoutValue:
            return "the rom's " + value + " has no value";
        case DatErrorKind::kRomNotClosed:
            return "a rom is not closed";
        case DatErrorKind::kGameWithoutName:
            return "a game has no name";
        case DatErrorKind::kGroupInGame:
            return "a game holds a group other than rom: " + value;
        case DatErrorKind::kGameNotClosed:
            return "a game is not closed";
        case DatErrorKind::kGroupInHeader:
            return "the header holds a group";
        case DatErrorKind::kHeaderNotClosed:
            return "the header is not closed";
        case DatErrorKind::kNotAGame:
            return "expected 'game (' or 'clrmamepro (', found '" + value + "'";
        case DatErrorKind::kNoClrmameproGame:
            return "no game: this is no redump DAT of clrmamepro's form";
        case DatErrorKind::kDeclarationNotClosed:
            return "a declaration is not closed";
        case DatErrorKind::kCommentNotClosed:
            return "a comment is not closed";
        case DatErrorKind::kDocumentTypeNotClosed:
            return "a document type is not closed";
        case DatErrorKind::kClosingNoGame:
            return "</game> closes no game";
        case DatErrorKind::kGameInGame:
            return "a game stands inside a game";
        case DatErrorKind::kRomOutsideGame:
            return "a rom stands outside a game";
        case DatErrorKind::kNoXmlGame:
            return "no game: this is no redump DAT of Logiqx XML's form";
        case DatErrorKind::kNoElement:
            return "a '<' starts no element";
        case DatErrorKind::kElementNotClosed:
            return "the element " + element + " is not closed";
        case DatErrorKind::kAttributeWithoutValue:
            return "the element " + element + " has an attribute without a value";
        case DatErrorKind::kAttributeNotQuoted:
            return "the attribute " + value + " of " + element + " has no quoted value";
        case DatErrorKind::kUnknownEntity:
            return "the attribute " + value + " of " + element + " holds an entity this reader does not know";
        case DatErrorKind::kUnknownEntityInText:
            return "the text of " + element + " holds an entity this reader does not know";
        case DatErrorKind::kCdataNotClosed:
            return "a CDATA section is not closed";
        case DatErrorKind::kCompressed:
            return value + "-compressed: unpack it first";
        case DatErrorKind::kOtherEncoding:
            return "in " + value + ": save it as UTF-8 first";
    }
    return "";
}
