/*
 * Builds a folder path from the process id and creates the folder once, on first use, with
 * owner-only access.
 */
#include "render/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enginetest {

std::string tempDir() {
    static const std::string dir = [] {
        std::string path = testing::TempDir() + "quarrion-render-" + std::to_string(getpid()) + "/";
        mkdir(path.c_str(), 0700);
        return path;
    }();
    return dir;
}

}  // namespace enginetest
