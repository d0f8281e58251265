#pragma once

#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

// Reader and writer of dictionary (property-list) files: the XML subset in docs/formats/plist.md.
class DictionaryFile {
  public:
    // Reads a resource name or path. A missing or malformed file gives an empty map and a log line.
    [[nodiscard]] static ValueMap readMap(const std::string& nameOrPath);
    // Parses text; `origin` names the text in log lines. Malformed text gives a null value.
    [[nodiscard]] static Value parse(std::string_view text, const std::string& origin);
    [[nodiscard]] static std::string serialize(const Value& root);
    // Atomic write of a map to a path; false (old file kept) on failure.
    static bool writeMap(const ValueMap& map, const std::string& path);
};

}  // namespace engine
