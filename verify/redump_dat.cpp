#include "verify/redump_dat.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

#include "disc/cd_sector.h"

namespace {

// The largest track file a CD holds: 80 minutes of raw sectors, and some.
constexpr uint64_t kLargestTrackFile = 99ull * 60 * kSectorsPerSecond * kRawSectorSize;

// The DAT's words: a bare word, a quoted text (which ends at the next quote:
// the format has no escapes), "(" or ")", each with its line.
struct Token {
    std::string text;
    bool quoted;
    uint32_t line;
};

class Tokens {
public:
    Tokens(const std::string& text, size_t start) : text_(text), at_(start) {}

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
            if (end == std::string::npos || end > lineEnd) return fail(DatErrorKind::kQuotedTextOpen);
            token->text = text_.substr(at_ + 1, end - at_ - 1);
            at_ = end + 1;
            // The format has no escapes: a quote in a name ends it early.
            if (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && text_[at_] != ')') {
                return fail(DatErrorKind::kQuoteInQuotedText);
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

    bool fail(DatErrorKind kind, const std::string& value = "") { return failAt(line_, kind, value); }
    // A fault of a word read before: where that word stands, not where the
    // reading has come to since.
    bool failAt(uint32_t line, DatErrorKind kind, const std::string& value) {
        if (error_.kind == DatErrorKind::kNone) error_ = DatError{kind, line, value, ""};
        return false;
    }
    bool fail(const DatError& error) { return fail(error.kind, error.value); }

    const DatError& error() const { return error_; }
    uint32_t line() const { return line_; }

private:
    const std::string& text_;
    size_t at_;
    uint32_t line_ = 1;
    DatError error_;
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

// A rom's fields as both forms give them, each checked as it comes.
class RomFields {
public:
    // Takes one field; a key of no use here (md5, serial, ...) is passed
    // over. Returns what is wrong with the value, or nothing.
    DatError take(const std::string& key, const std::string& value) {
        if (key == "name") {
            name_ = value;
        } else if (key == "size") {
            if (!isDecimal(value) || std::strtoull(value.c_str(), nullptr, 10) > kLargestTrackFile) {
                return DatError{DatErrorKind::kNoTrackSize, 0, value, ""};
            }
            entry_.size = std::strtoull(value.c_str(), nullptr, 10);
            haveSize_ = true;
        } else if (key == "crc") {
            if (!isHex(value, 8)) return DatError{DatErrorKind::kCrcNotHex, 0, value, ""};
            entry_.crc32 = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
            haveCrc_ = true;
        } else if (key == "sha1") {
            if (!isHex(value, 40)) return DatError{DatErrorKind::kSha1NotHex, 0, value, ""};
            for (int i = 0; i < 20; ++i) {
                entry_.sha1[i] = static_cast<uint8_t>(std::strtoul(value.substr(2 * i, 2).c_str(), nullptr, 16));
            }
            haveSha1_ = true;
        }
        return DatError{};
    }

    // Whether all four fields are in.
    bool whole() const { return !name_.empty() && haveSize_ && haveCrc_ && haveSha1_; }
    // A disc's track file: a rom whose name ends in ".bin".
    bool isTrack() const { return name_.size() > 4 && name_.compare(name_.size() - 4, 4, ".bin") == 0; }

    RedumpEntry entryOf(const std::string& game, uint32_t ordinal) const {
        RedumpEntry entry = entry_;
        entry.name = game;
        entry.file = name_;
        entry.game = ordinal;
        entry.track = trackOf(name_);
        return entry;
    }

private:
    std::string name_;
    RedumpEntry entry_{};
    bool haveSize_ = false, haveCrc_ = false, haveSha1_ = false;
};

// A group "( key value ... )" whose "(" has been read.
bool readRom(Tokens* tokens, RomFields* rom) {
    Token key, value;
    while (tokens->next(&key)) {
        if (key.text == ")" && !key.quoted) return rom->whole() || tokens->fail(DatErrorKind::kRomNotWhole);
        if (!tokens->next(&value) || ((value.text == "(" || value.text == ")") && !value.quoted)) {
            return tokens->fail(DatErrorKind::kRomFieldWithoutValue, key.text);
        }
        DatError error = rom->take(key.text, value.text);
        if (error.kind != DatErrorKind::kNone) return tokens->fail(error);
    }
    return tokens->fail(DatErrorKind::kRomNotClosed);
}

bool readGame(Tokens* tokens, uint32_t games, std::vector<RedumpEntry>* entries) {
    Token key, value;
    std::string name;
    std::vector<RomFields> roms;
    while (tokens->next(&key)) {
        if (key.text == ")" && !key.quoted) {
            if (name.empty()) return tokens->fail(DatErrorKind::kGameWithoutName);
            for (const RomFields& rom : roms) entries->push_back(rom.entryOf(name, games));
            return true;
        }
        if (!tokens->next(&value)) break;
        if (key.text == "rom" && value.text == "(" && !value.quoted) {
            RomFields rom;
            if (!readRom(tokens, &rom)) return false;
            if (rom.isTrack()) roms.push_back(rom);
        } else if (value.text == "(" && !value.quoted) {
            return tokens->fail(DatErrorKind::kGroupInGame, key.text);
        } else if (key.text == "name") {
            name = value.text;
        }
    }
    return tokens->fail(DatErrorKind::kGameNotClosed);
}

// The header group "clrmamepro ( ... )": skipped, it names the DAT.
bool skipGroup(Tokens* tokens) {
    Token token;
    while (tokens->next(&token)) {
        if (token.quoted) continue;
        if (token.text == "(") return tokens->fail(DatErrorKind::kGroupInHeader);
        if (token.text == ")") return true;
    }
    return tokens->fail(DatErrorKind::kHeaderNotClosed);
}

// Logiqx XML, as redump's own downloads are: <datafile> holds <game
// name="..."> elements, each with <rom name="..." size="..." crc="..."
// md5="..." sha1="..."/> elements. Read with just what the form needs:
// elements, quoted attributes, the five named entities and numeric ones,
// comments, and the declaration and document type, which are passed over.
class XmlReading {
public:
    XmlReading(const std::string& text, size_t start) : text_(text), at_(start), lineAt_(start) {}

    bool read(std::vector<RedumpEntry>* entries) {
        std::string game;
        bool inGame = false, sawGame = false;
        uint32_t games = 0;
        std::vector<RomFields> roms;
        while (true) {
            size_t open = text_.find('<', at_);
            countLines(open == std::string::npos ? text_.size() : open);
            if (open == std::string::npos) break;
            at_ = open;
            if (startsWith("<?")) {
                if (!skipPast("?>", DatErrorKind::kDeclarationNotClosed)) return false;
                continue;
            }
            if (startsWith("<!--")) {
                if (!skipPast("-->", DatErrorKind::kCommentNotClosed)) return false;
                continue;
            }
            if (startsWith("<!")) {
                if (!skipPast(">", DatErrorKind::kDocumentTypeNotClosed)) return false;
                continue;
            }
            Element element;
            if (!readElement(&element)) return false;
            if (element.name == "game" && element.closing) {
                if (!inGame) return fail(DatErrorKind::kClosingNoGame);
                for (const RomFields& rom : roms) entries->push_back(rom.entryOf(game, games));
                ++games;
                inGame = false;
            } else if (element.name == "game") {
                if (inGame) return fail(DatErrorKind::kGameInGame);
                auto name = element.attributes.find("name");
                if (name == element.attributes.end() || name->second.empty()) {
                    return fail(DatErrorKind::kGameWithoutName);
                }
                game = name->second;
                roms.clear();
                inGame = !element.empty;
                sawGame = true;
            } else if (element.name == "rom" && !element.closing) {
                if (!inGame) return fail(DatErrorKind::kRomOutsideGame);
                RomFields rom;
                for (const auto& [key, value] : element.attributes) {
                    DatError error = rom.take(key, value);
                    if (error.kind != DatErrorKind::kNone) return fail(error.kind, error.value);
                }
                if (!rom.whole()) return fail(DatErrorKind::kRomNotWhole);
                if (rom.isTrack()) roms.push_back(rom);
            }
        }
        if (inGame) return fail(DatErrorKind::kGameNotClosed);
        if (!sawGame) return fail(DatErrorKind::kNoXmlGame);
        return true;
    }

    const DatError& error() const { return error_; }

private:
    struct Element {
        std::string name;
        bool closing = false;  // </name>
        bool empty = false;    // <name ... />
        std::map<std::string, std::string> attributes;
    };

    bool startsWith(const char* prefix) const { return text_.compare(at_, std::strlen(prefix), prefix) == 0; }

    void countLines(size_t until) {
        for (; lineAt_ < until && lineAt_ < text_.size(); ++lineAt_) line_ += text_[lineAt_] == '\n' ? 1 : 0;
    }

    bool fail(DatErrorKind kind, const std::string& value = "", const std::string& element = "") {
        countLines(at_);
        error_ = DatError{kind, line_, value, element};
        return false;
    }

    bool skipPast(const char* end, DatErrorKind why) {
        size_t found = text_.find(end, at_);
        if (found == std::string::npos) return fail(why);
        at_ = found + std::strlen(end);
        return true;
    }

    static bool isNameCharacter(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }

    std::string readName() {
        size_t start = at_;
        while (at_ < text_.size() && isNameCharacter(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // An attribute's text with its entities replaced; false for one this
    // reader does not know.
    bool decode(const std::string& raw, std::string* value) {
        static const std::pair<const char*, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                *value += raw[i];
                continue;
            }
            size_t end = raw.find(';', i);
            if (end == std::string::npos) return false;
            std::string entity = raw.substr(i + 1, end - i - 1);
            bool known = false;
            for (const auto& [name, character] : kNamed) {
                if (entity == name) *value += character, known = true;
            }
            if (!known && entity.size() > 1 && entity[0] == '#') {
                unsigned long code = entity[1] == 'x' ? std::strtoul(entity.c_str() + 2, nullptr, 16)
                                                      : std::strtoul(entity.c_str() + 1, nullptr, 10);
                if (code == 0 || code > 0x7F) return false;
                *value += static_cast<char>(code);
                known = true;
            }
            if (!known) return false;
            i = end;
        }
        return true;
    }

    bool readElement(Element* element) {
        ++at_;  // the '<'
        element->closing = at_ < text_.size() && text_[at_] == '/';
        if (element->closing) ++at_;
        element->name = readName();
        if (element->name.empty()) return fail(DatErrorKind::kNoElement);
        while (true) {
            skipSpace();
            if (at_ >= text_.size()) return fail(DatErrorKind::kElementNotClosed, "", element->name);
            if (text_[at_] == '>') {
                ++at_;
                return true;
            }
            if (startsWith("/>") && !element->closing) {
                element->empty = true;
                at_ += 2;
                return true;
            }
            std::string key = readName();
            skipSpace();
            if (key.empty() || at_ >= text_.size() || text_[at_] != '=') {
                return fail(DatErrorKind::kAttributeWithoutValue, "", element->name);
            }
            ++at_;
            skipSpace();
            char quote = at_ < text_.size() ? text_[at_] : '\0';
            size_t end = quote == '"' || quote == '\'' ? text_.find(quote, at_ + 1) : std::string::npos;
            if (end == std::string::npos || text_.find('<', at_ + 1) < end) {
                return fail(DatErrorKind::kAttributeNotQuoted, key, element->name);
            }
            std::string value;
            if (!decode(text_.substr(at_ + 1, end - at_ - 1), &value)) {
                return fail(DatErrorKind::kUnknownEntity, key, element->name);
            }
            element->attributes[key] = value;
            at_ = end + 1;
        }
    }

    const std::string& text_;
    size_t at_;
    size_t lineAt_;
    uint32_t line_ = 1;
    DatError error_;
};

DatReading readClrmamepro(const std::string& text, size_t start) {
    DatReading reading;
    Tokens tokens(text, start);
    Token word, open;
    uint32_t games = 0;
    while (tokens.next(&word)) {
        if (word.quoted || !tokens.next(&open) || open.text != "(" || open.quoted) {
            tokens.failAt(word.line, DatErrorKind::kNotAGame, word.text);
            break;
        }
        if (word.text == "clrmamepro") {
            if (!skipGroup(&tokens)) break;
        } else if (word.text == "game") {
            if (!readGame(&tokens, games++, &reading.entries)) break;
        } else {
            tokens.failAt(word.line, DatErrorKind::kNotAGame, word.text);
            break;
        }
    }
    if (tokens.error().kind == DatErrorKind::kNone && games == 0) tokens.fail(DatErrorKind::kNoClrmameproGame);
    if (tokens.error().kind != DatErrorKind::kNone) {
        reading.entries.clear();
        reading.error = tokens.error();
    }
    return reading;
}

}  // namespace

DatReading readRedumpDat(const std::string& text) {
    // Editors on Windows often begin a UTF-8 text with its byte order mark.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t first = text.find_first_not_of(" \t\r\n", start);
    if (first == std::string::npos || text[first] != '<') return readClrmamepro(text, start);
    DatReading reading;
    XmlReading xml(text, start);
    if (!xml.read(&reading.entries)) {
        reading.entries.clear();
        reading.error = xml.error();
    }
    return reading;
}
