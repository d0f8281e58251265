#include "Classes/GameBLL/GameDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <set>

#include "Classes/GameBLL/RecordCheck.h"
#include "Classes/YvPath.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace {

// Failures already logged, keyed by store and path, so a screen that reads the purse every time it is
// built does not repeat the same line; a later success clears the key.
std::set<std::string>& reportedFailures() {
    static std::set<std::string> reported;
    return reported;
}

void reportOnce(const std::string& key, const char* store, const std::string& path, const char* what,
                std::size_t length, std::size_t needed) {
    if (!reportedFailures().insert(key).second)
        return;
    if (length == 0) {
        ENGINE_LOG_WARN("database", "%s: cannot %s %s (file missing or unreadable)", store, what,
                        path.c_str());
    } else {
        ENGINE_LOG_WARN("database", "%s: cannot %s %s: the file has %zu bytes, the section ends at %zu",
                        store, what, path.c_str(), length, needed);
    }
}

void clearReport(const std::string& key) {
    reportedFailures().erase(key);
}

// The database of a run whose save folder cannot be used: the factory copy, read and changed in memory.
struct MemoryCopy {
    bool active = false;
    std::string path;
    std::string bytes;
};
MemoryCopy& memoryCopy() {
    static MemoryCopy copy;
    return copy;
}
bool inMemory(const std::string& path) {
    return memoryCopy().active && path == memoryCopy().path;
}

// Whole-file read of the database into `out`: one open, the length from fstat, then read() straight into
// `out` (no stdio buffer, and with `out` reused no allocation at all). `out` is empty when the file
// cannot be read.
void readWholeFile(const std::string& path, std::string& out) {
    out.clear();
    if (inMemory(path)) {
        out = memoryCopy().bytes;
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    bool failed = false;
    for (;;) {
        if (filled == out.size())
            out.resize(out.size() + 4096);  // the file grew since fstat (or fstat gave no size)
        const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed) {
        ENGINE_LOG_WARN("database", "read error in %s: %s", path.c_str(), std::strerror(errno));
        out.clear();
        return;
    }
    out.resize(filled);
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The temporary copy of the file a load or a save works on; kept between calls (main thread only) so
// that reading the purse does not allocate and fault in a fresh 216008-byte block every time.
std::string& scratchBuffer() {
    static std::string buffer;
    return buffer;
}

}  // namespace

std::string GameDatabase::path() {
    return YvPath::getPath(kFolder);
}

bool GameDatabase::readSection(const std::string& path, const DatabaseSection& section, void* out,
                               const char* store) {
    std::string& file = scratchBuffer();
    readWholeFile(path, file);
    const std::string key = std::string("load ") + store + " " + path;
    if (file.size() < section.end()) {
        std::memset(out, 0, section.size());
        reportOnce(key, store, path, "load", file.size(), section.end());
        return false;
    }
    std::memcpy(out, file.data() + section.offset, section.size());
    clearReport(key);
    return true;
}

bool GameDatabase::writeSection(const std::string& path, const DatabaseSection& section, const void* data,
                                const char* store) {
    engine::FileSystem& files = engine::FileSystem::instance();
    std::string& file = scratchBuffer();
    readWholeFile(path, file);
    if (file.size() < section.end()) {
        // Writing now would leave a file holding little more than this one section.
        ENGINE_LOG_WARN("database", "%s: not saved: reading %s back gave %zu bytes, the section ends at %zu",
                        store, path.c_str(), file.size(), section.end());
        return false;
    }
    std::memcpy(file.data() + section.offset, data, section.size());
    if (inMemory(path)) {
        memoryCopy().bytes = file;
        return true;
    }
    if (!files.writeFileAtomic(path, file)) {
        ENGINE_LOG_WARN("database", "%s: not saved: writing %s failed", store, path.c_str());
        return false;
    }
    return true;
}

bool GameDatabase::useMemoryCopy() {
    MemoryCopy& copy = memoryCopy();
    copy = MemoryCopy{};
    const std::string factory = engine::FileSystem::instance().readText(kFactoryResource);
    if (factory.size() < kDatabaseSize) {
        ENGINE_LOG_ERROR("database", "the factory database %s is missing, unreadable or cut short",
                         kFactoryResource);
        return false;
    }
    copy.path = path();
    copy.bytes = factory;
    copy.active = true;
    return true;
}

void GameDatabase::dropMemoryCopy() {
    memoryCopy() = MemoryCopy{};
}

bool GameDatabase::isInMemory() {
    return memoryCopy().active;
}

bool GameDatabase::updateSection(const std::string& path, const DatabaseSection& section,
                                 const std::function<bool(void* sectionBytes)>& edit, const char* store) {
    std::string& file = scratchBuffer();
    readWholeFile(path, file);
    const std::string key = std::string("load ") + store + " " + path;
    if (file.size() < section.end()) {
        reportOnce(key, store, path, "load", file.size(), section.end());
        return false;
    }
    clearReport(key);
    if (!edit(file.data() + section.offset))
        return true;  // nothing to change
    if (inMemory(path)) {
        memoryCopy().bytes = file;
        return true;
    }
    if (!engine::FileSystem::instance().writeFileAtomic(path, file)) {
        ENGINE_LOG_WARN("database", "%s: not saved: writing %s failed", store, path.c_str());
        return false;
    }
    return true;
}

void GameDatabase::reportDamage(const char* store, const std::string& path, const std::string& damage) {
    const std::string prefix = std::string("damage ") + store + " " + path + "\n";
    std::set<std::string>& reported = reportedFailures();
    // One entry per store and file: a different damage replaces the old one and is logged again.
    for (auto it = reported.lower_bound(prefix); it != reported.end() && it->starts_with(prefix);)
        it = it->substr(prefix.size()) == damage ? std::next(it) : reported.erase(it);
    if (damage.empty() || !reported.insert(prefix + damage).second)
        return;
    ENGINE_LOG_WARN("database",
                    "%s: damaged records in %s, used in a safe form (the file is not changed): %s", store,
                    path.c_str(), damage.c_str());
}

void GameDatabase::removeStaleTemporaries() {
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string folder = files.writablePath();
    files.removeStaleTemporaries(folder);
    files.removeStaleTemporaries(folder + kFolder);
}

GameDatabase::Bootstrap GameDatabase::installFactoryCopy() {
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string target = path();
    // The player's files are read by their path as given (not through the resource search paths), the
    // same way they are written.
    std::string existing;
    readWholeFile(target, existing);
    if (!existing.empty()) {
        if (existing.size() != kDatabaseSize) {
            ENGINE_LOG_WARN(
                "database",
                "%s has %zu bytes instead of %zu: the saved progress is damaged. It is left as it is and "
                "only "
                "the sections it holds whole can be read. To start again from the factory copy, run "
                "'quarrion --reset-progress' (it keeps the damaged file beside it as a .bak backup), or copy "
                "the file somewhere safe first if you want to keep it yourself",
                target.c_str(), existing.size(), kDatabaseSize);
            return Bootstrap::WrongLength;
        }
        return Bootstrap::Existing;
    }
    const std::string factory = files.readText(kFactoryResource);
    if (factory.empty()) {
        // No empty file is created: the next launch tries the copy again.
        ENGINE_LOG_ERROR("database", "the factory database %s is missing or unreadable; %s was not created",
                         kFactoryResource, target.c_str());
        return Bootstrap::FactoryMissing;
    }
    if (factory.size() < kDatabaseSize) {
        // A cut factory copy would become a player's file that later launches keep as it is.
        ENGINE_LOG_ERROR("database",
                         "the factory database %s has %zu bytes, fewer than %zu; %s was not created",
                         kFactoryResource, factory.size(), kDatabaseSize, target.c_str());
        return Bootstrap::FactoryDamaged;
    }
    if (factory.size() > kDatabaseSize) {
        ENGINE_LOG_WARN("database", "the factory database %s has %zu bytes, more than %zu", kFactoryResource,
                        factory.size(), kDatabaseSize);
    }
    if (const std::string damage = RecordCheck::checkDatabase(factory); !damage.empty()) {
        // A broken build: installing it would hand the player a save the stores keep repairing.
        ENGINE_LOG_ERROR("database", "the factory database %s holds damaged records (%s); %s was not created",
                         kFactoryResource, damage.c_str(), target.c_str());
        return Bootstrap::FactoryDamaged;
    }
    if (!files.writeFileAtomic(target, factory)) {
        ENGINE_LOG_ERROR("database", "cannot write %s; the launch goes on without a database",
                         target.c_str());
        return Bootstrap::WriteFailed;
    }
    ENGINE_LOG_INFO("database", "created %s from the factory copy", target.c_str());
    return Bootstrap::Copied;
}

bool GameDatabase::resetToFactory(const std::string& stamp, std::string* backupPath) {
    engine::FileSystem& files = engine::FileSystem::instance();
    const std::string target = path();
    if (backupPath)
        backupPath->clear();
    const std::string factory = files.readText(kFactoryResource);
    if (factory.size() < kDatabaseSize) {
        ENGINE_LOG_ERROR("database",
                         "the factory database %s is missing, unreadable or cut short; nothing was reset",
                         kFactoryResource);
        return false;
    }
    if (const std::string damage = RecordCheck::checkDatabase(factory); !damage.empty()) {
        ENGINE_LOG_ERROR("database", "the factory database %s holds damaged records (%s); nothing was reset",
                         kFactoryResource, damage.c_str());
        return false;
    }
    if (fileExists(target)) {
        std::string current;
        readWholeFile(target, current);
        // Never overwrite an earlier backup, and never reuse the name of one removed since: a later backup
        // of the same second gets a higher number than any there.
        std::string backup = target + "." + stamp + ".bak";
        int highest = fileExists(backup) ? 1 : 0;
        for (int n = 2; n < highest + 64; ++n) {
            if (fileExists(target + "." + stamp + "-" + std::to_string(n) + ".bak"))
                highest = n;
        }
        if (highest > 0)
            backup = target + "." + stamp + "-" + std::to_string(highest + 1) + ".bak";
        if (!files.writeFileAtomic(backup, current)) {
            ENGINE_LOG_ERROR("database", "cannot write the backup %s; nothing was reset", backup.c_str());
            return false;
        }
        if (backupPath)
            *backupPath = backup;
    }
    if (!files.writeFileAtomic(target, factory)) {
        ENGINE_LOG_ERROR("database", "cannot write %s; the old database is kept", target.c_str());
        return false;
    }
    return true;
}
