#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dbcommon/DbSchema.h"

// The text form of one database section (see docs/formats/design-tables.md): a header line of column names
// and one line per record, cells separated by '|'. Reading and writing are exact inverses for every section
// whose reserved bytes are zero and whose texts are NUL-terminated within their width.
class DesignTable {
  public:
    // One line of a table split into cells: trimmed, escapes still in them.
    struct Line {
        size_t number = 0;  // 1-based line number in the file
        std::vector<std::string_view> cells;
    };
    // A whole table split into lines of cells, before any section's column types apply.
    struct Lines {
        Line header;
        std::vector<Line> records;
        size_t lineCount = 0;  // lines in the file
    };

    // Splits `text` into its header and record lines (views into `text`), skipping comments and blank lines.
    // False with "<fileName>:<line>: no header line" when there is no header.
    [[nodiscard]] static bool split(std::string_view text, const std::string& fileName, Lines& lines,
                                    std::string& error);

    // Renders the section's records (`schema.section.size()` bytes) as a table with aligned columns. A text
    // field without a NUL inside its width is shown cut to width - 1 bytes and reported in `problems`.
    [[nodiscard]] static std::string write(const SectionSchema& schema, const uint8_t* records,
                                           std::vector<std::string>& problems);

    // Parses `text` into `records` (`schema.section.size()` bytes; every byte no column names is set to
    // zero). On failure returns false and sets `error` to "<fileName>:<line>: <what>". `recordLines`, when
    // given, receives the line number of each record, for checks made after reading.
    [[nodiscard]] static bool read(const SectionSchema& schema, std::string_view text,
                                   const std::string& fileName, uint8_t* records, std::string& error,
                                   std::vector<size_t>* recordLines = nullptr);

    // Cell escapes: "\\", "\|", "\n", "\r", "\t" and "\xHH". escapeText also writes \xHH for control bytes,
    // bytes outside valid UTF-8 and a space at either end, so that the cell survives trimming.
    [[nodiscard]] static std::string escapeText(std::string_view bytes);
    // False (with the reason in `why`) on an unknown or cut escape.
    [[nodiscard]] static bool unescapeText(std::string_view cell, std::string& out, std::string& why);

    // Columns a UTF-8 text takes in a monospaced terminal (CJK ideographs and full-width forms take two).
    [[nodiscard]] static size_t displayWidth(std::string_view utf8);

    // Shortest decimal text that reads back as exactly `value`.
    [[nodiscard]] static std::string formatFloat(float value);
};
