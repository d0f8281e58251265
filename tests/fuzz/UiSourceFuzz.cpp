// The interface sources the layout generator reads (res/ui/*.ui and the shared styles). The input is split
// at the first "\n--\n": the part before is a style book, the part after a layout source.
#include <string>

#include "FuzzSupport.h"
#include "tools/uigen/UiSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string styles;
    if (const auto cut = text.find("\n--\n"); cut != std::string::npos) {
        styles = text.substr(0, cut);
        text.erase(0, cut + 4);
    }
    std::string error;
    uigen::StyleBook book;
    if (!book.parse(styles, "styles.ui", error) && error.empty())
        __builtin_trap();
    error.clear();
    auto layout = uigen::parseLayoutSource(text, "fuzz.ui", book, error);
    if (!layout && error.empty())
        __builtin_trap();
    std::vector<std::string> words;
    (void)uigen::splitLine(text.substr(0, text.find('\n')), words, error);
    return 0;
}
