#pragma once

#include <string>
#include <vector>

// One design table of res/design/ (docs/formats/design-tables.md): a header of column names and one row of
// cells per record, texts unescaped. Read-only; assetgen takes the names of what it draws from these.
class DesignTable {
  public:
    // False (with `error` naming the file and line) when the file cannot be read or a row has the wrong
    // number of cells.
    bool load(const std::string& path, std::string* error);

    [[nodiscard]] size_t rows() const { return rows_.size(); }
    // The cell of a row by column name; empty when the column does not exist.
    [[nodiscard]] std::string cell(size_t row, const std::string& column) const;
    [[nodiscard]] int number(size_t row, const std::string& column) const;
    [[nodiscard]] bool hasColumn(const std::string& column) const;

  private:
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
};
