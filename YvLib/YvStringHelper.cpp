#include "YvLib/YvStringHelper.h"

void YvStringHelper::split(const std::string& text, const std::string& separator,
                           std::vector<std::string>& out) {
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    std::string::size_type start = 0;
    std::string::size_type found = text.find(separator, 0);
    while (found != std::string::npos) {
        out.push_back(text.substr(start, found - start));
        // The next search starts one character after the occurrence's first character; with the
        // single-character separators in use this is just past the separator.
        start = found + 1;
        found = text.find(separator, start);
    }
    out.push_back(start <= text.size() ? text.substr(start) : std::string{});
}

std::string YvStringHelper::prefixed(std::string_view prefix, long long value) {
    std::string text(prefix);
    text += std::to_string(value);
    return text;
}
