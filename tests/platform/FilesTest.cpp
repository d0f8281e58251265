#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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
    for (const char* stage : {"open", "write", "sync", "rename"}) {
        fs.setWriteFaultHook([stage](const std::string& s, const std::string&) { return s != stage; });
        EXPECT_FALSE(fs.writeFileAtomic(path, std::string_view("new contents that never land"))) << stage;
        EXPECT_EQ(fs.readText(path), "old contents") << stage;
    }
    fs.setWriteFaultHook({});
    EXPECT_TRUE(fs.writeFileAtomic(path, std::string_view("new")));
    EXPECT_EQ(fs.readText(path), "new");
    EXPECT_TRUE(fs.readText(path + ".missing").empty());
}

TEST(Files, AtomicWriteSyncsTheFolderAfterTheRenameAndAFailedSyncKeepsTheNewFile) {
    auto& fs = engine::FileSystem::instance();
    const std::string path = makeTempDir() + "save.bin";
    std::vector<std::string> stages;
    bool syncFails = false;
    fs.setWriteFaultHook([&](const std::string& stage, const std::string& file) {
        EXPECT_EQ(file, path);
        stages.push_back(stage);
        // The folder is synced only once the new name is in place.
        if (stage == "syncdir") {
            EXPECT_EQ(fs.readText(path), syncFails ? "second" : "first");
        }
        return !(syncFails && stage == "syncdir");
    });
    std::vector<std::string> warnings;
    engine::setLogSink([&](engine::LogLevel, const std::string&, const std::string& message) {
        warnings.push_back(message);
    });
    EXPECT_TRUE(fs.writeFileAtomic(path, std::string_view("first")));
    EXPECT_EQ(stages, (std::vector<std::string>{"open", "write", "sync", "rename", "syncdir"}));
    EXPECT_TRUE(warnings.empty());

    syncFails = true;
    EXPECT_TRUE(fs.writeFileAtomic(path, std::string_view("second")));
    EXPECT_EQ(fs.readText(path), "second");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("folder could not be synced"), std::string::npos) << warnings[0];
    fs.setWriteFaultHook({});
    engine::setLogSink({});
}

TEST(Files, StaleTemporaryFilesOfDeadWritersAreRemoved) {
    auto& fs = engine::FileSystem::instance();
    const std::string dir = makeTempDir();
    // A process that has ended: its id is free (until reused, which the test cannot rule out but the
    // system does not do at once).
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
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
    EXPECT_EQ(fs.removeStaleTemporaries(dir), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs.fileExists(dir + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs.directoryExists(dir + "folder.tmp" + dead));
    EXPECT_EQ(fs.removeStaleTemporaries(dir + "missing"), 0);
}

TEST(Files, WritablePathEndsWithSeparatorAndUnwritableFolderFailsSafely) {
    auto& fs = engine::FileSystem::instance();
    std::string dir = makeTempDir() + "nested/data";
    fs.setWritablePath(dir);
    EXPECT_EQ(fs.writablePath(), dir + "/");
    EXPECT_TRUE(fs.directoryExists(dir));
    EXPECT_FALSE(fs.writeFileAtomic("/proc/quarrion-cannot-write/x", std::string_view("x")));
    fs.setWritablePath("");
}

TEST(Files, DictionaryRoundTripAndMalformedInput) {
    engine::ValueMap map;
    map["name"] = engine::Value("签到 & <reward>");
    map["count"] = engine::Value(7);
    map["ratio"] = engine::Value(0.25);
    map["on"] = engine::Value(true);
    map["items"] = engine::Value(engine::ValueList{engine::Value("a"), engine::Value(2)});
    std::string path = makeTempDir() + "round.plist";
    ASSERT_TRUE(engine::DictionaryFile::writeMap(map, path));
    engine::ValueMap back = engine::DictionaryFile::readMap(path);
    EXPECT_EQ(engine::Value(back), engine::Value(map));

    for (const char* bad : {"<plist><dict><key>a</key>", "<plist><dict><string>x</string></dict></plist>",
                            "<plist><integer>12x</integer></plist>",
                            "<plist><dict><key>a</key><foo/></dict></plist>", "", "\x01\x02garbage"}) {
        EXPECT_TRUE(engine::DictionaryFile::parse(bad, "fixture").isNull()) << bad;
    }
    std::string deep;
    for (int i = 0; i < 500; ++i)
        deep += "<array>";
    EXPECT_TRUE(engine::DictionaryFile::parse("<plist>" + deep, "deep").isNull());
}

TEST(Files, KeyValueStorePersistsAcrossReload) {
    auto& fs = engine::FileSystem::instance();
    fs.setWritablePath(makeTempDir());
    auto& kv = engine::KeyValueStore::instance();
    kv.reload();
    kv.setInt("music", 3);
    kv.setFloat("volume", 0.5f);
    kv.setBool("muted", true);
    kv.setString("who", "hero");
    kv.reload();
    EXPECT_EQ(kv.getInt("music"), 3);
    EXPECT_FLOAT_EQ(kv.getFloat("volume"), 0.5f);
    EXPECT_TRUE(kv.getBool("muted"));
    EXPECT_EQ(kv.getString("who"), "hero");
    EXPECT_EQ(kv.getInt("absent", 9), 9);
    fs.setWritablePath("");
    kv.reload();
}

TEST(Geometry, PointAndRectTextParse) {
    EXPECT_EQ(engine::parsePoint("{12, -3.5}"), (engine::Point{12, -3.5f}));
    EXPECT_EQ(engine::parseRect("{{1,2},{30,40}}"), (engine::Rect{1, 2, 30, 40}));
    for (const char* bad : {"", "{1}", "{1,2", "1,2", "{a,b}", "{1,2}x", "{{1,2},{3}}", "{nan,1}", "{1,inf}",
                            "{{1,2},{-inf,4}}", "{1e39,0}"}) {
        EXPECT_EQ(engine::parsePoint(bad), engine::Point{}) << bad;
        EXPECT_EQ(engine::parseRect(bad), engine::Rect{}) << bad;
    }
}

}  // namespace
