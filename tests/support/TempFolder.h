#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// Makes a new, empty folder "quarrion-<purpose>-XXXXXX" (the X's made unique, mode 0700) inside `parent`,
// or inside the system's temporary folder ($TMPDIR, else /tmp) when `parent` is empty. Returns its path
// without a trailing "/", or "" when it could not be made. The caller removes it.
inline std::string makeTempFolder(const std::string& purpose, const std::string& parent = {}) {
    std::filesystem::path base = parent;
    if (base.empty()) {
        std::error_code error;
        base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
    }
    std::string pattern = (base / ("quarrion-" + purpose + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// A temporary folder made on construction and removed, with everything in it, on destruction.
class TempFolder {
  public:
    explicit TempFolder(const std::string& purpose, const std::string& parent = {})
        : path_(makeTempFolder(purpose, parent)) {}
    ~TempFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // False when the folder could not be made (path() is then "").
    [[nodiscard]] bool made() const { return !path_.empty(); }
    // The folder, without a trailing "/".
    [[nodiscard]] const std::string& path() const { return path_; }
    // `name` inside the folder.
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// One folder for the whole test process, ending in "/", made on first use and removed at exit. Parallel
// test processes and other checkouts never share file names in it.
inline const std::string& tempDir() {
    static const TempFolder folder("tests");
    static const std::string withSlash = folder.path() + "/";
    return withSlash;
}

}  // namespace testsupport
