#pragma once

#include <string>
#include <vector>

// Text helpers.
class YvStringHelper {
  public:
    YvStringHelper() = delete;

    // Appends to `out` every field of `text` between occurrences of `separator`, empty fields included:
    // "a&&b" gives "a", "", "b" and "a&" gives "a", "". The field after the last separator is always
    // appended, even when empty. An empty separator appends the whole text as one field.
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out);
};
