#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"

// The bytes of a game database file with typed copies of its records, for the database tests.
class FactoryDatabase {
  public:
    // The factory copy the build generated: ${QUARRION_RES_DIR}/data/data.db.
    [[nodiscard]] static std::string factoryPath();
    // The whole file at `path`, empty when it cannot be read.
    [[nodiscard]] static std::vector<uint8_t> readFile(const std::string& path);

    explicit FactoryDatabase(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    [[nodiscard]] const std::vector<uint8_t>& bytes() const { return bytes_; }
    [[nodiscard]] bool complete() const { return bytes_.size() == kDatabaseSize; }

    // Copy of record `index` of `section`; the caller checks complete() first.
    template <typename Record>
    [[nodiscard]] Record record(const DatabaseSection& section, size_t index) const {
        static_assert(std::is_trivially_copyable_v<Record>);
        Record r;
        std::memcpy(&r, bytes_.data() + section.offset + index * section.recordSize, sizeof(Record));
        return r;
    }
    template <typename Record>
    [[nodiscard]] std::vector<Record> all(const DatabaseSection& section) const {
        std::vector<Record> records;
        for (size_t i = 0; i < section.count; ++i) {
            records.push_back(record<Record>(section, i));
        }
        return records;
    }

  private:
    std::vector<uint8_t> bytes_;
};
