#pragma once

#include <string>
#include <vector>

// The player's equipment inventory file (EquipmentLocal.apm, docs/formats/inventory.md) as a table: a
// header line, then one tab-separated line per 256-byte record.
namespace InventoryDump {

// Renders `bytes`. Bytes past the last whole record and texts that fill their width without a NUL are
// reported in `problems` (the table shows the whole records, texts cut at their width).
std::string render(const std::string& bytes, std::vector<std::string>& problems);

}  // namespace InventoryDump
