// dbdump: prints a game database file as the design tables dbbuild reads.
//   dbdump [--section NAME] [--out-dir DIR] [--balance] FILE
//   dbdump --inventory FILE
// Without --out-dir the tables go to standard output; with it, each table is written to DIR/<section>.txt.
// --balance prints the balance sheet (docs/balance.md) instead of the tables. --inventory reads FILE as the
// player's equipment inventory (EquipmentLocal.apm, docs/formats/inventory.md) and prints its records;
// exit status 1 when it cannot be read, ends in a cut record or holds a text without its NUL.
// Exit status 1 when FILE cannot be read, is not 216008 bytes long, or holds a text without its NUL.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/dbcommon/DbSchema.h"
#include "tools/dbcommon/DesignTable.h"
#include "tools/dbdump/BalanceSheet.h"
#include "tools/dbdump/InventoryDump.h"
#include "tools/toolcli/ToolCommandLine.h"

namespace fs = std::filesystem;

namespace {}  // namespace

int main(int argc, char** argv) {
    std::string sectionName;
    fs::path outDir;
    fs::path input;
    bool balance = false;
    bool inventory = false;
    std::vector<std::string> sectionNames;
    for (const SectionSchema& schema : DbSchema::sections()) {
        sectionNames.emplace_back(schema.section.name);
    }
    CLI::App app("Prints a game database file (data.db or a player's data.apm) as design tables.", "dbdump");
    toolcli::addVersion(app);
    app.add_option("--section", sectionName, "Print only this table")
        ->check(CLI::IsMember(sectionNames))
        ->type_name("NAME");
    app.add_option("--out-dir", outDir, "Write each table to DIR/<section>.txt instead of standard output")
        ->type_name("DIR");
    app.add_flag("--balance", balance, "Print the balance sheet instead of the tables");
    app.add_flag("--inventory", inventory, "Read FILE as the equipment inventory (EquipmentLocal.apm)")
        ->excludes("--balance")
        ->excludes("--section")
        ->excludes("--out-dir");
    app.add_option("FILE", input, "Database file to read")->required()->type_name("FILE");
    if (const auto status = toolcli::parse(app, argc, argv)) {
        return *status;
    }
    const SectionSchema* only = sectionName.empty() ? nullptr : DbSchema::find(sectionName);

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input.string() << ": cannot read\n";
        return 1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    if (inventory) {
        std::vector<std::string> problems;
        std::cout << InventoryDump::render(bytes, problems);
        for (const std::string& problem : problems)
            std::cerr << input.string() << ": " << problem << "\n";
        return problems.empty() ? 0 : 1;
    }
    if (bytes.size() != kDatabaseSize) {
        std::cerr << input.string() << ": size " << bytes.size() << ", expected " << kDatabaseSize << "\n";
        return 1;
    }
    const auto* database = reinterpret_cast<const uint8_t*>(bytes.data());

    if (balance) {
        std::cout << BalanceSheet::render(database);
        return 0;
    }

    std::vector<std::string> problems;
    bool first = true;
    if (!outDir.empty()) {
        std::error_code ec;
        fs::create_directories(outDir, ec);
    }
    for (const SectionSchema& schema : DbSchema::sections()) {
        if (only != nullptr && only != &schema) {
            continue;
        }
        const std::string table = DesignTable::write(schema, database + schema.section.offset, problems);
        if (outDir.empty()) {
            std::cout << (first ? "" : "\n") << table;
            first = false;
            continue;
        }
        const fs::path path = outDir / (std::string(schema.section.name) + ".txt");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << table;
        if (!out) {
            std::cerr << path.string() << ": cannot write\n";
            return 1;
        }
    }
    for (const std::string& problem : problems) {
        std::cerr << input.string() << ": " << problem << "\n";
    }
    return problems.empty() ? 0 : 1;
}
