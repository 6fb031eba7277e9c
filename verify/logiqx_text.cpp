#include "verify/logiqx_text.h"

#include <algorithm>

#include "core/utf8.h"

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The character that starts at text[at]: its length (1 for a byte that
// starts none), and whether XML may hold it.
struct Character {
    size_t length;
    bool allowed;
};

Character characterAt(const std::string& text, size_t at) {
    Utf8Character character = utf8CharacterAt(text, at);
    uint32_t code = character.code;
    if (character.length == 0) return Character{1, false};
    bool allowed = code >= 0x20 ? code != 0xFFFE && code != 0xFFFF : code == '\t' || code == '\n' || code == '\r';
    return Character{character.length, allowed};
}

class Writer {
public:
    // text escaped for an attribute's value or an element's text: the tab
    // and the line breaks by number too, since a reader folds them in an
    // attribute and CR LF into LF in text.
    std::string escaped(const std::string& text) {
        std::string out;
        bool replacedAny = false;
        for (size_t at = 0; at < text.size();) {
            Character character = characterAt(text, at);
            if (!character.allowed) {
                out += kReplacement;
                replacedAny = true;
                at += character.length;
                continue;
            }
            if (character.length > 1) {
                out.append(text, at, character.length);
                at += character.length;
                continue;
            }
            switch (char c = text[at++]) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&apos;"; break;
                case '\t': out += "&#9;"; break;
                case '\n': out += "&#10;"; break;
                case '\r': out += "&#13;"; break;
                default: out += c;
            }
        }
        if (replacedAny) said(text);
        return out;
    }

    // A key as an XML name: a letter or '_' first, then letters, digits,
    // '_', '-' and '.'.
    std::string name(const std::string& key) {
        std::string out = key.empty() ? "_" : key;
        for (size_t i = 0; i < out.size(); ++i) {
            char c = out[i];
            bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            bool later = (c >= '0' && c <= '9') || c == '-' || c == '.';
            if (!letter && !(i > 0 && later)) out[i] = '_';
        }
        if (out != key) said(key);
        return out;
    }

    std::string fields(const std::vector<DatField>& fields) {
        std::string out;
        for (const DatField& field : fields) {
            out += ' ';
            out += name(field.key);
            out += "=\"";
            out += escaped(field.value);
            out += '"';
        }
        return out;
    }

    std::string element(const DatElement& element, const char* indent) {
        std::string tag = name(element.tag);
        std::string out = indent + ("<" + tag) + fields(element.fields);
        if (element.text.empty()) return out + "/>\n";
        return out + ">" + escaped(element.text) + "</" + tag + ">\n";
    }

    std::vector<std::string> replaced;

private:
    void said(const std::string& text) {
        if (std::find(replaced.begin(), replaced.end(), text) == replaced.end()) replaced.push_back(text);
    }
};

}  // namespace

LogiqxText logiqxText(const DatFile& dat, const std::vector<uint32_t>& games, const std::string& about) {
    Writer writer;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/dats/datafile.dtd\">\n"
        "<!-- " + about + " -->\n<datafile>\n\t<header>\n";
    for (const DatElement& element : dat.header) text += writer.element(element, "\t\t");
    text += "\t</header>\n";
    for (uint32_t g : games) {
        const DatGame& game = dat.games[g];
        text += "\t<game" + writer.fields(game.fields) + ">\n";
        for (const DatElement& element : game.elements) text += writer.element(element, "\t\t");
        text += "\t</game>\n";
    }
    return LogiqxText{text + "</datafile>\n", writer.replaced};
}
