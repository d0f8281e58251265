#pragma once

#include <string>
#include <string_view>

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

    // `text` with every byte that does not belong to a well-formed UTF-8 sequence (stray continuation
    // bytes, cut or overlong sequences, surrogates, code points past U+10FFFF) replaced by U+FFFD.
    [[nodiscard]] static std::string validUtf8(std::string_view text);

    // Makes every string and object key in `value` valid UTF-8 the same way, so that the value can be
    // written out and compared whatever bytes a save or a script put in it.
    static void makeValidUtf8(nlohmann::json& value);

    // `value` as JSON text; invalid UTF-8 left in a string is written as U+FFFD instead of throwing.
    [[nodiscard]] static std::string text(const nlohmann::json& value, int indent = -1);

    // `actual OP expected` with OP one of == != < <= > >=. Numbers compare as numbers (a string that reads as
    // a number counts as one when the other side is a number), everything else by equality only. False
    // with a reason ("gold is 40, expected >= 100") when the check does not hold.
    [[nodiscard]] static bool compare(const nlohmann::json& actual, const std::string& op,
                                      const nlohmann::json& expected, std::string& reason);
};

}  // namespace engine
