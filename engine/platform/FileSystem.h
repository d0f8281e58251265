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
    // The application's resource folder (for example "res") where a program finds it: beside the
    // executable, as in a build folder, then where an installed program keeps it, in the data folder of the
    // install prefix (PREFIX/share/NAME/folder for PREFIX/bin/program, NAME from appIdentity()).
    void addResourceFolder(const std::string& folder);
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

    // The player's writable folder, ending in "/": the --data-dir folder when set, else
    // $XDG_DATA_HOME/<app name>/ (a relative XDG_DATA_HOME is ignored), else ~/.local/share/<app name>/,
    // with the home folder from $HOME or else the password database (never the current folder).
    //
    // The first call checks the folder: missing folders are created 0700 and a file is made and removed
    // in it. When that fails, one error line names the folder, why and what to do, and from then on
    // isWritable() is false and writableProblem() holds that line (nothing is logged again). The path is
    // still returned (empty when there is no home folder at all).
    [[nodiscard]] std::string writablePath() const;
    [[nodiscard]] bool isWritable() const;
    [[nodiscard]] const std::string& writableProblem() const { return writableProblem_; }
    // Chooses the folder (empty: back to the default) and forgets the result of the last check.
    void setWritablePath(const std::string& folder);

    // The player's settings folder, ending in "/" (not created here): the folder given to setConfigPath,
    // else the folder given to setWritablePath (--data-dir keeps everything of a run in one place), else
    // $XDG_CONFIG_HOME/<app name>/, else ~/.config/<app name>/; empty when there is no home folder.
    [[nodiscard]] std::string configPath() const;
    // The default folders as they would be chosen now from the environment (nothing is created).
    [[nodiscard]] static std::string defaultWritablePath();
    [[nodiscard]] static std::string defaultConfigPath();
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
    // "syncdir") and before the writable folder's check ("probe"); returning false makes that stage fail
    // as if the system call had (with EACCES for the probe).
    using WriteFaultHook = std::function<bool(const std::string& stage, const std::string& path)>;
    void setWriteFaultHook(WriteFaultHook hook) { faultHook_ = std::move(hook); }

  private:
    FileSystem();
    std::string resolveSearchPath(const std::string& path) const;
    [[nodiscard]] std::string checkWritable() const;

    std::vector<std::string> searchPaths_;
    std::string basePath_;
    mutable std::string writablePath_;
    bool writablePathChosen_ = false;
    mutable bool writableChecked_ = false;
    mutable std::string writableProblem_;
    std::string configPath_;
    WriteFaultHook faultHook_;
};

}  // namespace engine
