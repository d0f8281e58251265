/*
 * Turns the text of a .fnt file into an immutable font, one line at a time. `splitFields` cuts a
 * line into pairs, `LineFields` looks them up and range-checks the numbers, and `parse` stores the
 * results. The 'common' line has to come before 'page' and 'char' lines, because it supplies the
 * page count and page size they are checked against. The first error logs its line and drops the
 * whole font. `load` puts successful results in a map shared by all callers.
 */
#include "engine/scene/BitmapFont.h"

#include <charconv>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

constexpr const char* kTag = "font";
// Sanity limits: anything beyond them is a corrupt file, not a font.
constexpr int kMaxPageSide = 16384;
constexpr int kMaxPages = 64;
constexpr int kMaxCodePoint = 0x10FFFF;

// The key is a view into the text being parsed and must not outlive it; the value is an owned
// copy.
struct Field {
    std::string_view key;
    std::string value;
};

// Splits `key=value key="quoted value" ...` after the line's tag. False on a pair without '=' or an
// unterminated quote.
bool splitFields(std::string_view rest, std::vector<Field>& out, std::string& error) {
    // `i` walks through `rest`, one pair per pass: ` id=65 file="a b.png"` gives {id, 65} and
    // {file, a b.png}.
    std::size_t i = 0;
    while (true) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
            ++i;
        if (i >= rest.size())
            return true;
        std::size_t keyStart = i;
        while (i < rest.size() && rest[i] != '=' && rest[i] != ' ' && rest[i] != '\t')
            ++i;
        // The '=' must touch the key, so `id = 65` fails here with "found 'id'".
        if (i >= rest.size() || rest[i] != '=') {
            error = "expected key=value, found '" + std::string(rest.substr(keyStart, i - keyStart)) + "'";
            return false;
        }
        Field field{rest.substr(keyStart, i - keyStart), {}};
        if (field.key.empty()) {
            error = "value without a key";
            return false;
        }
        // Past the '='. An unquoted value may be empty, as in `x= y=1`; `integer` rejects it later
        // if the field is read as a number.
        ++i;
        if (i < rest.size() && rest[i] == '"') {
            // There are no escapes: the next quote ends the value, and blanks or '=' inside it are
            // kept.
            std::size_t close = rest.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "unterminated quote after '" + std::string(field.key) + "='";
                return false;
            }
            field.value = std::string(rest.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            std::size_t start = i;
            while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t')
                ++i;
            field.value = std::string(rest.substr(start, i - start));
        }
        out.push_back(std::move(field));
    }
}

// The pairs of one line with typed lookup. `error_` refers to the string owned by `parse`, which
// reads the message after a failed call, so that string must outlive this object.
class LineFields {
  public:
    LineFields(std::vector<Field> fields, std::string& error) : fields_(std::move(fields)), error_(error) {}

    [[nodiscard]] const std::string* find(std::string_view key) const {
        // With a repeated key the first one wins.
        for (const Field& f : fields_)
            if (f.key == key)
                return &f.value;
        return nullptr;
    }
    // Integer field; a missing optional field gives `fallback`. False (with error set) when a required one
    // is missing or a value is not an integer within [low, high].
    bool integer(std::string_view key, int& out, bool required, int low, int high, int fallback = 0) {
        const std::string* text = find(key);
        if (!text) {
            if (required) {
                error_ = "missing '" + std::string(key) + "'";
                return false;
            }
            out = fallback;
            return true;
        }
        int value = 0;
        const char* begin = text->data();
        const char* end = begin + text->size();
        // `from_chars` accepts no leading blanks or '+' and stops at the first character that
        // doesn't fit, so the `ptr != end` test is what rejects "12px". A number too big for int
        // sets `ec` and is also reported as not an integer. `out` stays unchanged on failure.
        auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec != std::errc() || ptr != end || text->empty()) {
            fail(key, "' is not an integer: '" + *text + "'");
            return false;
        }
        if (value < low || value > high) {
            fail(key, "' out of range: " + *text);
            return false;
        }
        out = value;
        return true;
    }

  private:
    // "'key" followed by `rest`.
    void fail(std::string_view key, const std::string& rest) {
        // `rest` has to begin with the closing quote: key "x" and rest "' out of range: 9" give
        // "'x' out of range: 9".
        error_.clear();
        error_ += '\'';
        error_ += key;
        error_ += rest;
    }

    std::vector<Field> fields_;
    std::string& error_;
};

// Keeps the trailing slash so a file name can be appended directly: "font/hit.fnt" gives "font/",
// and "hit.fnt" gives an empty string.
std::string folderOf(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A function-local static is built on first use, so it doesn't depend on the initialization order
// of other globals.
std::map<std::string, std::shared_ptr<const BitmapFont>>& loadedFonts() {
    static std::map<std::string, std::shared_ptr<const BitmapFont>> fonts;
    return fonts;
}

}  // namespace

const BitmapFont::Glyph* BitmapFont::glyph(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    // The pointer goes into the font's own map and is valid as long as the font lives.
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty())
        return 0;
    // The pair is ordered: an amount for (A, V) says nothing about (V, A).
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

std::shared_ptr<const BitmapFont> BitmapFont::parse(std::string_view text, const std::string& origin,
                                                    const std::string& folder) {
    // The constructor is private, which `make_shared` could not reach, hence the plain `new`.
    std::shared_ptr<BitmapFont> font(new BitmapFont());
    font->origin_ = origin;
    bool haveCommon = false;
    int declaredPages = 0;
    // -1 means no 'chars' line was seen, and the count check at the end is then skipped.
    int declaredChars = -1;
    std::vector<bool> pageSeen;
    int lineNumber = 0;
    std::string error;

    // Returns null so that each error exit can log and leave in one statement.
    auto fail = [&](int line, const std::string& reason) -> std::shared_ptr<const BitmapFont> {
        ENGINE_LOG_ERROR(kTag, "%s:%d: %s", origin.c_str(), line, reason.c_str());
        return nullptr;
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        // A last line without a newline moves `pos` to the end of the text, which finishes the
        // loop after this pass.
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
        ++lineNumber;
        // Files with CRLF line ends would otherwise carry the '\r' into the last value of the
        // line.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t first = line.find_first_not_of(" \t");
        // Blank lines are skipped only after being counted, so reported numbers match the file.
        if (first == std::string_view::npos)
            continue;
        line.remove_prefix(first);
        std::size_t tagEnd = line.find_first_of(" \t");
        std::string_view tag = line.substr(0, tagEnd);
        std::string_view rest = tagEnd == std::string_view::npos ? std::string_view() : line.substr(tagEnd);

        std::vector<Field> fieldList;
        if (!splitFields(rest, fieldList, error))
            return fail(lineNumber, error);
        LineFields fields(std::move(fieldList), error);

        if (tag == "info") {
            continue;  // face, size and style describe how the pages were drawn; nothing to lay out
        }
        if (tag == "common") {
            int pages = 0;
            // Values go straight into the font, even before the duplicate check below; that is
            // harmless because any failure discards the font.
            if (!fields.integer("lineHeight", font->lineHeight_, true, 1, kMaxPageSide) ||
                !fields.integer("base", font->base_, false, -kMaxPageSide, kMaxPageSide, 0) ||
                !fields.integer("scaleW", font->scaleW_, true, 1, kMaxPageSide) ||
                !fields.integer("scaleH", font->scaleH_, true, 1, kMaxPageSide) ||
                !fields.integer("pages", pages, false, 1, kMaxPages, 1))
                return fail(lineNumber, error);
            if (haveCommon)
                return fail(lineNumber, "second 'common' line");
            haveCommon = true;
            declaredPages = pages;
            // Sized up front so that 'page' lines can come in any order and be stored by id.
            font->pages_.assign(static_cast<std::size_t>(pages), std::string());
            pageSeen.assign(static_cast<std::size_t>(pages), false);
            continue;
        }
        if (tag == "page") {
            if (!haveCommon)
                return fail(lineNumber, "'page' before 'common'");
            int id = 0;
            // This range check is what makes the indexing by `id` below valid.
            if (!fields.integer("id", id, true, 0, declaredPages - 1))
                return fail(lineNumber, error);
            const std::string* file = fields.find("file");
            if (!file || file->empty())
                return fail(lineNumber, "page without a file");
            if (pageSeen[static_cast<std::size_t>(id)])
                return fail(lineNumber, "page " + std::to_string(id) + " given twice");
            pageSeen[static_cast<std::size_t>(id)] = true;
            font->pages_[static_cast<std::size_t>(id)] = folder + *file;
            continue;
        }
        if (tag == "chars") {
            if (!fields.integer("count", declaredChars, true, 0, kMaxCodePoint))
                return fail(lineNumber, error);
            continue;
        }
        if (tag == "char") {
            if (!haveCommon)
                return fail(lineNumber, "'char' before 'common'");
            Glyph g;
            int id = 0;
            // `x` may equal the page width here, which lets an empty glyph sit on the edge. The
            // page limit is at least 1, so the range for `page` is never empty.
            if (!fields.integer("id", id, true, 0, kMaxCodePoint) ||
                !fields.integer("x", g.x, true, 0, font->scaleW_) ||
                !fields.integer("y", g.y, true, 0, font->scaleH_) ||
                !fields.integer("width", g.width, true, 0, font->scaleW_) ||
                !fields.integer("height", g.height, true, 0, font->scaleH_) ||
                !fields.integer("xoffset", g.xOffset, false, -kMaxPageSide, kMaxPageSide) ||
                !fields.integer("yoffset", g.yOffset, false, -kMaxPageSide, kMaxPageSide) ||
                !fields.integer("xadvance", g.xAdvance, true, -kMaxPageSide, kMaxPageSide) ||
                !fields.integer("page", g.page, false, 0, declaredPages - 1))
                return fail(lineNumber, error);
            // Each number passed its own check, but the sum can still overrun: x 250 and width 10
            // on a 256 wide page reach 260. Both are at most 16384, so the addition cannot
            // overflow.
            if (g.x + g.width > font->scaleW_ || g.y + g.height > font->scaleH_)
                return fail(lineNumber, "character " + std::to_string(id) + " reaches outside its page");
            // `emplace` leaves an existing entry alone and reports false, which exposes a repeated
            // id.
            if (!font->glyphs_.emplace(static_cast<char32_t>(id), g).second)
                return fail(lineNumber, "character " + std::to_string(id) + " given twice");
            continue;
        }
        // Must stay ahead of the 'kerning' branch, which would reject the header spelling for its
        // missing 'first'. The count is range-checked but not compared with the number of pairs
        // read.
        if (tag == "kernings" || (tag == "kerning" && !fields.find("first") && fields.find("count"))) {
            // "kerning count=N" is accepted as a spelling of the "kernings" header.
            int count = 0;
            if (!fields.integer("count", count, true, 0, 1 << 24))
                return fail(lineNumber, error);
            continue;
        }
        if (tag == "kerning") {
            int a = 0, b = 0, amount = 0;
            if (!fields.integer("first", a, true, 0, kMaxCodePoint) ||
                !fields.integer("second", b, true, 0, kMaxCodePoint) ||
                !fields.integer("amount", amount, true, -kMaxPageSide, kMaxPageSide))
                return fail(lineNumber, error);
            // A repeated pair overwrites the earlier amount, unlike a repeated character, which is
            // an error.
            font->kernings_[{static_cast<char32_t>(a), static_cast<char32_t>(b)}] = amount;
            continue;
        }
        // The tag is cut to 32 characters so that a file that isn't text can't flood the log.
        return fail(lineNumber, "unknown line '" + std::string(tag.substr(0, 32)) + "'");
    }

    // Problems found only at the end are reported on the line after the last one.
    int end = lineNumber + 1;
    if (!haveCommon)
        return fail(end, "no 'common' line");
    for (std::size_t i = 0; i < pageSeen.size(); ++i)
        if (!pageSeen[i])
            return fail(end, "page " + std::to_string(i) + " is missing");
    if (font->glyphs_.empty())
        return fail(end, "no characters");
    // With count=95 and 90 glyphs read the font is refused, so a file cut off between lines is
    // noticed.
    if (declaredChars >= 0 && static_cast<std::size_t>(declaredChars) != font->glyphs_.size())
        return fail(end, "expected " + std::to_string(declaredChars) + " characters, found " +
                             std::to_string(font->glyphs_.size()) + " (truncated file?)");
    return font;
}

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& name) {
    auto& fonts = loadedFonts();
    auto it = fonts.find(name);
    // The key is the name as requested, so two spellings of one file are parsed and kept
    // separately.
    if (it != fonts.end())
        return it->second;
    FileSystem& fs = FileSystem::instance();
    std::string path = fs.fullPathFor(name);
    if (path.empty()) {
        ENGINE_LOG_ERROR(kTag, "bitmap font not found: \"%s\"", name.c_str());
        return nullptr;
    }
    std::string text = fs.readText(path);
    // The folder comes from the requested name, not the resolved path, so page names remain
    // resource names. Only a successful parse is stored, which is why a failure is retried.
    auto font = parse(text, name, folderOf(name));
    if (font)
        fonts.emplace(name, font);
    return font;
}

void BitmapFont::clearLoaded() {
    // Drops only the map's references; a label that shares a font keeps it and its glyph pointers
    // valid.
    loadedFonts().clear();
}

}  // namespace engine
