/*
 * Finds resources along an ordered list of folders, reads them whole, and settles where saves and
 * settings go. The folder strings it stores end in '/', so a name can be appended directly. The
 * save folder is worked out and tested when it is first asked for, and the outcome is remembered
 * until setWritablePath() clears it. Atomic writes go through a temporary file that carries the
 * process id, and removeStaleTemporaries() uses that id to tell leftovers from writes still in
 * progress.
 */
#include "engine/platform/FileSystem.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// An empty path stays empty: adding the slash would turn "no folder" into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool statIs(const std::string& path, mode_t type) {
    // stat follows symbolic links, so a link to a regular file counts as one. Any error, not just
    // a missing file, gives false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

std::string currentDirectory() {
    char buffer[4096];
    // getcwd also fails when the path does not fit the buffer; "./" then still leads to the
    // current folder.
    if (::getcwd(buffer, sizeof buffer))
        return withSlash(buffer);
    return "./";
}

// $HOME when it is an absolute path, else the home folder of the user in the password database; empty
// when neither is known (never the current folder: files would land wherever the program was started).
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return withSlash(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return withSlash(entry->pw_dir);
    return {};
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is ignored, as the
// base-directory rules say), else `underHome` in the home folder; empty without a home folder.
std::string xdgBase(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as unset and gives no warning.
    if (value && *value) {
        if (value[0] == '/')
            return withSlash(value);
        ENGINE_LOG_WARN("files", "%s=%s is not an absolute path; ignored", variable, value);
    }
    const std::string home = homeFolder();
    return home.empty() ? std::string{} : home + underHome;
}

}  // namespace

FileSystem& FileSystem::instance() {
    static FileSystem fs;
    return fs;
}

FileSystem::FileSystem() {
    // SDL allocates the string and leaves it to the caller to free; null means that it could not
    // tell the folder.
    if (char* base = SDL_GetBasePath()) {
        basePath_ = withSlash(base);
        SDL_free(base);
    } else {
        basePath_ = currentDirectory();
    }
    resetSearchPaths();
}

void FileSystem::resetSearchPaths() {
    searchPaths_.clear();
    // The base folder goes first, so its files win over files of the same name in the current
    // folder. When both are the same folder it is listed once.
    searchPaths_.push_back(basePath_);
    std::string cwd = currentDirectory();
    if (cwd != basePath_)
        searchPaths_.push_back(cwd);
}

std::string FileSystem::resolveSearchPath(const std::string& path) const {
    if (isAbsolute(path))
        return withSlash(path);
    return withSlash(basePath_ + path);
}

void FileSystem::addSearchPath(const std::string& path) {
    std::string resolved = resolveSearchPath(path);
    // A folder that is already listed keeps its earlier place, and with it its priority.
    for (const std::string& p : searchPaths_) {
        if (p == resolved)
            return;
    }
    searchPaths_.push_back(resolved);
}

void FileSystem::addResourceFolder(const std::string& folder) {
    addSearchPath(folder);
    const std::string installed = std::string(ENGINE_DATA_FROM_BIN) + "/" + appIdentity().name + "/" + folder;
    // Normalizing works on the text alone, so the folder need not exist. It turns a path such as
    // "/usr/bin/../share/" into "/usr/share/", which lets addSearchPath recognise a folder spelled
    // in two ways.
    addSearchPath(std::filesystem::path(resolveSearchPath(installed)).lexically_normal().string());
}

std::string FileSystem::fullPathFor(const std::string& name) const {
    if (name.empty())
        return {};
    // An absolute name may be a folder too. A relative one matches regular files alone, so a
    // folder of that name does not hide a file later in the list.
    if (isAbsolute(name))
        return statIs(name, S_IFREG) || statIs(name, S_IFDIR) ? name : std::string{};
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (statIs(candidate, S_IFREG))
            return candidate;
    }
    return {};
}

std::vector<unsigned char> FileSystem::readBytes(const std::string& nameOrPath) const {
    std::string text = readText(nameOrPath);
    return {text.begin(), text.end()};
}

std::string FileSystem::readText(const std::string& nameOrPath) const {
    std::string path = fullPathFor(nameOrPath);
    if (path.empty())
        return {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    std::string data;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, n);
    // fread returns 0 at the end and on an error alike, so this is what tells a whole read from
    // one cut short. It has to be asked before fclose ends the use of f.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        ENGINE_LOG_WARN("files", "read error in %s", path.c_str());
        return {};
    }
    return data;
}

bool FileSystem::fileExists(const std::string& nameOrPath) const {
    std::string path = fullPathFor(nameOrPath);
    // fullPathFor may have returned an absolute folder, so the type is tested again.
    return !path.empty() && statIs(path, S_IFREG);
}

bool FileSystem::directoryExists(const std::string& path) const {
    return statIs(path, S_IFDIR);
}

// Makes each prefix in turn: "/a/b/" gives an empty piece, which is skipped, then "/a", "/a/b" and
// the whole path. EEXIST is let through because another process may have made the folder in the
// meantime. It also comes up when a file is in the way, which the next mkdir or the final test
// catches.
bool FileSystem::createDirectory(const std::string& path, unsigned mode) const {
    if (path.empty())
        return false;
    std::string partial;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string piece = path.substr(0, slash == std::string::npos ? path.size() : slash);
        if (!piece.empty() && !statIs(piece, S_IFDIR)) {
            if (::mkdir(piece.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
                ENGINE_LOG_WARN("files", "cannot create folder %s: %s", piece.c_str(), std::strerror(errno));
                return false;
            }
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return statIs(path, S_IFDIR);
}

bool FileSystem::removeFile(const std::string& path) const {
    return ::unlink(path.c_str()) == 0;
}

void FileSystem::setWritablePath(const std::string& folder) {
    writablePath_ = folder.empty() ? std::string{} : withSlash(folder);
    // An empty folder returns to the default. Clearing the remembered outcome makes the next
    // writablePath() test the new folder.
    writablePathChosen_ = !writablePath_.empty();
    writableChecked_ = false;
    writableProblem_.clear();
}

void FileSystem::setConfigPath(const std::string& folder) {
    configPath_ = folder.empty() ? std::string{} : withSlash(folder);
}

std::string FileSystem::configPath() const {
    if (!configPath_.empty())
        return configPath_;
    // A chosen save folder holds the settings too. The flag is needed because writablePath() also
    // stores the default in writablePath_, and that must not draw the settings away from their own
    // default folder.
    if (!writablePath_.empty() && writablePathChosen_)
        return writablePath_;
    return defaultConfigPath();
}

std::string FileSystem::defaultWritablePath() {
    const std::string base = xdgBase("XDG_DATA_HOME", ".local/share/");
    return base.empty() ? std::string{} : base + appIdentity().name + "/";
}

std::string FileSystem::defaultConfigPath() {
    const std::string base = xdgBase("XDG_CONFIG_HOME", ".config/");
    return base.empty() ? std::string{} : base + appIdentity().name + "/";
}

std::string FileSystem::writablePath() const {
    if (writablePath_.empty())
        writablePath_ = defaultWritablePath();
    if (!writableChecked_) {
        // The outcome is remembered whether good or bad, so a bad folder is logged once and not
        // probed on every call. The path is returned even then; isWritable() tells the two cases
        // apart.
        writableChecked_ = true;
        writableProblem_ = checkWritable();
        if (!writableProblem_.empty())
            ENGINE_LOG_ERROR("files", "%s", writableProblem_.c_str());
    }
    return writablePath_;
}

bool FileSystem::isWritable() const {
    (void)writablePath();
    // The call above is made for its effect: before the first test writableProblem_ is empty,
    // which would read as writable.
    return writableProblem_.empty();
}

std::string FileSystem::checkWritable() const {
    const std::string advice = "; progress is kept in memory only and lost at exit. ";
    const std::string other = "choose another folder with --data-dir DIR";
    if (writablePath_.empty()) {
        return "there is no folder to save progress in: HOME is not set and the password database has no "
               "home "
               "folder for this user" +
               advice + "Set HOME or XDG_DATA_HOME, or " + other + ".";
    }
    const std::string& folder = writablePath_;
    // stat on "name/" fails when name is a file, and the case would go unnoticed, so the slash is
    // dropped. The root folder "/" keeps its one character.
    const std::string bare = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
    struct stat st {};
    if (::stat(bare.c_str(), &st) == 0 && (st.st_mode & S_IFMT) != S_IFDIR) {
        return "the save folder " + folder + " cannot be used: it is a file, not a folder" + advice +
               "Move the file away, or " + other + ".";
    }
    if (!statIs(folder, S_IFDIR)) {
        // Each missing folder of the chain is created private, as the base-directory rules ask.
        std::string piece;
        std::size_t start = 0;
        while (true) {
            const std::size_t slash = folder.find('/', start);
            piece = folder.substr(0, slash == std::string::npos ? folder.size() : slash);
            if (!piece.empty() && !statIs(piece, S_IFDIR) && ::mkdir(piece.c_str(), 0700) != 0 &&
                errno != EEXIST) {
                return "the save folder " + folder + " cannot be created (" + piece + ": " +
                       std::strerror(errno) + ")" + advice + "Create it yourself, or " + other + ".";
            }
            // The folder ends in '/', so the walk stops at the last slash: "/a/b/" tries "/a" and
            // "/a/b" and no empty piece after them.
            if (slash == std::string::npos || slash + 1 >= folder.size())
                break;
            start = slash + 1;
        }
    }
    // Permission bits do not tell for root, nor on a read-only mount: try a file.
    const std::string probe = folder + ".write-test-" + std::to_string(::getpid());
    const bool refused = faultHook_ && !faultHook_("probe", probe);
    // O_EXCL refuses a name that already exists, so the unlink below removes nothing but the file
    // made here.
    const int fd = refused ? -1 : ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        // A refusal by the hook makes no system call, so errno says nothing about it and the
        // reason is given as text.
        const std::string why = refused ? std::string("Permission denied") : std::strerror(errno);
        return "the save folder " + folder + " cannot be written (" + why + ")" + advice +
               "Make it writable (chmod u+w " + folder + "), or " + other + ".";
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

bool FileSystem::writeFileAtomic(const std::string& path, const void* data, std::size_t size) const {
    // A stage fails when a hook is set and returns false for it; without a hook the real calls
    // decide.
    auto fault = [&](const char* stage) { return faultHook_ && !faultHook_(stage, path); };
    // The temporary lies beside the target because rename cannot cross file systems. The rename
    // replaces the target in one step, so a reader finds either the old content or the new.
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = fault("open") ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        ENGINE_LOG_WARN("files", "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    bool ok = true;
    // write may take fewer bytes than asked, so the loop goes on from the count so far. EINTR
    // means that a signal came before anything was written, and the call is repeated.
    while (written < size) {
        if (fault("write")) {
            ok = false;
            break;
        }
        ssize_t n = ::write(fd, bytes + written, size - written);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The bytes must be on disk before the rename; otherwise a power loss could leave the final
    // name on incomplete content.
    if (ok && (fault("sync") || ::fsync(fd) != 0))
        ok = false;
    // Closes in every case to release the descriptor, and counts a failure, as a write error may
    // surface only here.
    if (::close(fd) != 0)
        ok = false;
    if (ok && (fault("rename") || ::rename(temp.c_str(), path.c_str()) != 0))
        ok = false;
    if (!ok) {
        ENGINE_LOG_WARN("files", "writing %s failed; the old file is kept", path.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    // The result is not used: the new file is already in place, so a failed sync of the folder
    // costs a warning and not the write.
    syncFolderOf(path);
    return true;
}

bool FileSystem::syncFolderOf(const std::string& path) const {
    const std::size_t slash = path.rfind('/');
    // The rename is recorded in the folder, which fsync on the file does not cover. "saves/a"
    // gives "saves/", "/a" gives "/", and a bare name gives the current folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    bool ok = !(faultHook_ && !faultHook_("syncdir", path));
    if (ok) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (!ok) {
        ENGINE_LOG_WARN("files",
                        "%s is written but its folder could not be synced; a power loss now may bring back "
                        "the old file",
                        path.c_str());
    }
    return ok;
}

int FileSystem::removeStaleTemporaries(const std::string& folder) const {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const std::string prefix = withSlash(folder);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The last mark counts, so "a.tmp.tmp12" leaves "12". A mark at position 0 has no target
        // name before it and is passed over.
        const std::size_t mark = name.rfind(".tmp");
        if (mark == std::string::npos || mark == 0)
            continue;
        const std::string digits = name.substr(mark + 4);
        // Nine digits keep the number below 1000000000, which fits a 32-bit pid_t.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Signal 0 sends nothing and just asks whether the process exists; EPERM means that it
        // does, under another user. Zero and negative ids are turned away before kill, which would
        // take them for process groups.
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        // A write of this process or of another running one may be in progress.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
            continue;
        const std::string path = prefix + name;
        // A folder or link target of another type that happens to fit the name pattern is left
        // alone.
        if (!statIs(path, S_IFREG))
            continue;
        if (::unlink(path.c_str()) == 0) {
            ++removed;
        } else {
            ENGINE_LOG_WARN("files", "cannot remove the stale temporary file %s: %s", path.c_str(),
                            std::strerror(errno));
        }
    }
    ::closedir(dir);
    if (removed > 0)
        ENGINE_LOG_INFO("files", "removed %d stale temporary file(s) from %s", removed, prefix.c_str());
    return removed;
}

}  // namespace engine
