/*
 * Parses a bar-separated text table into memory and answers lookups by row index and column name.
 * load takes the first line that is neither blank nor a comment as the header, then insists that
 * every later row has as many cells. That check is what lets cell use a column's position as an
 * index into a row without testing it again.
 */
#include "DesignTable.h"

#include <cstdlib>
#include <sstream>

#include "Output.h"

namespace {

// Carriage return counts as blank, so files with CRLF line ends read the same.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits at bars that are not escaped, then trims and unescapes each cell.
std::vector<std::string> splitCells(const std::string& line) {
    // Starts with one empty cell, so a line without bars is a single cell.
    std::vector<std::string> raw(1);
    for (size_t i = 0; i < line.size(); ++i) {
        // Copies the backslash and its successor untouched, so an escaped bar does not split.
        // Unescaping waits until after trimming, which keeps an escaped tab or newline at a cell's
        // edge.
        if (line[i] == '\\' && i + 1 < line.size()) {
            raw.back() += line[i];
            raw.back() += line[++i];
        } else if (line[i] == '|') {
            raw.emplace_back();
        } else {
            raw.back() += line[i];
        }
    }
    std::vector<std::string> cells;
    for (const std::string& r : raw) {
        const std::string t = trim(r);
        std::string c;
        for (size_t i = 0; i < t.size(); ++i) {
            // A lone backslash at the end of a cell is kept as it is.
            if (t[i] != '\\' || i + 1 >= t.size()) {
                c += t[i];
                continue;
            }
            const char e = t[++i];
            if (e == 'n')
                c += '\n';
            else if (e == 'r')
                c += '\r';
            else if (e == 't')
                c += '\t';
            else if (e == 'x' && i + 2 < t.size()) {
                // Takes exactly two characters after the x: \x41 becomes 'A'.
                c += static_cast<char>(std::strtol(t.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else
                c += e;
        }
        cells.push_back(c);
    }
    return cells;
}

}  // namespace

bool DesignTable::load(const std::string& path, std::string* error) {
    std::string text;
    if (!readTextFile(path, &text)) {
        *error = path + ": cannot read";
        return false;
    }
    // Cleared only after a successful read, so an unreadable path leaves the old table in place.
    columns_.clear();
    rows_.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Skipped lines still count in lineNo, so errors point at the real line.
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        std::vector<std::string> cells = splitCells(line);
        if (columns_.empty()) {
            columns_ = cells;
            continue;
        }
        if (cells.size() != columns_.size()) {
            *error = path + ":" + std::to_string(lineNo) + ": " + std::to_string(cells.size()) + " cells, " +
                     std::to_string(columns_.size()) + " columns";
            return false;
        }
        rows_.push_back(std::move(cells));
    }
    if (columns_.empty()) {
        *error = path + ": no header";
        return false;
    }
    return true;
}

bool DesignTable::hasColumn(const std::string& column) const {
    for (const std::string& c : columns_)
        if (c == column)
            return true;
    return false;
}

std::string DesignTable::cell(size_t row, const std::string& column) const {
    if (row >= rows_.size())
        return "";
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i] == column)
            return rows_[row][i];
    return "";
}

// A missing row or column, or text that does not begin with a number, reads as 0.
int DesignTable::number(size_t row, const std::string& column) const {
    return std::atoi(cell(row, column).c_str());
}
