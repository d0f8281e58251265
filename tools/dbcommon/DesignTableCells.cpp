/*
 * Loads a design table into strings that are looked up by row and column name. The file's stem
 * picks the section schema, a full typed read checks the text against it, and a second split of
 * the same text supplies the cells that are kept. Lookups then scan the header names in order.
 */
#include "tools/dbcommon/DesignTableCells.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/dbcommon/DbSchema.h"
#include "tools/dbcommon/DesignTable.h"

bool DesignTableCells::load(const std::string& path, std::string* error) {
    columns_.clear();
    rows_.clear();
    const std::string stem = std::filesystem::path(path).stem().string();
    const SectionSchema* schema = DbSchema::find(stem);
    if (schema == nullptr) {
        *error = path + ": \"" + stem + "\" is not a section of the game database";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // The parsed bytes are dropped; the read is made for its checks, which let `cell` rely on one
    // cell per column.
    std::vector<uint8_t> records(schema->section.size());
    if (!DesignTable::read(*schema, text, path, records.data(), *error))
        return false;

    // Valid: every line has one cell per column and every escape is known.
    DesignTable::Lines lines;
    if (!DesignTable::split(text, path, lines, *error))
        return false;
    std::string why;
    // The split cells are views into `text`, which ends with this call, so names and cells are
    // copied into strings.
    for (std::string_view name : lines.header.cells)
        columns_.emplace_back(name);
    for (const DesignTable::Line& line : lines.records) {
        std::vector<std::string>& cells = rows_.emplace_back();
        for (std::string_view raw : line.cells) {
            std::string& cell = cells.emplace_back();
            if (!DesignTable::unescapeText(raw, cell, why)) {
                *error = path + ":" + std::to_string(line.number) + ": " + why;
                return false;
            }
        }
    }
    return true;
}

bool DesignTableCells::hasColumn(const std::string& column) const {
    for (const std::string& c : columns_)
        if (c == column)
            return true;
    return false;
}

std::string DesignTableCells::cell(size_t row, const std::string& column) const {
    if (row >= rows_.size())
        return "";
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i] == column)
            return rows_[row][i];
    return "";
}

// Leading digits count, so "7x" gives 7; a missing row or column arrives as an empty string and
// gives 0.
int DesignTableCells::number(size_t row, const std::string& column) const {
    return std::atoi(cell(row, column).c_str());
}
