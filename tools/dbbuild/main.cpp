// dbbuild: writes the game database file from the eight design tables of a folder.
//   dbbuild --design DIR --out FILE
// Every table DIR/<section>.txt must be present and valid; on the first error the tool prints
// "file:line: what" and exits with status 1 without touching FILE.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/dbcommon/DbSchema.h"
#include "tools/dbcommon/DesignTable.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: dbbuild --design DIR --out FILE\n";
    return 2;
}

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

// Writes next to the target and renames, so a failed or interrupted run never leaves a half-written file.
bool writeFileAtomically(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            error = path.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            error = temp.string() + ": cannot write";
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path design;
    fs::path output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--design" && i + 1 < argc) {
            design = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            output = argv[++i];
        } else {
            return usage();
        }
    }
    if (design.empty() || output.empty()) {
        return usage();
    }

    std::vector<uint8_t> database(kDatabaseSize, 0);
    for (const SectionSchema& schema : DbSchema::sections()) {
        const fs::path table = design / (std::string(schema.section.name) + ".txt");
        std::string text;
        if (!readFile(table, text)) {
            std::cerr << table.string() << ": cannot read\n";
            return 1;
        }
        std::string error;
        if (!DesignTable::read(schema, text, table.string(), database.data() + schema.section.offset,
                               error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    std::string error;
    if (!writeFileAtomically(output, database, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
