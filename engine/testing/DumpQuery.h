#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The `expect` checks of automation scripts, on a dump.
class DumpQuery {
  public:
    // Follows a dotted path ("state.purse.gold", "scene.children.0.name"); a segment that is a number
    // indexes an array. Null when nothing is there.
    [[nodiscard]] static const nlohmann::json* find(const nlohmann::json& root, const std::string& path);

    // The right-hand side of a comparison as written in a script: true, false, null, a number, a quoted
    // string ("two words"), or else the bare word as a string.
    [[nodiscard]] static nlohmann::json parseValue(const std::string& text);

    // `actual OP expected` with OP one of == != < <= > >=. Numbers compare as numbers (a string that reads as
    // a number counts as one when the other side is a number), everything else by equality only. False with a reason ("gold is 40, expected >= 100") when the check does not hold.
    [[nodiscard]] static bool compare(const nlohmann::json& actual, const std::string& op,
                                      const nlohmann::json& expected, std::string& reason);
};

}  // namespace engine
