/*
 * Answers path questions through the engine's file system and strips the spaces around a string.
 */
#include "Classes/YvFile.h"

#include "engine/platform/FileSystem.h"

std::string YvFile::getLocalWritePath(const std::string& fileName) {
    return engine::FileSystem::instance().writablePath() + fileName;
}

bool YvFile::isFileExist(const std::string& path) {
    return engine::FileSystem::instance().fileExists(path);
}

std::string& YvFile::trim(std::string& text) {
    if (text.empty())
        return text;
    const std::string::size_type first = text.find_first_not_of(' ');
    // Handled apart because npos as a start would make substr throw.
    if (first == std::string::npos) {
        text.clear();
        return text;
    }
    const std::string::size_type last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    return text;
}
