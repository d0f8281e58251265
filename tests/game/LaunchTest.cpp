// Runs the real `quarrion` program: first launch, second launch, the first screen and --reset-progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"
#include "engine/render/Image.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs `program` from the folder `cwd` with its output going to `log`.
int runProgram(const std::string& program, const std::string& cwd, const std::string& arguments,
               const std::string& log) {
    // The cd runs first, so relative paths in the program, its arguments or the log would be
    // resolved from cwd. Input comes from /dev/null, so a program that asks something gets end of
    // file and does not hang the test.
    const std::string command =
        "cd " + cwd + " && " + program + " " + arguments + " >" + log + " 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. A run ended by a signal gives -1,
    // which no real exit code from 0 to 255 can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runQuarrion(const std::string& arguments, const std::string& input = "") {
    std::string command = std::string(QUARRION_BINARY_DIR) + "/quarrion " + arguments + " >/dev/null 2>&1";
    if (!input.empty())
        command = "printf '" + input + "' | " + command;
    else
        command += " </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct RunResult {
    int status = -1;
    std::string out, err;
};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with `environment` ("NAME=value ..." or "-u NAME" for env) and keeps both streams.
RunResult runCaptured(const std::string& arguments, const std::string& folder,
                      const std::string& environment = "") {
    const std::string out = folder + "/stdout.txt";
    const std::string err = folder + "/stderr.txt";
    // Each call overwrites the two stream files, so a result holds the output of its own run only.
    // With an empty environment, env just starts the program with the inherited variables.
    const std::string command = "env " + environment + " " + std::string(QUARRION_BINARY_DIR) + "/quarrion " +
                                arguments + " >" + out + " 2>" + err + " </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(out), readText(err)};
}

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after each match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<char> readFile(const std::string& path) {
    // A file that cannot be opened gives an empty vector and no error, so comparing it with
    // non-empty expected bytes fails as it should.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<char>& bytes) {
    // The stream does not create folders, so the parent folder must exist already; a failed open
    // would go unreported here.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class LaunchTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running. The size check matters because tests
    // patch the factory bytes at fixed offsets and compare whole files with them.
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        dataDir_ = folder_.path();
        factory_ = readFile(std::string(QUARRION_RES_DIR) + "/data/data.db");
        ASSERT_EQ(factory_.size(), kDatabaseSize);
    }
    [[nodiscard]] std::string database() const { return dataDir_ + "/0.2/data.apm"; }
    [[nodiscard]] std::string launch(const std::string& extra = "") const {
        return "--headless --frames 5 --data-dir " + dataDir_ + " " + extra;
    }

    testsupport::TempFolder folder_{"launch"};
    std::string dataDir_;
    std::vector<char> factory_;
};

TEST_F(LaunchTest, FirstLaunchCopiesTheFactoryDatabaseAndTheSecondLeavesItUntouched) {
    ASSERT_EQ(runQuarrion(launch()), 0);
    EXPECT_EQ(readFile(database()), factory_);

    // The player's progress differs from the factory copy; a later launch keeps it byte for byte.
    std::vector<char> progress = factory_;
    // This changes only the low byte of the little-endian number: 2000 is 0x07D0, and 0x0701 is
    // 1793.
    progress[0] = 1;                          // gold 2000 -> a different purse
    // The level lies 424 bytes into the first hero record, so this is byte 28 + 424 = 452 of the
    // file. The factory level is 1, so writing the low byte makes it 9.
    progress[kHeroSection.offset + 424] = 9;  // hero 1's level
    writeFile(database(), progress);
    ASSERT_EQ(runQuarrion(launch()), 0);
    EXPECT_EQ(readFile(database()), progress);

    // No temporary files are left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dataDir_ + "/0.2"))
        ++entries;
    // The one entry is data.apm itself.
    EXPECT_EQ(entries, 1);
}

TEST_F(LaunchTest, MissingFactoryCopyCreatesNoDatabaseAndTheNextLaunchTriesAgain) {
    // A copy of the program in a folder of its own finds no "res" beside it, so no factory database.
    const std::string home = dataDir_ + "/install";
    fs::create_directories(home);
    const std::string program = home + "/quarrion";
    fs::copy_file(std::string(QUARRION_BINARY_DIR) + "/quarrion", program);
    const std::string data = dataDir_ + "/data";
    const std::string log = dataDir_ + "/log.txt";

    // One error naming what is missing and where it was looked for, and a failed exit.
    ASSERT_EQ(runProgram(program, dataDir_, "--headless --no-render --frames 2 --data-dir " + data, log), 1);
    EXPECT_FALSE(fs::exists(data + "/0.2/data.apm"));
    const std::string text = readText(log);
    EXPECT_EQ(countOf(text, "[error]"), 1) << text;
    EXPECT_NE(text.find("resources are missing or unreadable (data/data.db, font/hanzhen.TTF), looked in " +
                        home + "/"),
              std::string::npos)
        << text;
    fs::create_directories(home + "/res/font");
    // The error above names the font as well as the database, so both must be in place before the
    // next launch can succeed.
    fs::copy_file(std::string(QUARRION_RES_DIR) + "/font/hanzhen.TTF", home + "/res/font/hanzhen.TTF");

    // The factory copy appears (an update installs it); the next launch copies it.
    fs::create_directories(home + "/res/data");
    writeFile(home + "/res/data/data.db", factory_);
    // The working folder is still dataDir_, while res lies in the install folder, so the program
    // has to look beside its own file and not in the current folder.
    ASSERT_EQ(runProgram(program, dataDir_, "--headless --no-render --frames 2 --data-dir " + data, log), 0);
    EXPECT_EQ(readFile(data + "/0.2/data.apm"), factory_);
}

TEST_F(LaunchTest, FirstScreenIsTheMainMapShowingThePurseReadFromTheDatabase) {
    fs::create_directories(dataDir_ + "/0.2");
    std::vector<char> bytes = factory_;
    const int gold = 1357;
    // Gold is the first field of the player record, which opens the file, so it is written at
    // offset 0.
    std::memcpy(bytes.data(), &gold, sizeof gold);
    writeFile(database(), bytes);

    // The automation driver reads the screen and the registered state. A fresh layout shows 0, so the
    // figures are written at once, not counted.
    const std::string script = dataDir_ + "/look.script";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program reads it. The values that are not patched, such as 20 in
    // Text_zuanshishu, come from the factory file.
    std::ofstream(script) << "frames 2\n"
                             "dump "
                          << dataDir_ << "/dump.json\n"
                          << "expect state.screen.scene == MainMapScene\n"
                             "expect state.purse.gold == 1357\n"
                             "expect nodes.Text_jinbishuliang.text == 1357\n"
                             "expect nodes.Text_zuanshishu.text == 20\n"
                             "expect nodes.BitmapFontLabel_zhanli.text > 0\n";
    const std::string shot = dataDir_ + "/first.png";
    // The script's expect lines have no check of their own in this test, so it relies on the exit
    // code to show that they held.
    ASSERT_EQ(runQuarrion(launch("--script " + script + " --screenshot " + shot)), 0);

    const std::optional<engine::Image> image = engine::Image::decodeFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);
}

// A save folder that cannot be used: one error line, the factory progress in memory, the notice on
// screen, a normal exit, and nothing written.
TEST_F(LaunchTest, UnusableSaveFolderRunsOnTheFactoryProgressWithANotice) {
    std::ofstream(dataDir_ + "/plain") << "not a folder";
    const std::string script = dataDir_ + "/look.script";
    std::ofstream(script) << "frames 2\ndump " << dataDir_ << "/dump.json\n"
                          << "expect state.progress.saved == false\n"
                             "expect state.purse.gold == 2000\n"
                             "expect state.heroes.0.level == 1\n";
    // The first path is a plain file where a folder is needed; the second lies below that file, so
    // it cannot be created. Both must end in the same behaviour.
    for (const std::string& folder : {dataDir_ + "/plain", dataDir_ + "/plain/below"}) {
        const std::string shot = dataDir_ + "/notice.png";
        const RunResult run = runCaptured(
            "--headless --frames 5 --data-dir " + folder + " --script " + script + " --screenshot " + shot,
            dataDir_);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(countOf(run.err, "[error]"), 1) << run.err;
        EXPECT_EQ(countOf(run.err, "[warning]"), 0) << run.err;
        EXPECT_NE(run.err.find("the save folder " + folder + "/"), std::string::npos) << run.err;
        const std::optional<engine::Image> image = engine::Image::decodeFile(shot);
        ASSERT_TRUE(image);
        // The notice's pale gold text, top right below the map's top bar (y down on the picture).
        int noticePixels = 0;
        // The box is 175 by 38 pixels, 6650 in all, and only exact matches of the text colour
        // count. Blended edge pixels are left out, so the limit of 50 is far below the area.
        for (int y = 100; y < 138; ++y) {
            for (int x = 1100; x < 1275; ++x)
                noticePixels += image->pixel(x, y) == 0xFFDC78FFu ? 1 : 0;
        }
        EXPECT_GT(noticePixels, 50) << folder;
    }
    EXPECT_EQ(readText(dataDir_ + "/plain"), "not a folder");
}

TEST_F(LaunchTest, RelativeXdgDataHomeIsIgnored) {
    // There is no --data-dir here, so the folders come from the environment. HOME points into the
    // temporary folder, which keeps the run away from the real user's save and makes .local/share
    // below it the fallback.
    const RunResult run = runCaptured(
        "--headless --no-render --frames 2", dataDir_,
        "HOME=" + dataDir_ + " XDG_DATA_HOME=relative/data XDG_CONFIG_HOME=" + dataDir_ + "/config");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("XDG_DATA_HOME=relative/data is not an absolute path; ignored"), std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(dataDir_ + "/.local/share/quarrion/0.2/data.apm"), factory_);
    EXPECT_FALSE(fs::exists(dataDir_ + "/relative"));
    EXPECT_TRUE(fs::exists(dataDir_ + "/config/quarrion/controls.txt"));
    // The folders must be open to their owner alone, mode 0700. The mask drops special bits such
    // as set-group-ID, which a parent folder may pass on.
    for (const char* folder : {"/.local/share/quarrion", "/.local/share/quarrion/0.2", "/config/quarrion"})
        EXPECT_EQ(fs::status(dataDir_ + folder).permissions() & fs::perms::all, fs::perms::owner_all)
            << folder;
}

TEST_F(LaunchTest, ResetProgressAsksFirstAndKeepsABackup) {
    fs::create_directories(dataDir_ + "/0.2");
    std::vector<char> progress = factory_;
    progress[0] = 7;
    writeFile(database(), progress);

    // Refused (or no answer): nothing changes.
    EXPECT_EQ(runQuarrion("--reset-progress --data-dir " + dataDir_, "n\\n"), 0);
    // With no input the question meets end of file, which must count as a refusal. Refusing is a
    // normal outcome, so the exit code is 0 in both cases.
    EXPECT_EQ(runQuarrion("--reset-progress --data-dir " + dataDir_), 0);
    EXPECT_EQ(readFile(database()), progress);

    EXPECT_EQ(runQuarrion("--reset-progress --data-dir " + dataDir_, "yes\\n"), 0);
    EXPECT_EQ(readFile(database()), factory_);
    std::vector<std::string> backups;
    for (const auto& entry : fs::directory_iterator(dataDir_ + "/0.2")) {
        if (entry.path().extension() == ".bak")
            backups.push_back(entry.path().string());
    }
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(readFile(backups[0]), progress);

    // --yes does not ask.
    progress[0] = 8;
    writeFile(database(), progress);
    // Input is empty here just as in the refused run above, so --yes alone makes the difference.
    EXPECT_EQ(runQuarrion("--reset-progress --yes --data-dir " + dataDir_), 0);
    EXPECT_EQ(readFile(database()), factory_);
}

TEST_F(LaunchTest, ResetProgressKeepsTheFiveNewestBackupsAndReportsTruthfully) {
    const std::string logs = dataDir_ + "/logs";
    fs::create_directories(logs);
    const std::string data = dataDir_ + "/data";
    // No save yet: the factory copy is put there, without "back to".
    RunResult run = runCaptured("--reset-progress --yes --data-dir " + data, logs);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("There was no saved progress"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("back to the factory copy"), std::string::npos) << run.out;

    const std::string db = data + "/0.2/data.apm";
    std::vector<char> progress = factory_;
    // The round number in byte 0 marks each save, so a backup's content tells its age without
    // relying on its name. The reset before the loop had no save to back up, so seven backups are
    // made and rounds 1 and 2 must be the ones dropped.
    for (char round = 1; round <= 7; ++round) {
        progress[0] = round;
        writeFile(db, progress);
        run = runCaptured("--reset-progress --yes --data-dir " + data, logs);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("back to the factory copy"), std::string::npos) << run.out;
    }
    std::vector<char> kept;
    for (const auto& entry : fs::directory_iterator(data + "/0.2")) {
        if (entry.path().extension() == ".bak")
            kept.push_back(readFile(entry.path().string())[0]);
    }
    // directory_iterator returns entries in no fixed order, so the marks are sorted before the
    // comparison.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<char>{3, 4, 5, 6, 7}));

    // A failure goes to stderr with a failed exit.
    std::ofstream(dataDir_ + "/plain") << "x";
    // The data folder is now a plain file, so the reset cannot work. Standard output must stay
    // empty, so that no message of success appears beside the error.
    run = runCaptured("--reset-progress --yes --data-dir " + dataDir_ + "/plain", logs);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("it is a file, not a folder"), std::string::npos) << run.err;
}

}  // namespace
