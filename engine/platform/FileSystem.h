#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File access for resources (looked up through search paths) and for the player's writable folder.
// Paths use "/" as the separator. Nothing here throws; failures return empty/false and log.
class FileSystem {
  public:
    static FileSystem& instance();

    // Default search paths: the executable's folder, then the working folder. A relative path added
    // here is taken relative to the executable's folder; it goes after the defaults.
    void addSearchPath(const std::string& path);
    // An application's resource folder (for example "res") where a program finds it: beside the executable,
    // as in a build folder, then where an installed program keeps it, in the data folder of the install
    // prefix (PREFIX/share/APP/folder for PREFIX/bin/program). `app` names the application's data folder.
    void addResourceFolder(const std::string& folder, const std::string& app);
    [[nodiscard]] const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void resetSearchPaths();

    // Absolute (or already valid) path of a resource: the name itself when it exists as given, else the
    // first search path holding it; empty when not found.
    [[nodiscard]] std::string fullPathFor(const std::string& name) const;

    // Whole-file read of a resource name or a path; empty on failure.
    [[nodiscard]] std::string readText(const std::string& nameOrPath) const;
    [[nodiscard]] std::vector<unsigned char> readBytes(const std::string& nameOrPath) const;

    [[nodiscard]] bool fileExists(const std::string& nameOrPath) const;
    [[nodiscard]] bool directoryExists(const std::string& path) const;
    // Creates the folder and its missing parents (new folders get `mode`); true when it exists afterwards.
    bool createDirectory(const std::string& path, unsigned mode = 0755) const;
    bool removeFile(const std::string& path) const;

    // The player's writable folder, always ending in "/": the --data-dir folder when set, else
    // $XDG_DATA_HOME/quarrion/, else ~/.local/share/quarrion/. Created on first use when missing; when it
    // cannot be created the path is still returned and writes fail with a log line.
    [[nodiscard]] std::string writablePath() const;
    void setWritablePath(const std::string& folder);

    // The player's settings folder, ending in "/" (not created here): the folder given to setConfigPath,
    // else the folder given to setWritablePath (--data-dir keeps everything of a run in one place), else
    // $XDG_CONFIG_HOME/<app name>/, else ~/.config/<app name>/; empty when there is no home folder.
    [[nodiscard]] std::string configPath() const;
    void setConfigPath(const std::string& folder);

    // Atomic whole-file write: a temporary file "<path>.tmp<pid>" in the same folder, write, fsync, rename
    // over the target, then fsync of the folder so that the new name survives a power loss. On any
    // failure up to the rename the old file is left byte for byte and false is returned. A failed folder
    // sync is logged and does not undo the write (the new file is in place and readable): true.
    bool writeFileAtomic(const std::string& path, const void* data, std::size_t size) const;
    bool writeFileAtomic(const std::string& path, std::string_view data) const {
        return writeFileAtomic(path, data.data(), data.size());
    }

    // Makes a rename or a new file in the folder holding `path` durable (fsync of the folder). False,
    // logged, when the folder cannot be opened or synced.
    bool syncFolderOf(const std::string& path) const;

    // Removes the temporary files an interrupted atomic write leaves in `folder` ("NAME.tmp<pid>", regular
    // files only), except those of this process and of any other process still running. Returns how many
    // were removed.
    int removeStaleTemporaries(const std::string& folder) const;

    // Test hook: called before each stage of an atomic write ("open", "write", "sync", "rename",
    // "syncdir"); returning false makes that stage fail as if the system call had.
    using WriteFaultHook = std::function<bool(const std::string& stage, const std::string& path)>;
    void setWriteFaultHook(WriteFaultHook hook) { faultHook_ = std::move(hook); }

  private:
    FileSystem();
    std::string resolveSearchPath(const std::string& path) const;

    std::vector<std::string> searchPaths_;
    std::string basePath_;
    mutable std::string writablePath_;
    bool writablePathChosen_ = false;
    std::string configPath_;
    WriteFaultHook faultHook_;
};

}  // namespace engine
