// dbbuild: writes the game database file from the eight design tables of a folder.
//   dbbuild --design DIR --out FILE
// Every table DIR/<section>.txt must be present and valid; on the first error the tool prints
// "file:line: what" and exits with status 1 without touching FILE. Besides the table syntax, every level's
// enemy script must follow its grammar and name enemies that exist.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/dbcommon/DbSchema.h"
#include "tools/dbcommon/DesignTable.h"
#include "tools/dbcommon/LevelScript.h"
#include "tools/toolcli/ToolCommandLine.h"

namespace fs = std::filesystem;

namespace {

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

// The level scripts of the records just read; false with "file:line: script: what" on the first bad one.
bool checkLevelScripts(const SectionSchema& schema, const uint8_t* records, const std::vector<size_t>& lines,
                       const std::string& fileName, std::string& error) {
    for (const ColumnSpec& column : schema.columns) {
        if (std::string_view(column.name) != "script") {
            continue;
        }
        for (size_t r = 0; r < schema.section.count && r < lines.size(); ++r) {
            const auto* text =
                reinterpret_cast<const char*>(records + r * schema.section.recordSize + column.offset);
            std::vector<LevelScriptSegment> segments;
            std::string why;
            if (!LevelScript::parse(std::string_view(text, strnlen(text, column.width)), segments, why)) {
                error = fileName + ":" + std::to_string(lines[r]) + ": script: " + why;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path design;
    fs::path output;
    CLI::App app("Builds the game database file from the design tables of a folder.", "dbbuild");
    toolcli::addVersion(app);
    app.add_option("--design", design, "Folder of the eight design tables (player.txt ... weapon.txt)")
        ->required()
        ->check(toolcli::existingFolder())
        ->type_name("DIR");
    app.add_option("--out", output, "Database file to write (replaced only when every table is valid)")
        ->required()
        ->type_name("FILE");
    if (const auto status = toolcli::parse(app, argc, argv)) {
        return *status;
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
        std::vector<size_t> recordLines;
        uint8_t* records = database.data() + schema.section.offset;
        if (!DesignTable::read(schema, text, table.string(), records, error, &recordLines) ||
            (schema.section.name == std::string_view(kLevelSection.name) &&
             !checkLevelScripts(schema, records, recordLines, table.string(), error))) {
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
