// The command line: the input is split at NUL bytes into arguments.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/platform/LaunchOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    std::vector<std::string> arguments;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty())
        arguments.push_back(current);
    std::string error;
    auto options = engine::LaunchOptions::parse(arguments, error);
    if (!options && error.empty())
        __builtin_trap();  // every refusal names its reason
    if (options && (options->windowWidth <= 0 || options->windowHeight <= 0))
        __builtin_trap();
    return 0;
}
