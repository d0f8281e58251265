/*
 * Turns property-list XML into Value trees and back. A Parser moves one cursor forward through the
 * text and calls itself for each value nested in a dict or array; the first failure is logged with
 * its line, and false then travels up through every level. Writing takes the opposite way,
 * appending the tree to one string with two spaces of indent per level. The map functions join
 * both to FileSystem, which finds the file for reading and replaces it atomically on writing.
 */
#include "engine/platform/DictionaryFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

// Bounds the recursion of parseValue, so that deeply nested text ends in an error rather than
// using up the stack. The root has depth 0, so a value at depth 64 is still read and one at depth
// 65 fails.
constexpr int kMaxDepth = 64;

// Holds a view of the text and a reference to the origin, so both must outlive the parser. One
// object reads one document, as the cursor and failed_ are not reset.
class Parser {
  public:
    Parser(std::string_view text, const std::string& origin) : s_(text), origin_(origin) {}

    bool parseDocument(Value& out) {
        // Skip the prolog, doctype and comments up to <plist ...>, or accept a bare value.
        skipMisc();
        if (startsWith("<plist")) {
            std::size_t close = s_.find('>', i_);
            if (close == std::string_view::npos)
                return fail("unterminated <plist>");
            // A '/' right before the '>' means <plist/>, which gives an empty map just as
            // <plist></plist> does. Attributes are passed over unread.
            bool selfClosing = close > 0 && s_[close - 1] == '/';
            i_ = close + 1;
            if (selfClosing) {
                out = Value(ValueMap{});
                return true;
            }
            skipMisc();
            if (startsWith("</plist>")) {
                out = Value(ValueMap{});
                return true;
            }
            if (!parseValue(out, 0))
                return false;
            skipMisc();
            // Reading ends here; text after </plist> is not looked at.
            if (!consume("</plist>"))
                return fail("expected </plist>");
            return true;
        }
        return parseValue(out, 0);
    }

    // Counts newlines up to the cursor when a message needs it: with four before the cursor the
    // result is 5. This is where the parser stood, which for an unterminated element is the end of
    // its opening tag.
    [[nodiscard]] std::size_t line() const {
        std::size_t n = 1;
        for (std::size_t k = 0; k < i_ && k < s_.size(); ++k)
            n += s_[k] == '\n';
        return n;
    }

  private:
    bool fail(const char* what) {
        // Only the first failure is logged. A caller may fail in its turn, as the dict branch does
        // after readOpenTag has failed, and its vaguer message would follow the real cause.
        if (!failed_)
            ENGINE_LOG_WARN("plist", "%s:%zu: %s", origin_.c_str(), line(), what);
        failed_ = true;
        return false;
    }
    // substr throws when i_ is beyond the end, so each move of the cursor must leave it at
    // s_.size() or less. At the end itself the view is empty and nothing matches.
    bool startsWith(std::string_view p) const { return s_.substr(i_, p.size()) == p; }
    bool consume(std::string_view p) {
        if (!startsWith(p))
            return false;
        i_ += p.size();
        return true;
    }
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }
    // The order of the tests matters: "<!--" also starts with "<!", and the last branch would end
    // a comment at the first '>' inside it. A construct that is never closed moves the cursor to
    // the end, so the next read fails there.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                std::size_t e = s_.find("?>", i_);
                i_ = e == std::string_view::npos ? s_.size() : e + 2;
            } else if (startsWith("<!--")) {
                std::size_t e = s_.find("-->", i_);
                i_ = e == std::string_view::npos ? s_.size() : e + 3;
            } else if (startsWith("<!")) {
                std::size_t e = s_.find('>', i_);
                i_ = e == std::string_view::npos ? s_.size() : e + 1;
            } else {
                return;
            }
        }
    }
    // Reads "<name>" or "<name/>"; returns the name and whether it closed itself.
    bool readOpenTag(std::string& name, bool& selfClosing) {
        skipMisc();
        if (i_ >= s_.size() || s_[i_] != '<')
            return fail("expected a tag");
        std::size_t close = s_.find('>', i_);
        if (close == std::string_view::npos)
            return fail("unterminated tag");
        std::string_view inner = s_.substr(i_ + 1, close - i_ - 1);
        selfClosing = !inner.empty() && inner.back() == '/';
        if (selfClosing)
            inner.remove_suffix(1);
        // The name ends at the first blank, which drops attributes: "<true />" gives "true /",
        // then "true ", then "true". Without a blank, space is npos and substr takes the whole.
        std::size_t space = inner.find_first_of(" \t\r\n");
        name = std::string(inner.substr(0, space));
        i_ = close + 1;
        return true;
    }
    // Takes everything up to the nearest matching closing tag as text, blanks included. Comments
    // inside are not skipped: "<string>a<!--b--></string>" gives "a<!--b-->". The cursor ends up
    // behind the closing tag.
    bool readText(const std::string& tag, std::string& out) {
        std::string closing = "</" + tag + ">";
        std::size_t end = s_.find(closing, i_);
        if (end == std::string_view::npos)
            return fail("unterminated element");
        if (!decodeEntities(s_.substr(i_, end - i_), out))
            return fail("bad character reference");
        i_ = end + closing.size();
        return true;
    }
    // Encodes one code point in one to four bytes; the caller keeps it at 0x10FFFF or below. 0xE9
    // takes the second branch: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9.
    static void appendUtf8(std::string& out, unsigned long cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    static bool decodeEntities(std::string_view in, std::string& out) {
        out.clear();
        for (std::size_t k = 0; k < in.size(); ++k) {
            if (in[k] != '&') {
                out += in[k];
                continue;
            }
            std::size_t semi = in.find(';', k);
            // The distance counts the ampersand, so at most 11 characters may stand before the
            // semicolon. A bare '&' therefore fails instead of pairing up with a semicolon far
            // behind it.
            if (semi == std::string_view::npos || semi - k > 12)
                return false;
            std::string_view ent = in.substr(k + 1, semi - k - 1);
            if (ent == "amp")
                out += '&';
            else if (ent == "lt")
                out += '<';
            else if (ent == "gt")
                out += '>';
            else if (ent == "quot")
                out += '"';
            else if (ent == "apos")
                out += '\'';
            else if (!ent.empty() && ent[0] == '#') {
                std::string digits(ent.substr(1));
                int base = 10;
                // Both "&#233;" and "&#xE9;" arrive at 0xE9.
                if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
                    base = 16;
                    digits.erase(0, 1);
                }
                if (digits.empty())
                    return false;
                char* endp = nullptr;
                unsigned long cp = std::strtoul(digits.c_str(), &endp, base);
                // Refuses leftover characters as in "12z", the zero character, and anything above
                // the last Unicode code point.
                if (*endp != '\0' || cp == 0 || cp > 0x10FFFF)
                    return false;
                appendUtf8(out, cp);
            } else {
                return false;
            }
            // Moves to the semicolon; the loop's own step then passes it.
            k = semi;
        }
        return true;
    }
    // Reads one element and leaves the cursor behind it. `out` is assigned just before a
    // successful return, so a failure at this level leaves it untouched.
    bool parseValue(Value& out, int depth) {
        if (depth > kMaxDepth)
            return fail("nesting too deep");
        std::string tag;
        bool selfClosing = false;
        if (!readOpenTag(tag, selfClosing))
            return false;
        if (tag == "true" || tag == "false") {
            // Nothing may stand between the tags, not even a blank.
            if (!selfClosing && !consume("</" + tag + ">"))
                return fail("expected a closing tag");
            out = Value(tag == "true");
            return true;
        }
        if (tag == "dict") {
            ValueMap map;
            if (!selfClosing) {
                for (;;) {
                    skipMisc();
                    if (consume("</dict>"))
                        break;
                    std::string keyTag;
                    bool keyClosed = false;
                    if (!readOpenTag(keyTag, keyClosed) || keyTag != "key")
                        return fail("expected <key>");
                    std::string key;
                    // <key/> skips the read and gives the empty key, the same as <key></key>.
                    if (!keyClosed && !readText("key", key))
                        return false;
                    Value v;
                    if (!parseValue(v, depth + 1))
                        return false;
                    // When a key is repeated, the last value wins.
                    map[key] = std::move(v);
                }
            }
            out = Value(std::move(map));
            return true;
        }
        if (tag == "array") {
            ValueList list;
            if (!selfClosing) {
                for (;;) {
                    skipMisc();
                    // The end must be tested before parseValue, because readOpenTag would accept
                    // "</array>" as a tag named "/array".
                    if (consume("</array>"))
                        break;
                    Value v;
                    if (!parseValue(v, depth + 1))
                        return false;
                    list.push_back(std::move(v));
                }
            }
            out = Value(std::move(list));
            return true;
        }
        std::string text;
        // A self-closing element has empty text, so <string/> is an empty string while <integer/>
        // and <real/> fail below.
        if (!selfClosing && !readText(tag, text))
            return false;
        if (tag == "string") {
            out = Value(text);
        } else if (tag == "integer") {
            char* end = nullptr;
            long long v = std::strtoll(text.c_str(), &end, 10);
            // strtoll skips leading blanks but not trailing ones, so " 5" is read and "5 " is
            // malformed.
            if (text.empty() || *end != '\0')
                return fail("malformed integer");
            out = Value(static_cast<std::int64_t>(v));
        } else if (tag == "real") {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // strtod accepts "inf" and "nan" and turns "1e999" into infinity, hence the test for a
            // finite number.
            if (text.empty() || *end != '\0' || !std::isfinite(v))
                return fail("malformed real");
            out = Value(v);
        } else if (tag == "data" || tag == "date") {
            // Kept as undecoded text, built just like a string, so serialize() writes <string> in
            // place of the original tag.
            out = Value(text);
        } else {
            return fail("unknown element");
        }
        return true;
    }

    std::string_view s_;
    const std::string& origin_;
    std::size_t i_ = 0;
    bool failed_ = false;
};

// The counterpart of decodeEntities: "a<b" becomes "a&lt;b" and is read back as "a<b". Quotes can
// stay as they are, since the text goes between tags and not into an attribute.
void escapeInto(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

void writeValue(std::string& out, const Value& v, int indent) {
    std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    switch (v.type()) {
        // Null has no element of its own here, so it is read back as an empty string.
        case Value::Type::Null:
            out += pad + "<string></string>\n";
            break;
        case Value::Type::Bool:
            out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n");
            break;
        case Value::Type::Integer:
            out += pad + "<integer>" + std::to_string(v.asInt()) + "</integer>\n";
            break;
        case Value::Type::Real: {
            // Seventeen significant digits let any finite double be read back exactly; 0.1 is
            // written as 0.10000000000000001. The longest such text has 24 characters, well within
            // the buffer.
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.17g", v.asDouble());
            out += pad + "<real>" + buffer + "</real>\n";
            break;
        }
        case Value::Type::String:
            out += pad + "<string>";
            escapeInto(out, v.asString());
            out += "</string>\n";
            break;
        case Value::Type::List:
            out += pad + "<array>\n";
            for (const Value& item : v.asList())
                writeValue(out, item, indent + 1);
            out += pad + "</array>\n";
            break;
        case Value::Type::Map:
            out += pad + "<dict>\n";
            for (const auto& [key, item] : v.asMap()) {
                // The two extra spaces put the key at the indent its value gets from indent + 1.
                out += pad + "  <key>";
                escapeInto(out, key);
                out += "</key>\n";
                writeValue(out, item, indent + 1);
            }
            out += pad + "</dict>\n";
            break;
    }
}

}  // namespace

Value DictionaryFile::parse(std::string_view text, const std::string& origin) {
    Parser parser(text, origin);
    Value root;
    // root may already hold a value when </plist> proves to be missing, so a failure returns a new
    // null rather than root.
    if (!parser.parseDocument(root))
        return {};
    return root;
}

ValueMap DictionaryFile::readMap(const std::string& nameOrPath) {
    std::string text = FileSystem::instance().readText(nameOrPath);
    // readText gives an empty string for a missing file and for an empty one, so both end here.
    if (text.empty()) {
        ENGINE_LOG_WARN("plist", "cannot read %s", nameOrPath.c_str());
        return {};
    }
    Value root = parse(text, nameOrPath);
    if (!root.isMap()) {
        // A null root means that parse() failed and has logged its reason; a document that parses
        // never gives null. The warning is for valid roots of another type.
        if (!root.isNull())
            ENGINE_LOG_WARN("plist", "%s: the root is not a dict", nameOrPath.c_str());
        return {};
    }
    return root.asMap();
}

std::string DictionaryFile::serialize(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

bool DictionaryFile::writeMap(const ValueMap& map, const std::string& path) {
    return FileSystem::instance().writeFileAtomic(path, serialize(Value(map)));
}

}  // namespace engine
