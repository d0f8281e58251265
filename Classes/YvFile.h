#pragma once

#include <string>

// Small file and text helpers of the persistent stores.
class YvFile {
  public:
    YvFile() = delete;

    // The writable path (which ends in "/") immediately followed by `fileName`.
    [[nodiscard]] static std::string getLocalWritePath(const std::string& fileName);
    [[nodiscard]] static bool isFileExist(const std::string& path);
    // Removes leading and trailing ' ' characters in place (tabs and line breaks stay) and returns `text`.
    static std::string& trim(std::string& text);
};
