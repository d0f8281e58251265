#include "engine/platform/FileSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool statIs(const std::string& path, mode_t type) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

std::string currentDirectory() {
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer))
        return withSlash(buffer);
    return "./";
}

}  // namespace

FileSystem& FileSystem::instance() {
    static FileSystem fs;
    return fs;
}

FileSystem::FileSystem() {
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
    for (const std::string& p : searchPaths_) {
        if (p == resolved)
            return;
    }
    searchPaths_.push_back(resolved);
}

void FileSystem::addResourceFolder(const std::string& folder, const std::string& app) {
    addSearchPath(folder);
    const std::string installed = std::string(ENGINE_DATA_FROM_BIN) + "/" + app + "/" + folder;
    addSearchPath(std::filesystem::path(resolveSearchPath(installed)).lexically_normal().string());
}

std::string FileSystem::fullPathFor(const std::string& name) const {
    if (name.empty())
        return {};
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
    return !path.empty() && statIs(path, S_IFREG);
}

bool FileSystem::directoryExists(const std::string& path) const {
    return statIs(path, S_IFDIR);
}

bool FileSystem::createDirectory(const std::string& path) const {
    if (path.empty())
        return false;
    std::string partial;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string piece = path.substr(0, slash == std::string::npos ? path.size() : slash);
        if (!piece.empty() && !statIs(piece, S_IFDIR)) {
            if (::mkdir(piece.c_str(), 0755) != 0 && errno != EEXIST) {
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
}

std::string FileSystem::writablePath() const {
    if (writablePath_.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) {
            writablePath_ = withSlash(xdg) + "quarrion/";
        } else if (home && *home) {
            writablePath_ = withSlash(home) + ".local/share/quarrion/";
        } else {
            writablePath_ = currentDirectory() + "quarrion-data/";
        }
    }
    if (!statIs(writablePath_, S_IFDIR)) {
        if (!createDirectory(writablePath_)) {
            ENGINE_LOG_WARN("files", "the writable folder %s cannot be created; nothing will be saved",
                            writablePath_.c_str());
        }
    }
    return writablePath_;
}

bool FileSystem::writeFileAtomic(const std::string& path, const void* data, std::size_t size) const {
    auto fault = [&](const char* stage) { return faultHook_ && !faultHook_(stage, path); };
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = fault("open") ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        ENGINE_LOG_WARN("files", "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    bool ok = true;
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
    if (ok && (fault("sync") || ::fsync(fd) != 0))
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (ok && (fault("rename") || ::rename(temp.c_str(), path.c_str()) != 0))
        ok = false;
    if (!ok) {
        ENGINE_LOG_WARN("files", "writing %s failed; the old file is kept", path.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
