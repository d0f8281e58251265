/*
 * Joins the writable path, the folder and a fixed file name, creating the folder on the way if
 * storage is writable.
 */
#include "Classes/YvPath.h"

#include "engine/platform/FileSystem.h"

std::string YvPath::getPath(const std::string& folder) {
    const engine::FileSystem& files = engine::FileSystem::instance();
    const std::string directory = files.writablePath() + folder;
    if (files.isWritable() && !files.directoryExists(directory))
        files.createDirectory(directory, 0700);  // the player's own files: private
    return directory + "/data.apm";
}
