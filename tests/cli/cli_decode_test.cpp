// Real encoded inputs, made in the test with Debian's encoders: MP3 with and
// without its LAME tag, Ogg Vorbis, FLAC, and WAV files as ffmpeg writes
// them. A signal with a sharp onset at a known frame shows where the decoded
// audio starts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_support.h"

namespace {

constexpr uint64_t kAudioTrack = 7077212;  // of row 33, Bomberman '94 Taikenban (J): one audio track, then data
constexpr uint64_t kDataTrack = 636928;
constexpr uint64_t kOnset = 44100;      // one second of silence, then a tone

std::string signalWave(uint64_t frames) {
    std::string bytes(44 + frames * 4, '\0');
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i)); };
    bytes.replace(0, 16, "RIFF\0\0\0\0WAVEfmt ", 16);
    put32(4, uint32_t(bytes.size() - 8));
    put32(16, 16);
    put32(20, 1 | (2 << 16));
    put32(24, 44100);
    put32(28, 176400);
    put32(32, 4 | (16 << 16));
    bytes.replace(36, 4, "data");
    put32(40, uint32_t(frames * 4));
    for (uint64_t i = kOnset; i < frames; ++i) {
        int16_t v = int16_t(12000 * std::sin(2 * M_PI * 440 * double(i - kOnset) / 44100));
        for (int c = 0; c < 2; ++c) {
            bytes[44 + i * 4 + c * 2] = char(v & 0xFF);
            bytes[44 + i * 4 + c * 2 + 1] = char((v >> 8) & 0xFF);
        }
    }
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// The first frame whose left sample reaches a tenth of the tone's height.
int64_t onsetOf(const std::string& wave) {
    for (size_t at = 44; at + 4 <= wave.size(); at += 4) {
        int16_t v = int16_t(uint8_t(wave[at]) | (uint8_t(wave[at + 1]) << 8));
        if (std::abs(v) >= 1200) return int64_t(at - 44) / 4;
    }
    return -1;
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

class Decoding : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        source = new SetFolder({});
        writeFile(source->path + "/signal.wav", signalWave((kAudioTrack - 44) / 4));
    }
    static void TearDownTestSuite() { delete source; }
    static std::string signal() { return source->path + "/signal.wav"; }
    static SetFolder* source;
};

SetFolder* Decoding::source = nullptr;

}  // namespace

// Every encoder's output decodes to a WAV file exact for its track, its onset
// where the source had it; the compressed file stays; a second run finds the
// WAV file and changes nothing.
TEST_F(Decoding, CompressedTracksDecodeToExactAlignedWaves) {
    struct Case {
        const char* what;
        const char* extension;
        std::string encode;  // from signal.wav to OUT
        bool alignmentAssumed;
    } cases[] = {
        {"MP3 with its LAME tag", "mp3", "lame --quiet -b 192 IN OUT", false},
        {"MP3 without a tag", "mp3", "lame --quiet -t -b 192 IN OUT", true},
        {"Ogg Vorbis", "ogg", "oggenc -Q -q 5 IN -o OUT", false},
        {"FLAC", "flac", "flac -s IN -o OUT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFolder set({{"Track-02.iso", kDataTrack}});
        std::string compressed = set.path + "/Track-01." + c.extension;
        std::string command = c.encode;
        command.replace(command.find("IN"), 2, signal());
        command.replace(command.find("OUT"), 3, compressed);
        ASSERT_EQ(run(command), 0) << command;
        std::string encoded = fileBytes(compressed);

        CliRun check = trackmend("check 33 " + set.path);
        EXPECT_NE(check.out.find("File:\t\tTrack-01." + std::string(c.extension)), std::string::npos) << check.out;

        CliRun first = trackmend("repair 33 " + set.path);
        EXPECT_EQ(first.exitCode, 0) << first.out;
        EXPECT_NE(first.out.find("Action:\tDecoded 'Track-01." + std::string(c.extension) + "' into 'Track-01.wav': "),
                  std::string::npos)
            << first.out;
        EXPECT_EQ(first.out.find("no gapless information") != std::string::npos, c.alignmentAssumed) << first.out;
        EXPECT_NE(first.out.find("Success! Your repaired image is now ready for testing!"), std::string::npos);
        EXPECT_EQ(first.err, "");  // no progress line when standard error is no terminal
        std::string wave = fileBytes(set.path + "/Track-01.wav");
        ASSERT_EQ(wave.size(), kAudioTrack);
        EXPECT_EQ(field(wave, 40), kAudioTrack - 44);
        int64_t onset = onsetOf(wave);
        EXPECT_LE(std::llabs(onset - int64_t(kOnset)), 8) << "the onset is at frame " << onset;
        EXPECT_EQ(fileBytes(compressed), encoded);
        EXPECT_EQ(fileBytes(set.path + "/Bomberman '94 Taikenban (J).cue").substr(0, 26), "FILE \"Track-01.wav\" WAVE\r\n");

        CliRun second = trackmend("repair 33 " + set.path);
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_EQ(second.out.find("Decoded"), std::string::npos);
        EXPECT_NE(second.out.find("Your track files are already correctly sized. No changes were made."),
                  std::string::npos);
    }
}

// On a terminal, long work shows its progress on standard error, each line
// naming the work it does: a check measuring a compressed track, the repair
// decoding it and then repairing the tracks, verify comparing them.
TEST_F(Decoding, AProgressLineOnATerminalNamesItsWork) {
    SetFolder set({{"Track-02.iso", kDataTrack}});
    ASSERT_EQ(run("flac -s " + signal() + " -o " + set.path + "/Track-01.flac"), 0);
    SetFolder bikini({{"Bikini.iso", 9205760}});
    std::string log = set.path + "/terminal.log";
    // The terminal ends its lines with CR LF.
    struct Case {
        std::string arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {"check 33 " + set.path, {"\rChecking compressed track 1 of 1: Track-01.flac\r\n"}},
        {"repair 33 " + set.path,
         {"\rDecoding track 1 of 1: Track-01.flac 100%\r\n", "\rRepairing track 2 of 2: Track-02.iso\r\n"}},
        {"verify 26 " + bikini.path, {"\rVerifying track 1 of 1: 100%\r\n"}},
    };
    for (const Case& c : cases) {
        run("script -qec '" + std::string(TRACKMEND_CLI) + " " + c.arguments + " >/dev/null' " + log);
        std::string screen = fileBytes(log);
        for (const std::string& line : c.lines) EXPECT_NE(screen.find(line), std::string::npos) << c.arguments << screen;
        EXPECT_EQ(screen.find("Exporting"), std::string::npos) << c.arguments << screen;
    }
}

// ffmpeg puts a LIST chunk between the format and the audio; Trackmend writes
// the file again with the plain header, the audio byte for byte the same.
TEST_F(Decoding, WavesAsFfmpegWritesThemAreTakenAndOthersRefusedPrecisely) {
    SetFolder set({{"Track-02.iso", kDataTrack}});
    std::string wave = set.path + "/Track-01.wav";
    ASSERT_EQ(run("ffmpeg -nostdin -i " + signal() + " -c:a pcm_s16le " + wave), 0);
    std::string written = fileBytes(wave);
    ASSERT_NE(written.find("LIST"), std::string::npos) << "ffmpeg wrote no LIST chunk";
    // Its audio is the track's: the file is larger by its chunks alone, and
    // the repair only writes it again.
    nlohmann::json checked = nlohmann::json::parse(trackmend("check --json 33 " + set.path).out);
    EXPECT_EQ(checked["status"], "layout") << checked;
    EXPECT_EQ(checked["tracks"][0]["status"], "layout");
    CliRun repaired = trackmend("repair --json 33 " + set.path);
    EXPECT_EQ(repaired.exitCode, 0) << repaired.out;
    nlohmann::json repair = nlohmann::json::parse(repaired.out);
    EXPECT_EQ(repair["status"], "repaired");
    EXPECT_EQ(repair["tracks"][0]["action"], "rewritten");
    EXPECT_NE(repair["report"].get<std::string>().find("Action:\tRewrote the wave with the 44-byte header of CD "
                                                        "audio; its 7,077,168 bytes of audio are unchanged.\r\n"),
              std::string::npos)
        << repaired.out;
    EXPECT_EQ(fileBytes(wave), fileBytes(signal()));

    // Audio of another rate is no CD audio whatever its size: no repair is
    // tried, and the set's status says why.
    ASSERT_EQ(run("ffmpeg -nostdin -y -i " + signal() + " -ar 48000 -c:a pcm_s16le " + wave), 0);
    std::string other = fileBytes(wave);
    CliRun refused = trackmend("repair 33 " + set.path);
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.out.find("Error:\tThe wave's audio is 48,000 Hz, expected 44,100 Hz; the file was left "
                               "unchanged.\n"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(refused.out.find("Warning:\tA wave format error"), std::string::npos);
    EXPECT_EQ(fileBytes(wave), other);
}

namespace {

// Bytes of a file with count bytes from its middle on replaced by noise.
std::string garbled(const std::string& bytes, size_t count) {
    std::string damaged = bytes;
    uint32_t noise = 12345;
    for (size_t i = 0; i < count; ++i) {
        noise = noise * 1103515245 + 12345;
        damaged[bytes.size() / 2 + i] = char(noise >> 16);
    }
    return damaged;
}

}  // namespace

// A track that does not decode whole is that track's failure, whatever the
// decoder and whatever its header promised: check says why and does not pass
// it, repair writes nothing for it, and the compressed file stays as it was.
TEST_F(Decoding, DamagedOrForeignTracksFailAndNothingIsWritten) {
    SetFolder work({});
    auto encoded = [&](const std::string& command, const std::string& extension) {
        std::string out = work.path + "/encoded." + extension;
        std::string line = command;
        line.replace(line.find("IN"), 2, signal());
        line.replace(line.find("OUT"), 3, out);
        EXPECT_EQ(run(line), 0) << line;
        return fileBytes(out);
    };
    std::string flac = encoded("flac -s IN -o OUT", "flac");
    std::string mp3 = encoded("lame --quiet -b 192 IN OUT", "mp3");
    std::string ogg = encoded("oggenc -Q IN -o OUT", "ogg");
    // A chain of three Ogg streams whose middle one is 48 kHz.
    std::string part = work.path + "/part.wav";
    std::string chained;
    for (const char* cut : {"-t 10", "-ss 10 -t 10 -ar 48000", "-ss 20"}) {
        EXPECT_EQ(run("ffmpeg -nostdin -y -i " + signal() + " " + cut + " " + part), 0);
        EXPECT_EQ(run("oggenc -Q " + part + " -o " + work.path + "/part.ogg"), 0);
        chained += fileBytes(work.path + "/part.ogg");
    }
    std::string mono = work.path + "/mono.wav";
    EXPECT_EQ(run("ffmpeg -nostdin -y -i " + signal() + " -ac 1 " + mono), 0);
    auto monoEncoded = [&](const std::string& command, const std::string& extension) {
        std::string out = work.path + "/mono." + extension;
        std::string line = command;
        line.replace(line.find("IN"), 2, mono);
        line.replace(line.find("OUT"), 3, out);
        EXPECT_EQ(run(line), 0) << line;
        return fileBytes(out);
    };
    std::string noise = garbled(std::string(100000, '\0'), 50000);

    struct Case {
        const char* what;
        const char* extension;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"FLAC cut in half", "flac", flac.substr(0, flac.size() / 2), "the decoder lost its place in the stream"},
        {"FLAC with 4 KiB garbled", "flac", garbled(flac, 4096), "the decoder lost its place in the stream"},
        {"FLAC with 8 bytes garbled", "flac", garbled(flac, 8), "a frame is damaged"},
        {"FLAC of random bytes", "flac", noise, "it is no FLAC file"},
        {"MP3 cut", "mp3", mp3.substr(0, mp3.size() * 6 / 10),
         "it ends after 1,059,887 of the 1,769,292 samples its tag counts (a cut file)"},
        {"MP3 with 4 KiB garbled", "mp3", garbled(mp3, 4096), "the stream is damaged"},
        {"Ogg cut", "ogg", ogg.substr(0, ogg.size() * 6 / 10), "its last page does not end its stream (a cut file)"},
        {"Ogg with 4 KiB garbled", "ogg", garbled(ogg, 4096), "a part of the stream is missing or damaged"},
        {"Ogg chain with a 48 kHz part", "ogg", chained,
         "a later part of its audio is 48,000 Hz with 2 channel(s), expected 44,100 Hz stereo"},
        {"mono MP3", "mp3", monoEncoded("lame --quiet IN OUT", "mp3"),
         "its audio has 1 channel(s), expected 44,100 Hz stereo"},
        {"mono FLAC", "flac", monoEncoded("flac -s IN -o OUT", "flac"),
         "its audio is 44,100 Hz, 16-bit, 1 channel(s); expected 44,100 Hz 16-bit stereo"},
        {"mono Ogg", "ogg", monoEncoded("oggenc -Q IN -o OUT", "ogg"),
         "its audio is 44,100 Hz with 1 channel(s), expected 44,100 Hz stereo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFolder set({{"Track-02.iso", kDataTrack}});
        std::string track = "Track-01." + std::string(c.extension);
        writeFile(set.path + "/" + track, c.bytes);
        std::string line = "Error:\t'" + track + "' cannot be decoded: " + c.reason;

        CliRun check = trackmend("check 33 " + set.path);
        EXPECT_NE(check.exitCode, 0);
        EXPECT_NE(check.out.find(line), std::string::npos) << check.out;
        EXPECT_EQ(check.out.find("Size Match:\tOK\n\nFile:\t\tTrack-02"), std::string::npos) << check.out;

        CliRun repair = trackmend("repair 33 " + set.path);
        EXPECT_EQ(repair.exitCode, 1) << repair.out;
        EXPECT_NE(repair.out.find(line), std::string::npos) << repair.out;
        EXPECT_EQ(fileBytes(set.path + "/Track-01.wav"), "");
        EXPECT_EQ(fileBytes(set.path + "/Track-01.wav.partial"), "");
        EXPECT_TRUE(fileBytes(set.path + "/" + track) == c.bytes);

        CliRun library = trackmend("check --library " + set.path);
        EXPECT_NE(library.exitCode, 0);
        EXPECT_EQ(library.out.find("exact"), std::string::npos) << library.out;
    }
}

// The five audio tracks of A. III (J) as FLACs, each a little short of its
// track: decoded side by side, each WAV file holds exactly its own FLAC's
// samples and then silence, and the report tells the tracks in track order.
TEST_F(Decoding, SeveralTracksDecodeSideBySideEachExactInTrackOrder) {
    const uint64_t sizes[] = {7914524, 3645440, 9325724, 5656604, 5917676, 3151724};
    SetFolder set({{"Track-02.iso", sizes[1]}});
    std::vector<std::string> sources(6);
    for (int k : {0, 2, 3, 4, 5}) {
        std::string wave = signalWave((sizes[k] - 44) / 4 - 100 * (k + 1));
        for (size_t at = 44 + 4 * kOnset; at < wave.size(); at += 4 * 997) wave[at] = char(k);  // each its own
        sources[k] = wave;
        std::string source = set.path + "/source.wav", flac = set.path + "/Track-0" + std::to_string(k + 1) + ".flac";
        writeFile(source, wave);
        ASSERT_EQ(run("flac -s " + source + " -o " + flac), 0);
    }
    std::remove((set.path + "/source.wav").c_str());
    CliRun repair = trackmend("repair 4 " + set.path);
    ASSERT_EQ(repair.exitCode, 0) << repair.out;
    size_t last = 0;
    for (int k : {0, 2, 3, 4, 5}) {
        std::string name = "Track-0" + std::to_string(k + 1);
        size_t at = repair.out.find("Action:\tDecoded '" + name + ".flac' into '" + name + ".wav'");
        EXPECT_NE(at, std::string::npos) << repair.out;
        EXPECT_GT(at, last) << name << " is reported out of track order";
        last = at;
        std::string wave = fileBytes(set.path + "/" + name + ".wav");
        ASSERT_EQ(wave.size(), sizes[k]);
        std::string expected = sources[k].substr(44) + std::string(sizes[k] - sources[k].size(), '\0');
        EXPECT_TRUE(wave.compare(44, std::string::npos, expected) == 0) << name << " is not its own FLAC's audio";
    }
}

// A set whose FLAC decodes to its track's size has one status from every
// command, alone and in a library: it needs decoding (a repair decodes it),
// so nothing is exported or verified; and each run opens the FLAC once, to
// measure it (strace counts the opens of its path).
TEST_F(Decoding, AFlacSetAtItsSizesHasOneStatusEverywhereAndIsDecodedOncePerRun) {
    SetFolder set({{"Track-02.iso", kDataTrack}});
    std::string flac = set.path + "/Track-01.flac", log = set.path + "/opens.log";
    ASSERT_EQ(run("cp " + std::string(TRACKMEND_ENCODED) + "/Track-01-exact.flac " + flac), 0);
    bool traced = run("strace -f -qq -e trace=none true") == 0;
    std::string out = " --format bin --out " + set.path + "/out";
    struct Case {
        std::string arguments;
        std::string status;  // as its JSON or its line says
    } cases[] = {
        {"check --json 33 " + set.path, ""},
        {"check --library " + set.path + " --json", ""},
        {"verify --json " + set.path, ""},
        {"verify --library " + set.path + " --json", ""},
        {"export " + set.path + out, ""},
        {"export --library " + set.path + out + " --json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::remove(log.c_str());
        CliRun done = traced ? trackmendAs("strace -f -qq -e trace=open,openat -o " + log + " ", c.arguments)
                             : trackmend(c.arguments);
        EXPECT_EQ(done.exitCode, 1) << done.out << done.err;
        if (c.arguments.find("--json") == std::string::npos) {
            EXPECT_NE(done.err.find("but 1 track(s) are compressed: 'trackmend repair' decodes each into its WAV file "
                                    "first.\n"),
                      std::string::npos)
                << done.err;
        } else {
            nlohmann::json document = nlohmann::json::parse(done.out);
            nlohmann::json& record = document.contains("sets") ? document["sets"][0] : document;
            EXPECT_EQ(record["status"], "needs-decoding") << done.out;
            EXPECT_EQ(record["detail"], "1 of 2 tracks compressed: a repair decodes them") << done.out;
        }
        EXPECT_NE(run("find " + set.path + "/out -name '*.cue' | grep -q ."), 0) << "the export wrote a sheet";
        if (!traced) continue;
        std::string opens = fileBytes(log);
        int count = 0;
        for (size_t at = 0, end; at < opens.size(); at = end + 1) {
            end = std::min(opens.find('\n', at), opens.size());
            std::string line = opens.substr(at, end - at);
            count += line.find(flac + "\"") != std::string::npos && line.find("ENOENT") == std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(count, 1) << opens;
    }
    if (!traced) GTEST_SKIP() << "strace cannot trace here: the opens of the FLAC were not counted";
}

// A decoder library this machine lacks (loaded first, a library of the
// tests' own refuses to load libFLAC) makes the track undecodable with the
// library named, alone and in a library, with TITLE and without: never a
// size that fits nothing, nor the advice to replace the file.
TEST_F(Decoding, AMissingDecoderLibraryIsNamedAsTheTracksReason) {
    SetFolder set({{"Track-02.iso", kDataTrack}});
    ASSERT_EQ(run("cp " + std::string(TRACKMEND_ENCODED) + "/Track-01-exact.flac " + set.path + "/Track-01.flac"), 0);
    std::string without = "LD_PRELOAD=" + std::string(TRACKMEND_HIDDEN_LIBRARY) + " TRACKMEND_HIDDEN_LIBRARIES=libFLAC ";
    for (const std::string& arguments :
         {"check --json " + set.path, "check --json 33 " + set.path, "check --library " + set.path + " --json"}) {
        SCOPED_TRACE(arguments);
        CliRun checked = trackmendAs(without, arguments);
        EXPECT_EQ(checked.exitCode, 1) << checked.out << checked.err;
        nlohmann::json document = nlohmann::json::parse(checked.out);
        nlohmann::json& record = document.contains("sets") ? document["sets"][0] : document;
        EXPECT_EQ(record["status"], "undecodable");
        const std::string reason = record["tracks"][0]["reason"];
        EXPECT_EQ(reason.find("it needs libFLAC.so."), 0u) << reason;
        EXPECT_NE(reason.find(" (Debian package libflac"), std::string::npos) << reason;
        EXPECT_EQ(record["tracks"][0]["size"], fileBytes(set.path + "/Track-01.flac").size()) << "its own size, never 0";
    }
    CliRun text = trackmendAs(without, "check " + set.path);
    EXPECT_NE(text.out.find("1 compressed track(s) cannot be decoded here: the decoder library each needs is missing "
                            "or incomplete (the reason above names it); install it and scan the folder again.\n"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find("replace each with a whole file"), std::string::npos) << text.out;
}

// A FLAC encoded from a pipe cannot say how many samples it holds; its
// length is what it decodes to: at its track's size it needs decoding.
TEST_F(Decoding, AFlacWithoutASampleCountDecodesExactly) {
    SetFolder set({{"Track-02.iso", kDataTrack}});
    std::string flac = set.path + "/Track-01.flac";
    ASSERT_EQ(run("sh -c 'tail -c +45 " + signal() + " | flac -s --force-raw-format --endian=little --sign=signed "
                  "--channels=2 --bps=16 --sample-rate=44100 - -o - >" + flac + "'"),
              0);
    ASSERT_EQ(run("metaflac --show-total-samples " + flac + " | grep -qx 0"), 0);
    CliRun check = trackmend("check --json 33 " + set.path);
    EXPECT_EQ(check.exitCode, 1) << check.out;
    EXPECT_EQ(nlohmann::json::parse(check.out)["status"], "needs-decoding");
    CliRun repair = trackmend("repair 33 " + set.path);
    EXPECT_EQ(repair.exitCode, 0) << repair.out;
    EXPECT_TRUE(fileBytes(set.path + "/Track-01.wav") == fileBytes(signal()));
}

// A WAV file at exactly its track's size is not yet its track: with ffmpeg's
// LIST chunk before the audio, the samples a reader takes after byte 44 are
// shifted and their channels swapped; another rate, width or channel count is
// no CD audio at all. Check does not pass such a set, export refuses it, and
// repair writes the first kind again in the canonical layout.
TEST_F(Decoding, WavesAtTheirSizeInAnotherLayoutOrFormatAreNotPassed) {
    struct Case {
        const char* what;
        const char* options;  // ffmpeg's, for the output
        int checkExit;
        std::string line;     // in check's report
        const char* status;   // of the track in check's JSON
    } cases[] = {
        {"ffmpeg's LIST chunk", "-c:a pcm_s16le", 1,
         "Warning:\t'Track-01.wav' is at its size, but other chunks stand around its audio, which does not "
         "start at byte 44: a repair writes it again with the 44-byte header of CD audio.\n",
         "layout"},
        {"48 kHz", "-ar 48000 -c:a pcm_s16le", 3,
         "Error:\tThe wave's audio is 48,000 Hz, expected 44,100 Hz; the file was left unchanged.\n", "format"},
        {"mono", "-ac 1 -c:a pcm_s16le", 3,
         "Error:\tThe wave's audio has 1 channel(s), expected 2; the file was left unchanged.\n", "format"},
        {"24-bit", "-c:a pcm_s24le", 3,
         "Error:\tThe wave's audio is 24-bit, expected 16-bit; the file was left unchanged.\n", "format"},
        {"float", "-c:a pcm_f32le", 3,
         "Error:\tThe wave's audio is not PCM (format 65534), expected 16-bit PCM; the file was left unchanged.\n",
         "format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFolder set({{"Track-02.iso", kDataTrack}});
        std::string wave = set.path + "/Track-01.wav";
        ASSERT_EQ(run("ffmpeg -nostdin -i " + signal() + " " + c.options + " " + wave), 0);
        ASSERT_EQ(truncate(wave.c_str(), off_t(kAudioTrack)), 0);
        std::string before = fileBytes(wave);

        CliRun check = trackmend("check 33 " + set.path);
        EXPECT_EQ(check.exitCode, c.checkExit) << check.out;
        EXPECT_NE(check.out.find(c.line), std::string::npos) << check.out;
        CliRun json = trackmend("check --json 33 " + set.path);
        EXPECT_NE(json.out.find("\"status\": \"" + std::string(c.status) + "\""), std::string::npos) << json.out;

        // The export and verify judge the tracks as check does, with its errors.
        for (const char* command : {"export", "verify"}) {
            CliRun refused = trackmend(std::string(command) + " 33 " + set.path + " --format bin --out " + set.path +
                                       "/out");
            if (std::string(command) == "verify") refused = trackmend("verify 33 " + set.path);
            EXPECT_EQ(refused.exitCode, c.checkExit) << command << ": " << refused.err;
            EXPECT_NE(refused.err.find(c.line), std::string::npos) << command << ": " << refused.err;
        }
        EXPECT_NE(run("test -e " + set.path + "/out"), 0) << "the output folder was made for nothing";

        CliRun repair = trackmend("repair 33 " + set.path);
        if (c.checkExit == 3) {
            EXPECT_EQ(repair.exitCode, 3) << repair.out;
            EXPECT_TRUE(fileBytes(wave) == before);
            continue;
        }
        EXPECT_EQ(repair.exitCode, 0) << repair.out;
        EXPECT_NE(repair.out.find("Action:\tRewrote the wave with the 44-byte header of CD audio"), std::string::npos)
            << repair.out;
        // The audio that was there, now where readers take it, then silence.
        std::string after = fileBytes(wave), audio = before.substr(before.find("data") + 8);
        ASSERT_EQ(after.size(), kAudioTrack);
        EXPECT_TRUE(after.substr(0, 44) == fileBytes(signal(), 44));
        EXPECT_TRUE(after.substr(44, audio.size()) == audio);
        EXPECT_EQ(after.find_first_not_of('\0', 44 + audio.size()), std::string::npos);
        EXPECT_EQ(trackmend("check 33 " + set.path).exitCode, 0);
    }
}
