#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 helpers shared by the text labels.
class LabelUtf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;
    // Code points of `text`. Each byte of a malformed, overlong or surrogate sequence becomes U+FFFD, so
    // any input decodes without error.
    [[nodiscard]] static std::u32string decode(std::string_view text);
    [[nodiscard]] static std::string encode(char32_t codePoint);
};

}  // namespace engine
