#include "verify/redump_dat.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The largest track file a CD holds: 80 minutes of 2352-byte sectors, and some.
constexpr uint64_t kLargestTrackFile = 99ull * 60 * 75 * 2352;

// The DAT's words: a bare word, a quoted text (which ends at the next quote:
// the format has no escapes), "(" or ")", each with its line.
struct Token {
    std::string text;
    bool quoted;
    uint32_t line;
};

class Tokens {
public:
    explicit Tokens(const std::string& text) : text_(text) {}

    // False at the end of the text, or after an error (error_ says which).
    bool next(Token* token) {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            if (text_[at_] == '\n') ++line_;
            ++at_;
        }
        if (at_ >= text_.size()) return false;
        token->line = line_;
        token->quoted = text_[at_] == '"';
        if (token->quoted) {
            size_t end = text_.find('"', at_ + 1);
            size_t lineEnd = text_.find('\n', at_ + 1);
            if (end == std::string::npos || end > lineEnd) return fail("a quoted text does not end on its line");
            token->text = text_.substr(at_ + 1, end - at_ - 1);
            at_ = end + 1;
            // The format has no escapes: a quote in a name ends it early.
            if (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && text_[at_] != ')') {
                return fail("a quote stands inside a quoted text");
            }
            return true;
        }
        if (text_[at_] == '(' || text_[at_] == ')') {
            token->text = text_.substr(at_++, 1);
            return true;
        }
        size_t start = at_;
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && text_[at_] != '(' &&
               text_[at_] != ')' && text_[at_] != '"') {
            ++at_;
        }
        token->text = text_.substr(start, at_ - start);
        return true;
    }

    bool fail(const std::string& why) {
        if (error_.empty()) {
            error_ = why;
            errorLine_ = line_;
        }
        return false;
    }

    const std::string& error() const { return error_; }
    uint32_t errorLine() const { return errorLine_; }
    uint32_t line() const { return line_; }

private:
    const std::string& text_;
    size_t at_ = 0;
    uint32_t line_ = 1;
    std::string error_;
    uint32_t errorLine_ = 0;
};

bool isHex(const std::string& text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool isDecimal(const std::string& text) {
    if (text.empty() || text.size() > 15) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

uint32_t trackOf(const std::string& rom) {
    size_t at = rom.rfind("(Track ");
    return at == std::string::npos ? 1 : static_cast<uint32_t>(std::strtoul(rom.c_str() + at + 7, nullptr, 10));
}

// A group "( key value ... )" whose "(" has been read: its keys and values,
// a nested group's values under its key (rom), in order.
bool readRom(Tokens* tokens, const std::string& game, RedumpEntry* entry, bool* isTrack) {
    Token key, value;
    std::string name;
    bool haveSize = false, haveCrc = false, haveSha1 = false;
    while (tokens->next(&key)) {
        if (key.text == ")" && !key.quoted) {
            if (name.empty() || !haveSize || !haveCrc || !haveSha1) {
                return tokens->fail("a rom lacks its name, size, crc or sha1");
            }
            *isTrack = name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0;
            entry->name = game;
            entry->track = trackOf(name);
            return true;
        }
        if (!tokens->next(&value) || ((value.text == "(" || value.text == ")") && !value.quoted)) {
            return tokens->fail("the rom's " + key.text + " has no value");
        }
        if (key.text == "name") {
            name = value.text;
        } else if (key.text == "size") {
            if (!isDecimal(value.text) || std::strtoull(value.text.c_str(), nullptr, 10) > kLargestTrackFile) {
                return tokens->fail("the size " + value.text + " is no size of a track file");
            }
            entry->size = std::strtoull(value.text.c_str(), nullptr, 10);
            haveSize = true;
        } else if (key.text == "crc") {
            if (!isHex(value.text, 8)) return tokens->fail("the crc " + value.text + " is not 8 hex digits");
            entry->crc32 = static_cast<uint32_t>(std::strtoul(value.text.c_str(), nullptr, 16));
            haveCrc = true;
        } else if (key.text == "sha1") {
            if (!isHex(value.text, 40)) return tokens->fail("the sha1 " + value.text + " is not 40 hex digits");
            for (int i = 0; i < 20; ++i) {
                entry->sha1[i] = static_cast<uint8_t>(std::strtoul(value.text.substr(2 * i, 2).c_str(), nullptr, 16));
            }
            haveSha1 = true;
        }
    }
    return tokens->fail("a rom is not closed");
}

bool readGame(Tokens* tokens, std::vector<RedumpEntry>* entries) {
    Token key, value;
    std::string name;
    std::vector<RedumpEntry> roms;
    while (tokens->next(&key)) {
        if (key.text == ")" && !key.quoted) {
            if (name.empty()) return tokens->fail("a game has no name");
            for (RedumpEntry& rom : roms) rom.name = name;
            entries->insert(entries->end(), roms.begin(), roms.end());
            return true;
        }
        if (!tokens->next(&value)) break;
        if (key.text == "rom" && value.text == "(" && !value.quoted) {
            RedumpEntry entry{};
            bool isTrack = false;
            if (!readRom(tokens, name, &entry, &isTrack)) return false;
            if (isTrack) roms.push_back(entry);
        } else if (value.text == "(" && !value.quoted) {
            return tokens->fail("a game holds a group other than rom: " + key.text);
        } else if (key.text == "name") {
            name = value.text;
        }
    }
    return tokens->fail("a game is not closed");
}

// The header group "clrmamepro ( ... )": skipped, it names the DAT.
bool skipGroup(Tokens* tokens) {
    Token token;
    while (tokens->next(&token)) {
        if (token.quoted) continue;
        if (token.text == "(") return tokens->fail("the header holds a group");
        if (token.text == ")") return true;
    }
    return tokens->fail("the header is not closed");
}

}  // namespace

DatReading readRedumpDat(const std::string& text) {
    DatReading reading{{}, 0, ""};
    Tokens tokens(text);
    Token word, open;
    bool sawGame = false;
    while (tokens.next(&word)) {
        if (word.quoted || !tokens.next(&open) || open.text != "(" || open.quoted) {
            tokens.fail("expected 'game (' or 'clrmamepro (', found '" + word.text + "'");
            break;
        }
        if (word.text == "clrmamepro") {
            if (!skipGroup(&tokens)) break;
        } else if (word.text == "game") {
            if (!readGame(&tokens, &reading.entries)) break;
            sawGame = true;
        } else {
            tokens.fail("expected 'game (' or 'clrmamepro (', found '" + word.text + "'");
            break;
        }
    }
    if (tokens.error().empty() && !sawGame) tokens.fail("no game: this is no redump DAT of clrmamepro's form");
    if (!tokens.error().empty()) {
        reading.entries.clear();
        reading.errorLine = tokens.errorLine();
        reading.error = tokens.error();
    }
    return reading;
}
