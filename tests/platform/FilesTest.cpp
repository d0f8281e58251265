/*
 * Exercises atomic writes, folder choice, dictionary files, saved values and geometry text, with
 * real files in temporary folders. The file system and the key-value store are process-wide
 * instances, so tests that set a fault hook, log sink, writable path or identity have to put it
 * back before the next test. Write failures come from the fault hook, which is called with the
 * name of each stage and makes that stage fail by returning false. What the engine reports is
 * checked through captured log messages.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/AppIdentity.h"
#include "support/LogCapture.h"

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

// A fresh folder of its own for one test, ending in "/" (removed with the process's test folder at exit).
std::string makeTempDir() {
    return testsupport::makeTempFolder("files", testsupport::tempDir()) + "/";
}

TEST(Files, AtomicWriteFailingAtAnyStageKeepsTheOldFile) {
    auto& fs = engine::FileSystem::instance();
    std::string path = makeTempDir() + "save.bin";
    ASSERT_TRUE(fs.writeFileAtomic(path, std::string_view("old contents")));
    // Each round lets the stages before the chosen one succeed: with "sync", open and write have
    // already passed. The old text must survive even a failure at the rename, the step that would
    // have replaced it.
    for (const char* stage : {"open", "write", "sync", "rename"}) {
        fs.setWriteFaultHook([stage](const std::string& s, const std::string&) { return s != stage; });
        EXPECT_FALSE(fs.writeFileAtomic(path, std::string_view("new contents that never land"))) << stage;
        EXPECT_EQ(fs.readText(path), "old contents") << stage;
    }
    // An empty hook lifts the fault; the write that follows shows that the failed attempts left
    // nothing that blocks a later one.
    fs.setWriteFaultHook({});
    EXPECT_TRUE(fs.writeFileAtomic(path, std::string_view("new")));
    EXPECT_EQ(fs.readText(path), "new");
    // A missing file reads as empty text, so readText alone cannot tell it from an empty file.
    EXPECT_TRUE(fs.readText(path + ".missing").empty());
}

TEST(Files, AtomicWriteSyncsTheFolderAfterTheRenameAndAFailedSyncKeepsTheNewFile) {
    auto& fs = engine::FileSystem::instance();
    const std::string path = makeTempDir() + "save.bin";
    std::vector<std::string> stages;
    // The hook captures this by reference, so changing it between the two writes changes the
    // hook's answer without installing it again.
    bool syncFails = false;
    fs.setWriteFaultHook([&](const std::string& stage, const std::string& file) {
        // The hook is told the final path, not the name of the temporary file.
        EXPECT_EQ(file, path);
        stages.push_back(stage);
        // The folder is synced only once the new name is in place.
        if (stage == "syncdir") {
            EXPECT_EQ(fs.readText(path), syncFails ? "second" : "first");
        }
        return !(syncFails && stage == "syncdir");
    });
    std::vector<std::string> warnings;
    // Messages of every level are collected, so the counts below also fail on an unexpected line
    // of another kind.
    engine::setLogSink([&](engine::LogLevel, const std::string&, const std::string& message) {
        warnings.push_back(message);
    });
    EXPECT_TRUE(fs.writeFileAtomic(path, std::string_view("first")));
    // The order matters: the contents reach the disk before the rename, so the name cannot end up
    // on unwritten data after a power loss, and the folder sync then makes the rename itself
    // durable.
    EXPECT_EQ(stages, (std::vector<std::string>{"open", "write", "sync", "rename", "syncdir"}));
    EXPECT_TRUE(warnings.empty());

    syncFails = true;
    // When the folder sync fails, the rename has already replaced the file, so the write counts as
    // done and the problem is just logged.
    EXPECT_TRUE(fs.writeFileAtomic(path, std::string_view("second")));
    EXPECT_EQ(fs.readText(path), "second");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("folder could not be synced"), std::string::npos) << warnings[0];
    // Hook and sink refer to locals of this test, so both must be gone before it returns.
    fs.setWriteFaultHook({});
    engine::setLogSink({});
}

TEST(Files, StaleTemporaryFilesOfDeadWritersAreRemoved) {
    auto& fs = engine::FileSystem::instance();
    const std::string dir = makeTempDir();
    // A process that has ended: its id is free (until reused, which the test cannot rule out but the
    // system does not do at once).
    const pid_t child = ::fork();
    // _exit skips the exit handlers and static destructors inherited from the parent, which could
    // otherwise remove the test folder still in use.
    if (child == 0)
        ::_exit(0);
    // The child must also be waited for: until it is reaped it stays a zombie, and its id still
    // counts as existing.
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // A name is stale when it has a non-empty base, then ".tmp", then the id of an ended process
    // right up to the end. With id 123, "data.apm.tmp123" goes, while "data.apm.tmpx123",
    // "notes.tmp123.txt" and ".tmp123" stay.
    const Case cases[] = {
        {"data.apm.tmp" + dead, true},
        {"settings.plist.tmp" + dead, true},
        {"data.apm.tmp" + own, false},    // this process may be writing it
        {"data.apm.tmp" + alive, false},  // so may another running one
        {"data.apm", false},
        {"data.apm.tmp", false},
        {"data.apm.tmpx" + dead, false},
        {"notes.tmp" + dead + ".txt", false},
        {".tmp" + dead, false},
    };
    for (const Case& c : cases)
        std::ofstream(dir + c.name) << "x";
    ::mkdir((dir + "folder.tmp" + dead).c_str(), 0755);
    // Two files match; the folder whose name also matches is neither counted nor removed.
    EXPECT_EQ(fs.removeStaleTemporaries(dir), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs.fileExists(dir + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs.directoryExists(dir + "folder.tmp" + dead));
    EXPECT_EQ(fs.removeStaleTemporaries(dir + "missing"), 0);
}

TEST(Files, WritablePathEndsWithSeparatorAndUnwritableFolderFailsSafely) {
    auto& fs = engine::FileSystem::instance();
    // Two levels that do not exist yet, and no separator at the end: both levels are created and
    // the separator is added.
    std::string dir = makeTempDir() + "nested/data";
    fs.setWritablePath(dir);
    EXPECT_EQ(fs.writablePath(), dir + "/");
    EXPECT_TRUE(fs.directoryExists(dir));
    // /proc accepts no new entries even from root, so this fails whichever user runs the tests.
    EXPECT_FALSE(fs.writeFileAtomic("/proc/quarrion-cannot-write/x", std::string_view("x")));
    fs.setWritablePath("");
}

// Sets an environment variable (or unsets it, with nullopt) for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that did not exist is unset again instead of being left empty, since code may
    // treat the two differently.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time and could overwrite a value set in between.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Kept as a pointer, so the name must outlive the object; string literals do.
    const char* name_;
    // nullopt means the variable was not set, as distinct from set to an empty value.
    std::optional<std::string> old_;
};

TEST(Files, DefaultFoldersFollowTheBaseDirectoryRules) {
    engine::setAppIdentity({"files-test-app", "", ""});
    const std::string dir = makeTempDir();
    // The expected fallback comes from the password database itself, so the test holds for
    // whichever user runs it.
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // A home of "/" already ends in the separator; "/home/x" becomes "/home/x/".
    const std::string passwdHome =
        std::string(entry->pw_dir) + (std::string(entry->pw_dir) == "/" ? "" : "/");
    struct Case {
        const char* what;
        std::optional<std::string> home, dataHome, configHome;
        std::string data, config;
        bool warns;
    };
    // An empty XDG variable counts as unset and falls back under HOME silently, while a relative
    // one falls back with a warning. A relative HOME is passed over without that warning.
    const Case cases[] = {
        {"XDG folders", dir + "h", dir + "d", dir + "c", dir + "d/files-test-app/", dir + "c/files-test-app/",
         false},
        {"under HOME", dir + "h", std::nullopt, "", dir + "h/.local/share/files-test-app/",
         dir + "h/.config/files-test-app/", false},
        {"relative XDG ignored", dir + "h", "rel/data", "rel", dir + "h/.local/share/files-test-app/",
         dir + "h/.config/files-test-app/", true},
        {"HOME unset: password database", std::nullopt, std::nullopt, std::nullopt,
         passwdHome + ".local/share/files-test-app/", passwdHome + ".config/files-test-app/", false},
        {"HOME relative: password database", "somewhere", std::nullopt, std::nullopt,
         passwdHome + ".local/share/files-test-app/", passwdHome + ".config/files-test-app/", false},
    };
    for (const Case& c : cases) {
        // The three guards live for one row, so the real environment is back before the next row
        // begins.
        ScopedEnv home("HOME", c.home);
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        testsupport::LogCapture logs;
        EXPECT_EQ(engine::FileSystem::defaultWritablePath(), c.data) << c.what;
        EXPECT_EQ(engine::FileSystem::defaultConfigPath(), c.config) << c.what;
        EXPECT_EQ(logs.contains("is not an absolute path; ignored"), c.warns) << c.what << logs.joined();
    }
    // The identity is shared by the whole process; later tests would otherwise use the folder name
    // set above.
    engine::setAppIdentity(engine::AppIdentity{"engine-app", "Engine", "ENGINE"});
}

// Every kind of unusable save folder gives one error line naming the folder, the reason and what to do,
// and is remembered: asking again logs nothing.
TEST(Files, UnusableWritableFolderIsReportedOnceWithTheReason) {
    auto& fs = engine::FileSystem::instance();
    const std::string dir = makeTempDir();
    std::ofstream(dir + "plain") << "x";
    ::mkdir((dir + "locked").c_str(), 0700);
    struct Case {
        std::string folder;
        std::string reason;
        std::string advice;
        bool refuseProbe;  // root writes into read-only folders: the fault hook stands in for that
    };
    // The second row fails because its parent is a regular file, in which no folder can be made.
    const Case cases[] = {
        {dir + "plain", "it is a file, not a folder", "Move the file away", false},
        {dir + "plain/sub", "cannot be created", "Create it yourself", false},
        {dir + "locked", "cannot be written (Permission denied)", "chmod u+w", true},
    };
    for (const Case& c : cases) {
        if (c.refuseProbe)
            fs.setWriteFaultHook(
                [](const std::string& stage, const std::string&) { return stage != "probe"; });
        testsupport::LogCapture logs;
        fs.setWritablePath(c.folder);
        EXPECT_FALSE(fs.isWritable()) << c.folder;
        // The path is still reported as asked for, even though the folder cannot be used.
        EXPECT_EQ(fs.writablePath(), c.folder + "/");
        EXPECT_FALSE(fs.isWritable());
        // Two isWritable calls were made above, yet one line may appear.
        ASSERT_EQ(logs.lines().size(), 1u) << logs.joined();
        const std::string& line = logs.lines()[0];
        EXPECT_NE(line.find(c.folder + "/"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find(c.advice), std::string::npos) << line;
        EXPECT_NE(line.find("--data-dir"), std::string::npos) << line;
        // The logged line is a prefix up to its first ": " and then the very text writableProblem
        // gives; the 2 skips that separator.
        EXPECT_EQ(fs.writableProblem(), line.substr(line.find(": ") + 2));
        fs.setWriteFaultHook({});
    }
    // A usable folder is created private and passes.
    fs.setWritablePath(dir + "new/data");
    EXPECT_TRUE(fs.isWritable());
    struct stat st {};
    ASSERT_EQ(::stat((dir + "new").c_str(), &st), 0);
    // The mask drops the file type bits. The folder checked is the intermediate "new", so parents
    // made on the way are private too.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    fs.setWritablePath("");
}

TEST(Files, DictionaryRoundTripAndMalformedInput) {
    engine::ValueMap map;
    // Covers multi-byte text and the characters & and <, which must be escaped in XML to come back
    // unchanged.
    map["name"] = engine::Value("签到 & <reward>");
    map["count"] = engine::Value(7);
    map["ratio"] = engine::Value(0.25);
    map["on"] = engine::Value(true);
    map["items"] = engine::Value(engine::ValueList{engine::Value("a"), engine::Value(2)});
    std::string path = makeTempDir() + "round.plist";
    ASSERT_TRUE(engine::DictionaryFile::writeMap(map, path));
    engine::ValueMap back = engine::DictionaryFile::readMap(path);
    EXPECT_EQ(engine::Value(back), engine::Value(map));

    // Unclosed elements, a value without a key, trailing letters in a number, an unknown element,
    // no text and raw bytes: each refuses the whole document instead of giving a partial result.
    for (const char* bad : {"<plist><dict><key>a</key>", "<plist><dict><string>x</string></dict></plist>",
                            "<plist><integer>12x</integer></plist>",
                            "<plist><dict><key>a</key><foo/></dict></plist>", "", "\x01\x02garbage"}) {
        EXPECT_TRUE(engine::DictionaryFile::parse(bad, "fixture").isNull()) << bad;
    }
    // 500 arrays are opened and none is closed; parse has to come back with null however deep the
    // nesting goes.
    std::string deep;
    for (int i = 0; i < 500; ++i)
        deep += "<array>";
    EXPECT_TRUE(engine::DictionaryFile::parse("<plist>" + deep, "deep").isNull());
}

TEST(Files, KeyValueStorePersistsAcrossReload) {
    auto& fs = engine::FileSystem::instance();
    // The store reads from the writable folder, so it is pointed at an empty one before the
    // reload; values from earlier tests would otherwise show.
    fs.setWritablePath(makeTempDir());
    auto& kv = engine::KeyValueStore::instance();
    kv.reload();
    kv.setInt("music", 3);
    kv.setFloat("volume", 0.5f);
    kv.setBool("muted", true);
    kv.setString("who", "hero");
    // Drops the values held in memory, so the reads below prove what reached the disk.
    kv.reload();
    EXPECT_EQ(kv.getInt("music"), 3);
    EXPECT_FLOAT_EQ(kv.getFloat("volume"), 0.5f);
    EXPECT_TRUE(kv.getBool("muted"));
    EXPECT_EQ(kv.getString("who"), "hero");
    EXPECT_EQ(kv.getInt("absent", 9), 9);
    // Leaves the store empty without reading (and creating) the player's real folder.
    fs.setWritablePath(makeTempDir());
    kv.reload();
    fs.setWritablePath("");
}

TEST(Geometry, PointAndRectTextParse) {
    EXPECT_EQ(engine::parsePoint("{12, -3.5}"), (engine::Point{12, -3.5f}));
    EXPECT_EQ(engine::parseRect("{{1,2},{30,40}}"), (engine::Rect{1, 2, 30, 40}));
    // Each text is malformed for both parsers, so one list serves both. A partly valid
    // "{{1,2},{3}}" gives nothing of its first half, and 1e39 is refused because a float ends near
    // 3.4e38. The result equals that of "{0,0}", so callers cannot tell a refusal from zeros.
    for (const char* bad : {"", "{1}", "{1,2", "1,2", "{a,b}", "{1,2}x", "{{1,2},{3}}", "{nan,1}", "{1,inf}",
                            "{{1,2},{-inf,4}}", "{1e39,0}"}) {
        EXPECT_EQ(engine::parsePoint(bad), engine::Point{}) << bad;
        EXPECT_EQ(engine::parseRect(bad), engine::Rect{}) << bad;
    }
}

}  // namespace
