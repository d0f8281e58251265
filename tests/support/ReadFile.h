#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// Whole file as text, "" when unreadable.
inline std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace testsupport
