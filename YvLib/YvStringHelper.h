#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers.
class YvStringHelper {
  public:
    YvStringHelper() = delete;

    // Appends to `out` every field of `text` between occurrences of `separator`, empty fields included:
    // "a&&b" gives "a", "", "b" and "a&" gives "a", "". The field after the last separator is always
    // appended, even when empty. An empty separator appends the whole text as one field.
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out);

    // `prefix` followed by the decimal `value`: prefixed("-", 25) is "-25", prefixed("*", 3) is "*3". Built
    // by appending (GCC 12 at -O3 misreads `"-" + std::to_string(n)` as an overlapping copy).
    [[nodiscard]] static std::string prefixed(std::string_view prefix, long long value);
};
