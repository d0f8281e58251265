#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One design table of res/design/ read for its cells by column name (assetgen takes the names of what it
// draws from these). The file is checked exactly as dbbuild checks it, against the section its name gives
// (`level.txt` is the level section), so a table either tool accepts is accepted by both.
class DesignTableCells {
  public:
    // False (with `error` as "file:line: what") when the file cannot be read, names no section or is not a
    // valid table of its section.
    bool load(const std::string& path, std::string* error);

    [[nodiscard]] size_t rows() const { return rows_.size(); }
    // The cell of a record by column name, escapes resolved; empty when the column does not exist.
    [[nodiscard]] std::string cell(size_t row, const std::string& column) const;
    // The cell as a decimal integer (0 when it is not one).
    [[nodiscard]] int number(size_t row, const std::string& column) const;
    [[nodiscard]] bool hasColumn(const std::string& column) const;

  private:
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
};
