#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Geometry.h"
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
    for (const char* bad : {"", "{1}", "{1,2", "1,2", "{a,b}", "{1,2}x", "{{1,2},{3}}"}) {
        EXPECT_EQ(engine::parsePoint(bad), engine::Point{}) << bad;
        EXPECT_EQ(engine::parseRect(bad), engine::Rect{}) << bad;
    }
}

}  // namespace
