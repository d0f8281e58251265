// The design tables the database builder reads. The first byte picks the section; the rest is its table
// text. A table that reads must write back to a text that reads to the same bytes.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "tools/dbcommon/DbSchema.h"
#include "tools/dbcommon/DesignTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    fuzz::Bytes input(data, size);
    const auto& sections = DbSchema::sections();
    const SectionSchema& schema = sections[input.take(1) % sections.size()];
    const std::string_view text = input.rest();
    std::vector<std::uint8_t> records(schema.section.size());
    std::string error;
    if (::DesignTable::read(schema, text, "fuzz.txt", records.data(), error)) {
        std::vector<std::string> problems;
        const std::string written = ::DesignTable::write(schema, records.data(), problems);
        std::vector<std::uint8_t> again(schema.section.size());
        if (!::DesignTable::read(schema, written, "again.txt", again.data(), error))
            __builtin_trap();
        if (problems.empty() && again != records)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    std::string out;
    std::string why;
    if (::DesignTable::unescapeText(text, out, why)) {
        std::string back;
        if (!::DesignTable::unescapeText(::DesignTable::escapeText(out), back, why) || back != out)
            __builtin_trap();
    }
    (void)::DesignTable::displayWidth(text);
    return 0;
}
