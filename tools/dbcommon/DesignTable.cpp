/*
 * Converts between the binary records of one database section and a text table with one line per
 * record and bars between the cells. write() turns fields into cells through escapeText() and
 * formatFloat() and aligns them by displayWidth(). read() goes the other way: split() cuts the
 * text into numbered lines and cells, and unescapeText() restores the bytes. Both follow the
 * schema's columns in order, so a new column type or escape has to be handled on both sides.
 * read() stops at the first error, while write() collects problems and carries on.
 */
#include "tools/dbcommon/DesignTable.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
size_t utf8SequenceLength(std::string_view s, size_t i, uint32_t* codePoint) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    uint32_t cp = 0;
    // Smallest code point that needs this many bytes. It rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    uint32_t min = 0;
    if (b0 < 0x80) {
        len = 1;
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // The text ends inside the sequence, so the loop below would read past it.
    if (i + len > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogate halves and values above 0x10FFFF are not valid in UTF-8 even when the byte pattern
    // fits.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    if (codePoint != nullptr) {
        *codePoint = cp;
    }
    return len;
}

// Ranges of East Asian characters that take two columns in a fixed-width font. Everything else
// counts as one, so the alignment is approximate for combining marks.
bool isWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Writes two digits every time, so a digit that follows in the text cannot be taken for part of
// the escape.
void appendHex(std::string& out, unsigned char b) {
    static const char* digits = "0123456789ABCDEF";
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 0x0F];
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Strips only spaces and tabs. Text that really begins or ends with them survives because
// escapeText() writes those as escapes.
std::string_view trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) {
        --e;
    }
    return s.substr(b, e - b);
}

// Splits a line at bars that are not escaped; escapes stay in the cells.
std::vector<std::string_view> splitCells(std::string_view line) {
    // The cells are views into the line, so the text behind it must outlive them.
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // Skips the character after a backslash: \| stays in the cell, while in \\| the backslash
        // is the escaped one and the bar splits. A backslash at the very end just ends the loop,
        // and unescapeText() reports it.
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '|') {
            cells.push_back(trim(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The part after the last bar is a cell even when empty, so "1 |" gives two cells.
    cells.push_back(trim(line.substr(start)));
    return cells;
}

// A record line starting with # would be skipped as a comment. The schema's sections all begin
// with a number column, so their records do not start that way.
bool isCommentOrBlank(std::string_view line) {
    const std::string_view t = trim(line);
    return t.empty() || t.front() == '#';
}

std::string location(const std::string& fileName, size_t line) {
    return fileName + ":" + std::to_string(line) + ": ";
}

}  // namespace

// Produces a cell that stays on one line, holds no bare bar and turns back into the same bytes in
// unescapeText(). For example, a space followed by a|b becomes \x20a\|b.
std::string DesignTable::escapeText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\\') {
            out += "\\\\";
        } else if (b == '|') {
            out += "\\|";
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == ' ' && (i == 0 || i + 1 == bytes.size())) {
            // Only a space at either end is escaped, as trimming would remove it; inner spaces
            // stay readable.
            appendHex(out, b);
        } else if (b < 0x20 || b == 0x7F) {
            appendHex(out, b);
        } else if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            const size_t len = utf8SequenceLength(bytes, i, nullptr);
            if (len == 0) {
                // Only this one byte is written as hex, and the scan resumes at the next, so a
                // valid sequence after a bad byte is kept as it is.
                appendHex(out, b);
            } else {
                out.append(bytes.substr(i, len));
                i += len;
                // i has already moved past the whole sequence, so the increment below must be
                // skipped.
                continue;
            }
        }
        ++i;
    }
    return out;
}

// On failure `why` holds the reason and `out` the part decoded so far.
bool DesignTable::unescapeText(std::string_view cell, std::string& out, std::string& why) {
    out.clear();
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            out += cell[i];
            continue;
        }
        if (i + 1 >= cell.size()) {
            why = "a backslash ends the cell";
            return false;
        }
        const char c = cell[++i];
        switch (c) {
            case '\\':
            case '|':
                out += c;
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                // A missing digit becomes -1 like a wrong one, so "\x4" at the end of a cell is
                // refused without reading past it.
                const int hi = i + 1 < cell.size() ? hexValue(cell[i + 1]) : -1;
                const int lo = i + 2 < cell.size() ? hexValue(cell[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    why = "\\x needs two hex digits";
                    return false;
                }
                // \x41 gives 4 * 16 + 1 = 65, the letter A. \x00 is accepted here and refused
                // later by read().
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                why = std::string("unknown escape \\") + c;
                return false;
        }
    }
    return true;
}

// Counts screen columns, not bytes: two Chinese characters are six bytes but four columns. A byte
// that is not valid UTF-8 counts as one.
size_t DesignTable::displayWidth(std::string_view utf8) {
    size_t width = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        const size_t len = utf8SequenceLength(utf8, i, &cp);
        if (len == 0) {
            ++width;
            ++i;
            continue;
        }
        width += isWide(cp) ? 2 : 1;
        i += len;
    }
    return width;
}

std::string DesignTable::formatFloat(float value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, result.ptr);
}

// Works in two passes: every cell is made first, because a column's padding is known only once its
// widest cell is.
std::string DesignTable::write(const SectionSchema& schema, const uint8_t* records,
                               std::vector<std::string>& problems) {
    const DatabaseSection& section = schema.section;
    const size_t columnCount = schema.columns.size();
    std::vector<std::vector<std::string>> rows;
    rows.reserve(section.count + 1);
    rows.emplace_back();
    for (const ColumnSpec& column : schema.columns) {
        rows.back().push_back(column.name);
    }
    // Bytes a table cannot show: reserved ones and those after a text's NUL. dbbuild writes them as zero.
    std::vector<char> shown(section.recordSize, 0);
    for (const ColumnSpec& column : schema.columns) {
        if (column.type != ColumnType::Text) {
            // Text columns stay unmarked because their hidden bytes are counted separately. A Row
            // column has width 0 and marks nothing.
            std::fill(shown.begin() + column.offset, shown.begin() + column.offset + column.width, 1);
        }
    }
    for (size_t r = 0; r < section.count; ++r) {
        const uint8_t* record = records + r * section.recordSize;
        size_t hidden = 0;
        for (const ColumnSpec& column : schema.columns) {
            if (column.type == ColumnType::Text) {
                // Counts non-zero bytes from the NUL to the end of the field. Without a NUL the
                // loop does not run; that case is reported where the cell is made.
                const void* nul = std::memchr(record + column.offset, 0, column.width);
                for (const auto* p = static_cast<const uint8_t*>(nul);
                     p != nullptr && p < record + column.offset + column.width; ++p) {
                    hidden += *p != 0 ? 1 : 0;
                }
            }
        }
        for (size_t b = 0; b < section.recordSize; ++b) {
            const bool inText =
                std::any_of(schema.columns.begin(), schema.columns.end(), [&](const ColumnSpec& c) {
                    return c.type == ColumnType::Text && b >= c.offset && b < c.offset + c.width;
                });
            // Counts what no column covers. Bytes inside text fields are left out here, or the
            // visible text itself would be reported.
            hidden += shown[b] == 0 && !inText && record[b] != 0 ? 1 : 0;
        }
        if (hidden > 0) {
            problems.push_back(std::string(section.name) + " record " + std::to_string(r + 1) + ": " +
                               std::to_string(hidden) +
                               " reserved or padding bytes are not zero and are not shown");
        }
        std::vector<std::string>& cells = rows.emplace_back();
        for (const ColumnSpec& column : schema.columns) {
            const uint8_t* field = record + column.offset;
            switch (column.type) {
                case ColumnType::Int32: {
                    int32_t v = 0;
                    // Copied rather than cast, since a field in a byte buffer need not be aligned
                    // for its type.
                    std::memcpy(&v, field, sizeof(v));
                    cells.push_back(std::to_string(v));
                    break;
                }
                case ColumnType::Float32: {
                    float v = 0;
                    std::memcpy(&v, field, sizeof(v));
                    cells.push_back(formatFloat(v));
                    break;
                }
                case ColumnType::Text: {
                    const auto* chars = reinterpret_cast<const char*>(field);
                    const void* nul = std::memchr(chars, 0, column.width);
                    // Without a NUL the last byte is dropped, so that the cell still fits when
                    // read back: a 16-byte field shows 15.
                    size_t length = nul != nullptr ? static_cast<const char*>(nul) - chars : column.width - 1;
                    if (nul == nullptr) {
                        problems.push_back(std::string(section.name) + " record " + std::to_string(r + 1) +
                                           " " + column.name + ": no NUL within " +
                                           std::to_string(column.width) + " bytes, shown cut");
                    }
                    cells.push_back(escapeText(std::string_view(chars, length)));
                    break;
                }
                case ColumnType::Row:
                    cells.push_back(std::to_string(r + 1));
                    break;
            }
        }
    }

    std::vector<size_t> widths(columnCount, 0);
    // The header row is included, so a column is at least as wide as its name.
    for (const auto& cells : rows) {
        for (size_t c = 0; c < columnCount; ++c) {
            widths[c] = std::max(widths[c], displayWidth(cells[c]));
        }
    }
    // This line starts with #, so split() skips it; the numbers in it are information only and are
    // not checked on reading.
    std::string out = "# " + std::string(section.name) + ": " + std::to_string(section.count) +
                      " records of " + std::to_string(section.recordSize) + " bytes at offset " +
                      std::to_string(section.offset) + "\n";
    for (const auto& cells : rows) {
        std::string line;
        for (size_t c = 0; c < columnCount; ++c) {
            if (c > 0) {
                line += " | ";
            }
            line += cells[c];
            if (c + 1 < columnCount) {
                // Cannot go below zero, as widths[c] is the maximum over these same cells.
                line.append(widths[c] - displayWidth(cells[c]), ' ');
            }
        }
        // An empty last cell leaves the line ending in a bar, which still splits into the right
        // number of cells.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line;
        out += '\n';
    }
    return out;
}

// The first line that is neither blank nor a comment is the header, and the later ones are
// records. The cells point into `text`, which must stay alive as long as `lines` is used.
bool DesignTable::split(std::string_view text, const std::string& fileName, Lines& lines,
                        std::string& error) {
    lines = Lines{};
    bool headerSeen = false;
    size_t lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack a newline; a newline at the very end does not add an empty line.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Comments and blank lines are counted too, so that error messages give the line an editor
        // shows.
        ++lineNumber;
        // trim() does not remove a carriage return, so with CRLF line ends it would stick to the
        // last cell.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (isCommentOrBlank(line)) {
            continue;
        }
        Line& target = headerSeen ? lines.records.emplace_back() : lines.header;
        target.number = lineNumber;
        target.cells = splitCells(line);
        headerSeen = true;
    }
    lines.lineCount = lineNumber;
    if (!headerSeen) {
        error = location(fileName, lineNumber) + "no header line";
        return false;
    }
    return true;
}

// `records` must have room for the whole section. When this returns false, the records before the
// error may already be filled in, so the caller should not use the buffer.
bool DesignTable::read(const SectionSchema& schema, std::string_view text, const std::string& fileName,
                       uint8_t* records, std::string& error, std::vector<size_t>* recordLines) {
    const DatabaseSection& section = schema.section;
    // Later steps rely on these zeros: they end each text and fill the bytes that no column
    // covers.
    std::memset(records, 0, section.size());
    if (recordLines != nullptr) {
        recordLines->clear();
    }
    Lines lines;
    if (!split(text, fileName, lines, error)) {
        return false;
    }
    // Checked before cells are matched with columns by index, so neither list is read past its
    // end.
    const auto countCells = [&](const Line& line) {
        if (line.cells.size() == schema.columns.size()) {
            return true;
        }
        error = location(fileName, line.number) + std::to_string(line.cells.size()) + " cells, expected " +
                std::to_string(schema.columns.size());
        return false;
    };
    if (!countCells(lines.header)) {
        return false;
    }
    for (size_t c = 0; c < lines.header.cells.size(); ++c) {
        // Names must match in order, so two swapped columns are reported instead of being read
        // into each other's fields.
        if (lines.header.cells[c] != schema.columns[c].name) {
            error = location(fileName, lines.header.number) + "column " + std::to_string(c + 1) + " is \"" +
                    std::string(lines.header.cells[c]) + "\", expected \"" + schema.columns[c].name + "\"";
            return false;
        }
    }
    size_t record = 0;
    for (const Line& line : lines.records) {
        if (!countCells(line)) {
            return false;
        }
        const size_t lineNumber = line.number;
        const std::vector<std::string_view>& cells = line.cells;
        // Must come before the record's address is used, or an extra line would write past the
        // section.
        if (record >= section.count) {
            error =
                location(fileName, lineNumber) + "more than " + std::to_string(section.count) + " records";
            return false;
        }
        uint8_t* out = records + record * section.recordSize;
        for (size_t c = 0; c < cells.size(); ++c) {
            const ColumnSpec& column = schema.columns[c];
            const std::string_view cell = cells[c];
            const std::string where = location(fileName, lineNumber) + column.name + ": ";
            switch (column.type) {
                case ColumnType::Int32:
                case ColumnType::Row: {
                    int32_t v = 0;
                    const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), v);
                    // The number must fill the whole cell: "12a" stops at the a and is refused, as
                    // is "+5", since from_chars takes no plus sign. 3000000000 is reported as too
                    // large.
                    if (cell.empty() || result.ec != std::errc() || result.ptr != cell.data() + cell.size()) {
                        error = where + "\"" + std::string(cell) +
                                (result.ec == std::errc::result_out_of_range ? "\" does not fit in 32 bits"
                                                                             : "\" is not an integer");
                        return false;
                    }
                    if (column.type == ColumnType::Row) {
                        // Compared but not stored, so a missing or repeated row shows up at the
                        // first number out of step.
                        if (v != static_cast<int32_t>(record + 1)) {
                            error = where + "is " + std::string(cell) + " on record " +
                                    std::to_string(record + 1);
                            return false;
                        }
                    } else {
                        std::memcpy(out + column.offset, &v, sizeof(v));
                    }
                    break;
                }
                case ColumnType::Float32: {
                    float v = 0;
                    const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), v);
                    // Exponents such as 1e-3 are accepted. A value out of a float's range gets the
                    // same message as a malformed one.
                    if (cell.empty() || result.ec != std::errc() || result.ptr != cell.data() + cell.size()) {
                        error = where + "\"" + std::string(cell) + "\" is not a number";
                        return false;
                    }
                    std::memcpy(out + column.offset, &v, sizeof(v));
                    break;
                }
                case ColumnType::Text: {
                    std::string bytes;
                    std::string why;
                    if (!unescapeText(cell, bytes, why)) {
                        error = where + why;
                        return false;
                    }
                    // A NUL, for instance from \x00, would end the stored text early and hide the
                    // rest.
                    if (bytes.find('\0') != std::string::npos) {
                        error = where + "a NUL byte inside the text";
                        return false;
                    }
                    // Equal is too long as well, because one byte must stay zero as the NUL: a
                    // width of 16 takes 15 bytes.
                    if (bytes.size() >= column.width) {
                        error = where + "text of " + std::to_string(bytes.size()) + " bytes, at most " +
                                std::to_string(column.width - 1) + " fit";
                        return false;
                    }
                    std::memcpy(out + column.offset, bytes.data(), bytes.size());
                    break;
                }
            }
        }
        if (recordLines != nullptr) {
            // Added only after the whole row is accepted, so entry r belongs to record r; dbbuild
            // uses it to name the line of a bad level script.
            recordLines->push_back(lineNumber);
        }
        ++record;
    }
    // Too many records were caught in the loop, so this finds too few. The message gives the last
    // line of the file, where the missing ones would go.
    if (record != section.count) {
        error = location(fileName, lines.lineCount) + std::to_string(record) + " records, expected " +
                std::to_string(section.count);
        return false;
    }
    return true;
}
