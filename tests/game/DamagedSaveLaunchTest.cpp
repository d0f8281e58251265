// Launches the real program on damaged saves of the right length: it must show the first screen, write a
// dump whose values are in their safe form, and leave the save byte for byte as it was. In the sanitizer
// build this is also the check that no damaged value reaches undefined behaviour (any report fails the run).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/HeroModel.h"
#include "Classes/GameBLL/RecordCheck.h"
#include "engine/render/Image.h"
#include "support/TempFolder.h"
#include "tools/dbcommon/DbSchema.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so callers notice a missing file by its size
// or by a failed parse.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Calls `each(field bytes, column)` for every column of every record of every section.
void forEachField(std::string& bytes, const std::function<void(char*, const ColumnSpec&)>& each) {
    // A field lies at section offset + record * recordSize + column offset: with records of 100
    // bytes, column offset 8 of record 2 is 208 bytes into the section. The string must already
    // have the full database length, as nothing here checks bounds.
    for (const SectionSchema& schema : DbSchema::sections()) {
        for (std::size_t record = 0; record < schema.section.count; ++record) {
            char* base = bytes.data() + schema.section.offset + record * schema.section.recordSize;
            for (const ColumnSpec& column : schema.columns) {
                // Row columns are passed over, so damage done through this function leaves their
                // bytes as they were.
                if (column.type != ColumnType::Row)
                    each(base + column.offset, column);
            }
        }
    }
}

// Text columns keep their bytes. The values go in by memcpy because a field is only a position in
// a char buffer, with no promise of alignment.
void setNumbers(std::string& bytes, int32_t integer, float real) {
    forEachField(bytes, [&](char* field, const ColumnSpec& column) {
        if (column.type == ColumnType::Int32)
            std::memcpy(field, &integer, sizeof integer);
        else if (column.type == ColumnType::Float32)
            std::memcpy(field, &real, sizeof real);
    });
}

// Each case damages its own copy of the factory bytes, runs the program as a separate process in a
// fresh folder, then judges it by exit status, log, dump, screenshot and the save left behind.
TEST(DamagedSaveLaunch, FirstScreenAndDumpWorkAndTheSaveIsLeftAsItIs) {
    const std::string factory = readAll(std::string(QUARRION_RES_DIR) + "/data/data.db");
    // The damage functions write at offsets taken from the schema, so a file that is missing or
    // short has to stop the test here.
    ASSERT_EQ(factory.size(), kDatabaseSize);
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        // Compared in both directions below: a case marked false fails if the log does mention
        // damaged records.
        bool reported;  // the stores log damaged records
    };
    const Case cases[] = {
        {"random bytes",
         [](std::string& bytes) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 random(13);
             for (char& byte : bytes)
                 byte = static_cast<char>(random());
         },
         true},
        {"maximum in every number",
         [](std::string& bytes) {
             setNumbers(bytes, std::numeric_limits<int32_t>::max(), std::numeric_limits<float>::max());
         },
         true},
        {"minimum in every number",
         [](std::string& bytes) {
             // lowest() is the most negative float; min() would be the smallest positive normal
             // one.
             setNumbers(bytes, std::numeric_limits<int32_t>::min(), std::numeric_limits<float>::lowest());
         },
         true},
        {"NaN in every float",
         [](std::string& bytes) { setNumbers(bytes, 1, std::numeric_limits<float>::quiet_NaN()); }, true},
        {"no text terminated",
         [](std::string& bytes) {
             // The fill covers the full column width and leaves no terminating zero, so an
             // unbounded string read would run on into the bytes that follow.
             forEachField(bytes, [](char* field, const ColumnSpec& column) {
                 if (column.type == ColumnType::Text)
                     std::memset(field, 'A', column.width);
             });
         },
         true},
        {"names that are not UTF-8",
         [](std::string& bytes) {
             // The 11 bytes are ten characters and the literal's own terminator, so the text still
             // ends properly and only its encoding is bad. That is why this case expects no
             // report.
             forEachField(bytes, [](char* field, const ColumnSpec& column) {
                 if (column.type == ColumnType::Text && std::strcmp(column.name, "name") == 0)
                     std::memcpy(field, "\xFF\xFE\xE6\x8B\xC0\xAF\xED\xA0\x80z", 11);
             });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempFolder folder("damaged");
        ASSERT_TRUE(folder.made());
        const fs::path dir = folder.path();
        fs::create_directories(dir / "0.2");
        std::string save = factory;
        c.damage(save);
        // The temporary stream closes at the end of the statement, so the save is fully on disk
        // before the program starts.
        std::ofstream(dir / "0.2/data.apm", std::ios::binary) << save;
        // The dump is taken after 2 frames, within the 5 the command line allows. Index 4 is the
        // last of the five heroes counted below.
        std::ofstream(dir / "look.script") << "frames 2\ndump " << (dir / "dump.json").string()
                                           << "\nexpect nodes.Text_jinbishuliang.visible == true\n"
                                              "expect state.heroes.4.level >= 1\n"
                                              "expect state.heroes.4.level <= 9999\n";
        // The paths are not quoted, so the temporary folder's path must hold no spaces or shell
        // characters. Both output streams go to the log, which the checks below search.
        const std::string command =
            std::string(QUARRION_BINARY_DIR) + "/quarrion --headless --frames 5 --data-dir " + dir.string() +
            " --script " + (dir / "look.script").string() + " --screenshot " + (dir / "first.png").string() +
            " >" + (dir / "log.txt").string() + " 2>&1 </dev/null";
        // system() runs a shell, which reports a program killed by a signal as 128 plus its
        // number, for example 139 for signal 11. Such a crash therefore passes WIFEXITED and is
        // caught by the check for status 0.
        const int status = std::system(command.c_str());
        const std::string log = readAll(dir / "log.txt");
        ASSERT_TRUE(WIFEXITED(status)) << log;
        EXPECT_EQ(WEXITSTATUS(status), 0) << log;
        // The undefined-behaviour sanitizer can print a report and let the program carry on to
        // exit status 0, so the log is searched too.
        EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
        EXPECT_EQ(log.find("damaged records") != std::string::npos, c.reported) << log;

        // With exceptions off, a missing or broken dump comes back as discarded and fails the
        // assertion instead of throwing.
        const nlohmann::json dump = nlohmann::json::parse(readAll(dir / "dump.json"), nullptr, false);
        ASSERT_FALSE(dump.is_discarded());
        EXPECT_EQ(dump["state"]["heroes"].size(), 5u);
        const std::optional<engine::Image> shot = engine::Image::decodeFile((dir / "first.png").string());
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, 1280);
        // The program has exited by now, so this also covers anything it wrote while shutting
        // down.
        EXPECT_EQ(readAll(dir / "0.2/data.apm"), save);
    }
}

TEST(DamagedSaveLaunch, AFactoryCopyWithDamagedRecordsStopsTheLaunchWithOneError) {
    const testsupport::TempFolder folder("factory");
    ASSERT_TRUE(folder.made());
    const fs::path dir = folder.path();
    // A copy of the program finds the resources beside it: links to the built ones, but for a broken
    // factory copy.
    fs::create_directories(dir / "install/res");
    // The iterator gives a folder before its contents, so the parent of each link already exists
    // when the link is made.
    for (const auto& entry : fs::recursive_directory_iterator(QUARRION_RES_DIR)) {
        const fs::path to = dir / "install/res" / fs::relative(entry.path(), QUARRION_RES_DIR);
        if (entry.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(entry.path(), to);
    }
    // The link has to go before the broken copy is written: opening it for writing would follow it
    // and overwrite the built factory file that other tests read.
    fs::remove(dir / "install/res/data/data.db");
    fs::copy_file(fs::path(QUARRION_BINARY_DIR) / "quarrion", dir / "install/quarrion");
    std::string factory = readAll(std::string(QUARRION_RES_DIR) + "/data/data.db");
    ASSERT_EQ(factory.size(), kDatabaseSize);
    const int32_t level = -7;
    // Only the first hero's level changes, which is why the message expected below names record 0
    // and -7.
    std::memcpy(factory.data() + kHeroSection.offset + offsetof(HeroModel, level), &level, sizeof level);
    std::ofstream(dir / "install/res/data/data.db", std::ios::binary) << factory;

    // The cd makes both install/quarrion and log.txt relative to the temporary folder.
    const std::string command = "cd " + dir.string() +
                                " && install/quarrion --headless --no-render --frames 2 " + "--data-dir " +
                                (dir / "data").string() + " >log.txt 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    const std::string log = readAll(dir / "log.txt");
    ASSERT_TRUE(WIFEXITED(status)) << log;
    // Exactly 1 is wanted: a crash would give a different status, and 0 would mean the launch went
    // ahead.
    EXPECT_EQ(WEXITSTATUS(status), 1) << log;
    EXPECT_NE(log.find("holds damaged records (hero record 0: level -7 not in 1..9999)"), std::string::npos)
        << log;
    // A refused factory copy must not have been turned into a save.
    EXPECT_FALSE(fs::exists(dir / "data/0.2/data.apm"));
}

}  // namespace
