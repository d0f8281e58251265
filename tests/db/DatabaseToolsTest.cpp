// dbbuild and dbdump run as the build runs them: same sources give the same bytes, a dump rebuilds into the
// file it came from, and bad input gives "file:line: what" and a non-zero exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/db/FactoryDatabase.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;     // exit status, -1 when the process did not exit normally
    std::string output;  // standard output and standard error together
};

// Runs the command through the shell and waits for it to end. popen captures standard output only,
// so the added redirection is what brings error messages into `output`. The shell splits the
// string at spaces, so the paths passed in must not contain any. If no pipe can be opened, the
// status stays -1 and matches no expected exit status.
RunResult run(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    size_t n = 0;
    // Reads to the end before pclose, since a tool that fills the pipe would otherwise block or be
    // cut off. Appending by length keeps NUL bytes in the output.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        result.output.append(buffer, n);
    }
    const int raw = pclose(pipe);
    // pclose returns a wait status, not an exit status. An end by signal becomes -1, so it cannot
    // be mistaken for the exit status 1 that the error tests expect.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::string dbbuild() {
    return std::string(QUARRION_BINARY_DIR) + "/tools/dbbuild/dbbuild";
}
std::string dbdump() {
    return std::string(QUARRION_BINARY_DIR) + "/tools/dbdump/dbdump";
}
std::string designDir() {
    return std::string(QUARRION_TEST_DATA_DIR) + "/../../res/design";
}

// Binary mode keeps line endings as they are, so comparisons are exact. A file that cannot be
// opened gives an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces a file that already exists, which the size test relies on when it writes one name
// several times. An empty vector leaves an empty file.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Table names without their extension; the tools' text files are these names with ".txt" added.
const char* kTables[] = {"player", "hero", "enemy", "level", "dayreward", "skill", "actionfile", "weapon"};

// Gives each test an empty folder of its own and helpers that run the two tools inside it.
class DatabaseToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time apart. The removal
        // after it clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("quarrion-dbtools-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Dumps `db` into dir/<name>/ and returns that folder.
    fs::path dumpTo(const fs::path& db, const std::string& name) {
        const fs::path out = dir_ / name;
        const RunResult r = run(dbdump() + " --out-dir " + out.string() + " " + db.string());
        // A non-fatal check, because ASSERT macros return without a value and cannot be used in a
        // function that returns a path. After a failure the caller still gets the path and goes
        // on.
        EXPECT_EQ(r.status, 0) << r.output;
        return out;
    }
    // The reverse of dumpTo: `design` is a folder of tables and the result is a single database
    // file.
    fs::path build(const fs::path& design, const std::string& name) {
        const fs::path out = dir_ / name;
        const RunResult r = run(dbbuild() + " --design " + design.string() + " --out " + out.string());
        EXPECT_EQ(r.status, 0) << r.output;
        return out;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(DatabaseToolsTest, SameTablesGiveTheSameBytes) {
    const auto first = FactoryDatabase::readFile(build(designDir(), "a.db").string());
    const auto second = FactoryDatabase::readFile(build(designDir(), "b.db").string());
    // readFile gives an empty vector for a file it cannot open, so without the size check two
    // missing files would compare as equal.
    ASSERT_EQ(first.size(), kDatabaseSize);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, FactoryDatabase::readFile(FactoryDatabase::factoryPath()))
        << "the build's copy is stale";
}

// Checks both directions: the rebuilt file must match the factory file byte for byte, and its dump
// must match the first dump table by table.
TEST_F(DatabaseToolsTest, DumpBuildDumpIsTheIdentity) {
    const fs::path factory = FactoryDatabase::factoryPath();
    const fs::path firstDump = dumpTo(factory, "dump1");
    const fs::path rebuilt = build(firstDump, "rebuilt.db");
    EXPECT_EQ(FactoryDatabase::readFile(rebuilt.string()), FactoryDatabase::readFile(factory.string()));
    const fs::path secondDump = dumpTo(rebuilt, "dump2");
    for (const char* table : kTables) {
        EXPECT_EQ(readText(firstDump / (std::string(table) + ".txt")),
                  readText(secondDump / (std::string(table) + ".txt")))
            << table;
    }
}

// Texts with every byte the table syntax treats specially, and numbers at their limits, survive a dump and a
// rebuild unchanged.
TEST_F(DatabaseToolsTest, AwkwardValuesSurviveARoundTrip) {
    std::vector<uint8_t> bytes = FactoryDatabase::readFile(FactoryDatabase::factoryPath());
    ASSERT_EQ(bytes.size(), kDatabaseSize);
    // Clears the whole width first so that no tail of the old text stays behind the new NUL;
    // dbdump reports such bytes as non-zero padding. The text must be shorter than the width to
    // leave room for the NUL.
    const auto putText = [&](size_t at, size_t width, const std::string& s) {
        ASSERT_LT(s.size(), width);
        std::memset(bytes.data() + at, 0, width);
        std::memcpy(bytes.data() + at, s.data(), s.size());
    };
    const auto putInt = [&](size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); };
    const auto putFloat = [&](size_t at, float v) { std::memcpy(bytes.data() + at, &v, 4); };
    const size_t hero = kHeroSection.offset;
    // Holds the cell separator, the escape character, a line break and a tab, with spaces at both
    // ends that trimming a cell would lose.
    putText(hero + offsetof(HeroModel, name), 32, " a|b\\c\n\td ");
    putText(hero + offsetof(HeroModel, portrait), 128, "\x01\x7f\xff\xc3(#");  // control and broken UTF-8
    putText(hero + offsetof(HeroModel, battlePortrait), 128, std::string(127, 'x'));  // the longest that fits
    putText(hero + offsetof(HeroModel, attackButtonPicture), 128, "");
    // The two ends of the 32-bit range. The bad table cases use 2147483648, one above the upper
    // end, which must be refused.
    putInt(hero + offsetof(HeroModel, price), INT32_MIN);
    putInt(hero + offsetof(HeroModel, level), INT32_MAX);
    // 0.1 has no exact binary form, so the dump must print enough digits to give back the same
    // bits. The next two cover a negative value with a small exponent and the largest finite
    // float.
    putFloat(hero + offsetof(HeroModel, moveSpeed), 0.1f);
    putFloat(hero + offsetof(HeroModel, baseCritical), -1.0e-30f);
    putFloat(hero + offsetof(HeroModel, critical), 3.4028235e38f);
    // The text contains a backslash followed by x41 as four plain characters. They must come back
    // as such and not as the letter A.
    putText(kSkillSection.offset + offsetof(SkillModel, name), 36, "技能\\x41");

    const fs::path original = dir_ / "awkward.db";
    writeBytes(original, bytes);
    const fs::path rebuilt = build(dumpTo(original, "dump"), "rebuilt.db");
    EXPECT_EQ(FactoryDatabase::readFile(rebuilt.string()), bytes);
}

TEST_F(DatabaseToolsTest, BadTablesAreReportedWithFileAndLine) {
    struct Case {
        const char* what;
        const char* table;
        int line;                 // 1-based line of the dumped table to replace (its header is line 2)
        std::string replacement;  // the new line; "" removes the line
        const char* message;      // part of the expected message
    };
    const std::vector<Case> cases = {
        {"a cell missing", "player", 3, "2000 | 20 | 1 | 1 | 0", "5 cells, expected 6"},
        {"a cell too many", "dayreward", 3, "1 | AddGoldCount=5 | 7", "3 cells, expected 2"},
        {"a wrong column name", "player", 2,
         "gold | diamond | pickedHeroes | boughtHeroes | openLevel | "
         "openBossLevel",
         "expected \"diamonds\""},
        {"not an integer", "player", 3, "2000x | 20 | 1 | 1 | 0 | 0", "is not an integer"},
        {"an integer too large", "player", 3, "2147483648 | 20 | 1 | 1 | 0 | 0", "does not fit in 32 bits"},
        {"not a number", "level", 3, "1 | high | 2600 | imgs/a.png | {{0,1},{1,0}}", "is not a number"},
        {"a text too long", "dayreward", 3, "1 | " + std::string(128, 'g'), "text of 128 bytes, at most 127"},
        {"a bad escape", "dayreward", 3, "1 | AddGoldCount=5\\q", "unknown escape"},
        {"a row key out of place", "dayreward", 4, "5 | AddGoldCount=5", "is 5 on record 2"},
        {"a record missing", "dayreward", 9, "", "6 records, expected 7"},
        {"a level script that does not parse", "level", 3,
         "1 | 128 | 2600 | imgs/a.png | {{0,1},{3,3}}#{{0,1}{3,0}}",
         "script: entry \"{{0,1}{3,0}}\" is not {{enemy,level},{count,mode}}"},
        {"a level script naming enemy 16", "level", 3,
         "1 | 128 | 2600 | imgs/a.png | {{0,1},{3,3}}@{{16,1},{3,0}}",
         "script: entry \"{{16,1},{3,0}}\" names enemy 16, not one of 0..15"},
        {"an empty level script", "level", 4, "2 | 128 | 2800 | imgs/a.png |", "script: entry \"\""},
    };
    const fs::path design = dumpTo(FactoryDatabase::factoryPath(), "design");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path broken = dir_ / "broken";
        // Starts each case from an unbroken copy so that damage does not add up. The folder must
        // be gone first because fs::copy refuses to overwrite existing files.
        fs::remove_all(broken);
        fs::copy(design, broken);
        const fs::path table = broken / (std::string(c.table) + ".txt");
        std::istringstream lines(readText(table));
        std::string text;
        std::string line;
        // Counts lines from 1, as the tools do in their messages. getline strips the line break,
        // so it is put back on each line kept.
        for (int n = 1; std::getline(lines, line); ++n) {
            if (n != c.line) {
                text += line + "\n";
            } else if (!c.replacement.empty()) {
                text += c.replacement + "\n";
            }
        }
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // dbbuild reads it.
        std::ofstream(table, std::ios::binary | std::ios::trunc) << text;

        const fs::path out = dir_ / "out.db";
        const RunResult r = run(dbbuild() + " --design " + broken.string() + " --out " + out.string());
        EXPECT_EQ(r.status, 1) << r.output;
        const int reportedLine = c.replacement.empty() ? c.line - 1 : c.line;
        EXPECT_NE(r.output.find(table.string() + ":" + std::to_string(reportedLine) + ": "),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // All cases share this output name, so a file written by one failing case would show up in
        // the following ones too.
        EXPECT_FALSE(fs::exists(out)) << "no output on error";
    }
}

TEST_F(DatabaseToolsTest, MissingTableAndBadDatabaseFilesAreRefused) {
    const fs::path design = dumpTo(FactoryDatabase::factoryPath(), "design");
    fs::remove(design / "weapon.txt");
    RunResult r = run(dbbuild() + " --design " + design.string() + " --out " + (dir_ / "x.db").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("weapon.txt: cannot read"), std::string::npos) << r.output;

    std::vector<uint8_t> bytes = FactoryDatabase::readFile(FactoryDatabase::factoryPath());
    // Nothing at all, one byte short and one byte too long. The first resize drops the contents,
    // so the later files hold only zeros and it is the size alone that gets them refused.
    for (size_t size : {size_t{0}, kDatabaseSize - 1, kDatabaseSize + 1}) {
        bytes.resize(size, 0);
        const fs::path file = dir_ / "data.apm";
        writeBytes(file, bytes);
        r = run(dbdump() + " " + file.string());
        EXPECT_EQ(r.status, 1) << size;
        // The expected size is spelled out as text, so it must be changed together with
        // kDatabaseSize.
        EXPECT_NE(r.output.find(file.string() + ": size " + std::to_string(size) + ", expected 216008"),
                  std::string::npos)
            << r.output;
    }
    r = run(dbdump() + " " + (dir_ / "absent.apm").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("cannot read"), std::string::npos) << r.output;

    // A text that fills its whole width without a NUL is shown cut and reported.
    bytes = FactoryDatabase::readFile(FactoryDatabase::factoryPath());
    // Fills all 64 bytes of the first weapon's name. The dump is then expected to show 63 of them
    // followed by the cell separator.
    std::memset(bytes.data() + kWeaponSection.offset + offsetof(Weapon, name), 'w', 64);
    writeBytes(dir_ / "unterminated.apm", bytes);
    r = run(dbdump() + " --section weapon " + (dir_ / "unterminated.apm").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("weapon record 1 name: no NUL within 64 bytes"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(std::string(63, 'w') + " |"), std::string::npos) << r.output;

    // Bytes no table shows (reserved fields, padding after a text's NUL) are reported when they are not zero.
    bytes = FactoryDatabase::readFile(FactoryDatabase::factoryPath());
    bytes[kPlayerSection.offset + offsetof(PlayerModel, reserved)] = 7;
    // Adding one record size reaches the second level, which the message calls record 2. Byte 130
    // of its background lies in the padding behind the text.
    bytes[kLevelSection.offset + kLevelSection.recordSize + offsetof(LevelModel, background) + 130] = 1;
    writeBytes(dir_ / "reserved.apm", bytes);
    r = run(dbdump() + " " + (dir_ / "reserved.apm").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("player record 1: 1 reserved or padding bytes are not zero"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("level record 2: 1 reserved or padding bytes are not zero"), std::string::npos)
        << r.output;
}

TEST_F(DatabaseToolsTest, BalanceSheetIsUpToDate) {
    const RunResult r = run(dbdump() + " --balance " + FactoryDatabase::factoryPath());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string page = readText(std::string(QUARRION_TEST_DATA_DIR) + "/../../docs/balance.md");
    const std::string begin = "<!-- balance:begin -->\n";
    // Both markers must be found before the subtraction below, since npos would turn the offsets
    // into nonsense.
    const size_t from = page.find(begin);
    const size_t to = page.find("<!-- balance:end -->");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // Takes what lies between the markers. The begin marker is 23 characters with its line break,
    // so if it starts at 10 and the end marker at 40, the 7 characters from 33 are compared. The
    // match is exact, including the final line break.
    EXPECT_EQ(page.substr(from + begin.size(), to - from - begin.size()), r.output)
        << "regenerate docs/balance.md with dbdump --balance";
}
