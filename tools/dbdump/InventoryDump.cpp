/*
 * Turns a raw file of equipment records into tab-separated text, with a header line and one line
 * per whole record. Each record is copied into a struct and its fields are written in the header's
 * order. A cut tail or an unterminated text is noted in `problems` and does not stop the
 * rendering.
 */
#include "tools/dbdump/InventoryDump.h"

#include <charconv>
#include <cstring>

#include "Classes/GameBLL/EquipmentLocalModel.h"

namespace InventoryDump {

namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same float,
// whatever the locale. It writes no NUL, so the length comes from `result.ptr`.
std::string number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// N is deduced from the array itself, so the limit follows the field's declared width.
template <std::size_t N>
std::string text(const char (&field)[N], int index, const char* name, std::vector<std::string>& problems) {
    // A length equal to N means no NUL was found; the full width is still shown.
    const std::size_t length = strnlen(field, N);
    if (length == N)
        problems.push_back("record " + std::to_string(index) + ": " + name + " has no NUL within " +
                           std::to_string(N) + " bytes");
    std::string out(field, length);
    // A tab or line break inside a text would shift the columns or split the row, so each becomes
    // a space.
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}

}  // namespace

std::string render(const std::string& bytes, std::vector<std::string>& problems) {
    constexpr std::size_t kSize = sizeof(EquipmentLocalModel);
    const std::size_t count = bytes.size() / kSize;
    if (bytes.size() % kSize != 0)
        problems.push_back("the file ends in " + std::to_string(bytes.size() % kSize) +
                           " bytes of a cut record; they are not shown");
    std::string out =
        "index\tserial\twearer\tname\tkind\tlevel\tmaxLevel\twornOrder\tsellPrice\tupgradePrice\t"
        "picture\tslot\tbasePrice\tpriceFactor\tgrowth\tattack\tdefence\thealth\tcritical\n";
    for (std::size_t i = 0; i < count; ++i) {
        EquipmentLocalModel r;
        std::memcpy(&r, bytes.data() + i * kSize, kSize);
        const int index = static_cast<int>(i);
        // The order must match the header string above. Braced initialisers run left to right, so
        // a record's problem with `name` is reported before one with `picture`.
        const std::string fields[] = {
            std::to_string(index),
            std::to_string(r.serial),
            std::to_string(r.wearer),
            text(r.name, index, "name", problems),
            std::to_string(r.kind),
            std::to_string(r.level),
            std::to_string(r.maxLevel),
            std::to_string(r.wornOrder),
            std::to_string(r.sellPrice),
            std::to_string(r.upgradePrice),
            text(r.picture, index, "picture", problems),
            std::to_string(r.slot),
            std::to_string(r.basePrice),
            number(r.priceFactor),
            number(r.growth),
            std::to_string(r.attackBonus),
            std::to_string(r.defenceBonus),
            std::to_string(r.healthBonus),
            number(r.criticalBonus),
        };
        bool first = true;
        for (const std::string& field : fields) {
            out += first ? "" : "\t";
            out += field;
            first = false;
        }
        out += "\n";
    }
    return out;
}

}  // namespace InventoryDump
