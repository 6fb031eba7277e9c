#include "verify/redump_dat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/utf8.h"
#include "disc/cd_sector.h"

namespace {

// The largest track file a CD holds: 80 minutes of raw sectors, and some.
constexpr uint64_t kLargestTrackFile = 99ull * 60 * kSectorsPerSecond * kRawSectorSize;

// The DAT's words: a bare word, a quoted text (which ends at the next quote:
// the format has no escapes), "(" or ")", each with its line.
struct Token {
    std::string text;
    // Tells a bracket that opens or closes a group from the same character inside quotes, so the
    // readers test it along with the text.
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
            // On a last line without a line break lineEnd is npos, the largest size_t, so a
            // closing quote that was found still passes. As a quoted text cannot span lines, only
            // the white space loop above has to count them.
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
        // The first character is no space, bracket or quote by now, so a bare word has at least
        // one character and the reading moves on. A bracket needs no space before it: "rom(" gives
        // "rom" and then "(".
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

// Exactly this many digits, with no sign, space or "0x", all of which strtoul would accept. Eight
// digits also cannot exceed 32 bits.
bool isHex(const std::string& text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The limit of 15 digits keeps strtoull from overflowing, and the digit test keeps out the signs
// and spaces it would take.
bool isDecimal(const std::string& text) {
    if (text.empty() || text.size() > 15) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The last "(Track " counts, should a title hold one too; 7 is the length of that text. "Name
// (Track 02).bin" gives 2. Where no digits follow the result is 0, which is no track of a disc,
// and dumpsOfDisc turns such a game down.
uint32_t trackOf(const std::string& rom) {
    size_t at = rom.rfind("(Track ");
    return at == std::string::npos ? 1 : static_cast<uint32_t>(std::strtoul(rom.c_str() + at + 7, nullptr, 10));
}

// A rom's fields as both forms give them, each checked as it comes.
class RomFields {
public:
    // whole: every field is kept for the DAT kept whole.
    explicit RomFields(bool whole) : whole_(whole) {}

    // Takes one field; a key of no use here (md5, serial, ...) is only kept
    // with the rest. Returns what is wrong with the value, or nothing.
    DatError take(const std::string& key, const std::string& value) {
        if (whole_) element_.fields.push_back(DatField{key, value});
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

    // The track file's entry, but for its game, which the game's end gives.
    RedumpEntry entry() const {
        RedumpEntry entry = entry_;
        entry.file = name_;
        entry.track = trackOf(name_);
        return entry;
    }

    // The rom as its game keeps it: every field, in the DAT's order.
    DatElement&& element() { return std::move(element_); }

private:
    bool whole_;
    std::string name_;
    DatElement element_{"rom", {}, ""};
    RedumpEntry entry_{};
    // Zero is a valid size and a valid CRC, so the values themselves cannot tell whether their
    // field was given.
    bool haveSize_ = false, haveCrc_ = false, haveSha1_ = false;
};

// A group "( key value ... )" whose "(" has been read.
bool readRom(Tokens* tokens, RomFields* rom) {
    Token key, value;
    while (tokens->next(&key)) {
        // A closed group still has to hold all four fields, and that goes for roms that are no
        // track files as well.
        if (key.text == ")" && !key.quoted) return rom->whole() || tokens->fail(DatErrorKind::kRomNotWhole);
        // In "( size 12 crc )" the ")" arrives where the value of crc should be, and the error
        // names crc. A quoted bracket is an ordinary value.
        if (!tokens->next(&value) || ((value.text == "(" || value.text == ")") && !value.quoted)) {
            return tokens->fail(DatErrorKind::kRomFieldWithoutValue, key.text);
        }
        DatError error = rom->take(key.text, value.text);
        if (error.kind != DatErrorKind::kNone) return tokens->fail(error);
    }
    // next gave false. At the end of the text this is the error; after an unreadable word the
    // earlier error stands.
    return tokens->fail(DatErrorKind::kRomNotClosed);
}

// The end of a game: its track files named after it, and the game kept (of
// a DAT not kept whole, its name alone).
void endGame(DatGame* game, std::vector<RedumpEntry>* tracks, DatFile* dat, std::vector<RedumpEntry>* entries) {
    for (RedumpEntry& track : *tracks) {
        track.name = game->name();
        track.game = uint32_t(dat->games.size());
        entries->push_back(std::move(track));
    }
    tracks->clear();
    dat->games.push_back(std::move(*game));
}

bool readGame(Tokens* tokens, bool whole, DatFile* dat, std::vector<RedumpEntry>* entries) {
    Token key, value;
    DatGame game;
    std::vector<RedumpEntry> tracks;
    while (tokens->next(&key)) {
        if (key.text == ")" && !key.quoted) {
            if (game.name().empty()) return tokens->fail(DatErrorKind::kGameWithoutName);
            endGame(&game, &tracks, dat, entries);
            return true;
        }
        if (!tokens->next(&value)) break;
        if (key.text == "rom" && value.text == "(" && !value.quoted) {
            RomFields rom(whole);
            if (!readRom(tokens, &rom)) return false;
            if (rom.isTrack()) tracks.push_back(rom.entry());
            if (whole) game.elements.push_back(rom.element());
        } else if (value.text == "(" && !value.quoted) {
            return tokens->fail(DatErrorKind::kGroupInGame, key.text);
        } else if (key.text == "name") {
            game.fields.push_back(DatField{"name", value.text});
        } else if (whole) {
            game.elements.push_back(DatElement{key.text, {}, value.text});
        }
    }
    return tokens->fail(DatErrorKind::kGameNotClosed);
}

// The header group "clrmamepro ( name ... description ... )": what names the
// DAT, kept for a fix DAT of it.
bool readHeader(Tokens* tokens, bool whole, DatFile* dat) {
    Token key, value;
    while (tokens->next(&key)) {
        if (key.text == "(" && !key.quoted) return tokens->fail(DatErrorKind::kGroupInHeader);
        if (key.text == ")" && !key.quoted) return true;
        if (!tokens->next(&value)) break;
        if (value.text == "(" && !value.quoted) return tokens->fail(DatErrorKind::kGroupInHeader);
        // A last word without a value names nothing a fix DAT could keep.
        if (value.text == ")" && !value.quoted) return true;
        if (whole) dat->header.push_back(DatElement{key.text, {}, value.text});
    }
    return tokens->fail(DatErrorKind::kHeaderNotClosed);
}

// Logiqx XML, as redump's own downloads are: <datafile> holds a <header>
// and <game name="..."> elements, each with <rom name="..." size="..."
// crc="..." md5="..." sha1="..."/> elements and others (<description>,
// <category>). Read with just what the form needs: elements, quoted
// attributes, text, the five named entities and numeric ones, comments,
// CDATA sections, and the declaration (whose encoding must be UTF-8 where
// the text holds more than ASCII) and document type, which are passed over.
// The header's and each game's elements are kept with their attributes and
// text; what lies deeper inside them (the form has nothing there) is not.
class XmlReading {
public:
    XmlReading(const std::string& text, size_t start, bool whole)
        : text_(text), at_(start), lineAt_(start), whole_(whole) {}

    bool read(DatFile* dat, std::vector<RedumpEntry>* entries) {
        enum class In { kDatafile, kHeader, kGame } in = In::kDatafile;
        bool sawGame = false;
        DatGame game;
        std::vector<RedumpEntry> tracks;
        // The element of the header or the game now open, and how deep in
        // it the reading stands; its text runs from textFrom. Its text is
        // read whether or not it is kept, so that a DAT reads alike either way.
        uint32_t depth = 0;
        bool deeper = false;
        size_t textFrom = 0;
        std::string tag, text;
        while (true) {
            size_t open = text_.find('<', at_);
            countLines(open == std::string::npos ? text_.size() : open);
            if (open == std::string::npos) break;
            at_ = open;
            if (startsWith("<?")) {
                if (!readDeclaration()) return false;
                continue;
            }
            if (startsWith("<!--")) {
                if (!skipPast("-->", DatErrorKind::kCommentNotClosed)) return false;
                continue;
            }
            if (startsWith("<![CDATA[")) {
                if (!skipPast("]]>", DatErrorKind::kCdataNotClosed)) return false;
                continue;
            }
            if (startsWith("<!")) {
                if (!skipPast(">", DatErrorKind::kDocumentTypeNotClosed)) return false;
                continue;
            }
            Element element;
            if (!readElement(&element)) return false;
            std::vector<DatElement>* children = in == In::kGame ? &game.elements : &dat->header;
            if (in != In::kDatafile && depth > 0) {
                // Inside an element of the header or of the game.
                if (element.closing && --depth == 0 && !deeper) {
                    if (!decodeText(text_.substr(textFrom, open - textFrom), &text)) {
                        return fail(DatErrorKind::kUnknownEntityInText, "", tag);
                    }
                    if (whole_) children->back().text = std::move(text);
                } else if (!element.closing) {
                    deeper = true;
                    depth += element.empty ? 0 : 1;
                }
            } else if (element.name == "game" && element.closing) {
                if (in != In::kGame) return fail(DatErrorKind::kClosingNoGame);
                endGame(&game, &tracks, dat, entries);
                in = In::kDatafile;
            } else if (element.name == "game") {
                if (in == In::kGame) return fail(DatErrorKind::kGameInGame);
                if (in == In::kHeader) return fail(DatErrorKind::kHeaderNotClosed);
                game = DatGame{{}, {}};
                for (DatField& field : element.attributes) {
                    if (whole_ || field.key == "name") game.fields.push_back(std::move(field));
                }
                if (game.name().empty()) return fail(DatErrorKind::kGameWithoutName);
                tracks.clear();
                sawGame = true;
                in = In::kGame;
                if (element.empty) {
                    endGame(&game, &tracks, dat, entries);
                    in = In::kDatafile;
                }
            } else if (element.name == "header" && in != In::kGame) {
                in = element.closing || element.empty ? In::kDatafile : In::kHeader;
            } else if (element.name == "rom" && !element.closing && in != In::kGame) {
                return fail(DatErrorKind::kRomOutsideGame);
            } else if (in != In::kDatafile && !element.closing) {
                if (element.name == "rom") {
                    RomFields rom(false);  // its element is kept as the attributes give it
                    for (const DatField& field : element.attributes) {
                        DatError error = rom.take(field.key, field.value);
                        if (error.kind != DatErrorKind::kNone) return fail(error.kind, error.value);
                    }
                    if (!rom.whole()) return fail(DatErrorKind::kRomNotWhole);
                    if (rom.isTrack()) tracks.push_back(rom.entry());
                }
                tag = element.name;
                if (whole_) children->push_back(DatElement{element.name, std::move(element.attributes), ""});
                depth = element.empty ? 0 : 1;
                deeper = false;
                textFrom = at_;
            }
        }
        if (in == In::kGame) return fail(DatErrorKind::kGameNotClosed);
        if (!sawGame) return fail(DatErrorKind::kNoXmlGame);
        return true;
    }

    const DatError& error() const { return error_; }

private:
    struct Element {
        std::string name;
        bool closing = false;  // </name>
        bool empty = false;    // <name ... />
        std::vector<DatField> attributes;
    };

    // Needs at_ to be no greater than the text's size, as compare throws beyond it. Near the end
    // fewer characters are compared, which simply gives no match.
    bool startsWith(const char* prefix) const { return text_.compare(at_, std::strlen(prefix), prefix) == 0; }

    // Goes on from where the last count stopped, so each character is looked at once however often
    // this is called. An earlier position changes nothing.
    void countLines(size_t until) {
        for (; lineAt_ < until && lineAt_ < text_.size(); ++lineAt_) line_ += text_[lineAt_] == '\n' ? 1 : 0;
    }

    // Unlike Tokens::fail this replaces the error held, so callers have to return as soon as it
    // gives false.
    bool fail(DatErrorKind kind, const std::string& value = "", const std::string& element = "") {
        countLines(at_);
        error_ = DatError{kind, line_, value, element};
        return false;
    }

    // On failure at_ stays at the opening '<', so the error names the line where the unclosed part
    // starts.
    bool skipPast(const char* end, DatErrorKind why) {
        size_t found = text_.find(end, at_);
        if (found == std::string::npos) return fail(why);
        at_ = found + std::strlen(end);
        return true;
    }

    // <?xml version="1.0" encoding="..."?>: a text in another encoding than
    // UTF-8 reads alike here only while it holds nothing beyond ASCII.
    bool readDeclaration() {
        size_t from = at_;
        if (!skipPast("?>", DatErrorKind::kDeclarationNotClosed)) return false;
        if (text_.compare(from, 5, "<?xml") != 0) return true;
        std::string declaration = text_.substr(from, at_ - from);
        size_t key = declaration.find("encoding");
        size_t quote = key == std::string::npos ? key : declaration.find_first_of("\"'", key);
        size_t end = quote == std::string::npos ? quote : declaration.find(declaration[quote], quote + 1);
        if (end == std::string::npos) return true;
        std::string encoding = declaration.substr(quote + 1, end - quote - 1);
        std::string folded;
        for (char c : encoding) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (folded == "utf-8" || folded == "utf8" || folded == "us-ascii" || folded == "ascii") return true;
        bool beyondAscii = std::any_of(text_.begin(), text_.end(), [](char c) { return (c & 0x80) != 0; });
        if (!beyondAscii) return true;
        fail(DatErrorKind::kOtherEncoding, encoding);
        error_.line = 0;  // the whole text's
        return false;
    }

    static bool isNameCharacter(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }

    // Gives an empty text, without moving, where no name starts; readElement relies on that to
    // notice a stray character.
    std::string readName() {
        size_t start = at_;
        while (at_ < text_.size() && isNameCharacter(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // An entity's name between '&' and ';' into value; false for one this
    // reader does not know.
    static bool decodeEntity(const std::string& entity, std::string* value) {
        static const std::pair<const char*, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [name, character] : kNamed) {
            if (entity == name) {
                *value += character;
                return true;
            }
        }
        if (entity.size() < 2 || entity[0] != '#') return false;
        bool hex = entity[1] == 'x';
        std::string digits = entity.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8) return false;
        for (char c : digits) {
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)))) {
                return false;
            }
        }
        unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        appendUtf8(static_cast<uint32_t>(code), value);
        return true;
    }

    // An attribute's text with its entities replaced; false for one this
    // reader does not know.
    static bool decode(const std::string& raw, std::string* value) {
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                *value += raw[i];
                continue;
            }
            size_t end = raw.find(';', i);
            if (end == std::string::npos || !decodeEntity(raw.substr(i + 1, end - i - 1), value)) return false;
            i = end;
        }
        return true;
    }

    // An element's text, which may hold CDATA sections (taken as they are)
    // and comments (left out) besides entities.
    static bool decodeText(const std::string& raw, std::string* value) {
        value->clear();
        for (size_t i = 0; i < raw.size();) {
            // The reading has found each of them closed before the text ends.
            if (raw.compare(i, 9, "<![CDATA[") == 0) {
                size_t end = std::min(raw.find("]]>", i + 9), raw.size());
                *value += raw.substr(i + 9, end - i - 9);
                i = std::min(end + 3, raw.size());
            } else if (raw.compare(i, 4, "<!--") == 0) {
                i = std::min(raw.find("-->", i + 4), raw.size() - 3) + 3;
            } else {
                size_t next = std::min(raw.find("<![CDATA[", i), raw.find("<!--", i));
                if (!decode(raw.substr(i, next == std::string::npos ? std::string::npos : next - i), value)) {
                    return false;
                }
                i = next == std::string::npos ? raw.size() : next;
            }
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
            element->attributes.push_back(DatField{key, value});
            at_ = end + 1;
        }
    }

    const std::string& text_;
    size_t at_;
    size_t lineAt_;
    bool whole_;
    uint32_t line_ = 1;
    DatError error_;
};

DatReading readClrmamepro(const std::string& text, size_t start, bool whole) {
    DatReading reading;
    Tokens tokens(text, start);
    Token word, open;
    while (tokens.next(&word)) {
        if (word.quoted || !tokens.next(&open) || open.text != "(" || open.quoted) {
            tokens.failAt(word.line, DatErrorKind::kNotAGame, word.text);
            break;
        }
        if (word.text == "clrmamepro") {
            if (!readHeader(&tokens, whole, &reading.dat)) break;
        } else if (word.text == "game") {
            if (!readGame(&tokens, whole, &reading.dat, &reading.entries)) break;
        } else {
            tokens.failAt(word.line, DatErrorKind::kNotAGame, word.text);
            break;
        }
    }
    if (tokens.error().kind == DatErrorKind::kNone && reading.dat.games.empty()) {
        tokens.fail(DatErrorKind::kNoClrmameproGame);
    }
    if (tokens.error().kind != DatErrorKind::kNone) {
        reading.entries.clear();
        reading.dat = DatFile{};
        reading.error = tokens.error();
    }
    return reading;
}

// What a text that is no DAT as it stands is, from its first bytes: a
// compressed file, or text in UTF-16 or UTF-32 (with its byte order mark, or
// an ASCII letter and a zero byte side by side). Empty for neither.
DatError wrappingOf(const std::string& text) {
    static const struct {
        const char* magic;
        size_t length;
        const char* name;
    } kCompressions[] = {{"\x1F\x8B", 2, "gzip"},          {"PK\x03\x04", 4, "zip"},
                         {"7z\xBC\xAF\x27\x1C", 6, "7-Zip"}, {"Rar!\x1A\x07", 6, "RAR"},
                         {"BZh", 3, "bzip2"},              {"\xFD" "7zXZ\x00", 6, "xz"},
                         {"\x28\xB5\x2F\xFD", 4, "zstd"}};
    for (const auto& compression : kCompressions) {
        if (text.compare(0, compression.length, compression.magic, compression.length) == 0) {
            return DatError{DatErrorKind::kCompressed, 0, compression.name, ""};
        }
    }
    auto at = [&text](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u; };
    if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
        (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF)) {
        return DatError{DatErrorKind::kOtherEncoding, 0, "UTF-32", ""};
    }
    if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF) ||
        (at(0) == 0 && at(1) > 0 && at(1) < 0x80) || (at(0) > 0 && at(0) < 0x80 && at(1) == 0)) {
        return DatError{DatErrorKind::kOtherEncoding, 0, "UTF-16", ""};
    }
    return DatError{};
}

}  // namespace

DatReading readRedumpDat(const std::string& text, DatKept kept) {
    bool whole = kept == DatKept::kWhole;
    DatReading reading;
    reading.error = wrappingOf(text);
    if (reading.error.kind != DatErrorKind::kNone) return reading;
    // Editors on Windows often begin a UTF-8 text with its byte order mark.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t first = text.find_first_not_of(" \t\r\n", start);
    if (first == std::string::npos || text[first] != '<') return readClrmamepro(text, start, whole);
    XmlReading xml(text, start, whole);
    if (!xml.read(&reading.dat, &reading.entries)) {
        reading.entries.clear();
        reading.dat = DatFile{};
        reading.error = xml.error();
    }
    return reading;
}
