#pragma once

#include <string>

// Where the game database lives in the player's writable folder.
class YvPath {
  public:
    YvPath() = delete;

    // The writable path + folder + "/data.apm". The folder (writable path + folder) is created first when
    // it does not exist. Every caller passes "0.2".
    [[nodiscard]] static std::string getPath(const std::string& folder);
};
