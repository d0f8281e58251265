#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"

// How a section's records are shown as table columns.
enum class ColumnType {
    Int32,    // signed 32-bit integer
    Float32,  // IEEE single
    Text,     // NUL-terminated bytes within `width`
    Row,      // not stored: the 1-based record number, checked on reading
};

struct ColumnSpec {
    const char* name;  // the record struct's member name
    ColumnType type;
    size_t offset;  // byte offset inside the record
    size_t width;   // bytes the field takes in the record (0 for Row)
};

struct SectionSchema {
    DatabaseSection section;
    std::vector<ColumnSpec> columns;  // in record order; bytes no column covers are reserved (zero)
};

class DbSchema {
  public:
    // The eight sections in file order.
    [[nodiscard]] static const std::vector<SectionSchema>& sections();
    // The section whose name (the table's file stem) is `name`, or null.
    [[nodiscard]] static const SectionSchema* find(std::string_view name);
};
