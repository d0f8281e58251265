/*
 * Tests the command line at two levels: the option parser called directly, and the built program
 * run through the shell with its exit status and both output streams captured. Parser tests
 * compare fields of the result, while the program tests compare whole messages, so a change of
 * wording has to be made here too. The help text is also held against the options table in the
 * documentation, which ties those two together.
 */
#include "engine/platform/LaunchOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

using engine::LaunchOptions;

TEST(LaunchOptions, ParsesEveryOptionInBothSpellings) {
    std::string error;
    // A value may follow as its own argument, as in "--frames", "12", or be joined with an equals
    // sign, as in "--seed=42"; the list mixes both.
    auto options = LaunchOptions::parse(
        {"--headless", "--no-render", "--frames", "12", "--seed=42", "--data-dir", "/tmp/q/",
         "--script=run.txt", "--audio", "--window", "800x600", "--fullscreen"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->noRender);
    EXPECT_EQ(options->frames, 12);
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->dataDir, "/tmp/q/");
    EXPECT_EQ(options->scriptFile, "run.txt");
    EXPECT_FALSE(options->mute);
    EXPECT_TRUE(options->audio);
    EXPECT_EQ(options->windowWidth, 800);
    EXPECT_EQ(options->windowHeight, 600);
    EXPECT_TRUE(options->fullscreen);

    // Needs a second parse, because --mute excludes --audio and --screenshot excludes --no-render.
    options = LaunchOptions::parse({"--screenshot", "shot.png", "--mute"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->screenshotFile, "shot.png");
    EXPECT_TRUE(options->mute);

    auto defaults = LaunchOptions::parse(std::vector<std::string>{}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    // -1 stands for no limit given and cannot clash with a real count, since negative numbers are
    // refused.
    EXPECT_EQ(defaults->frames, -1);
    // The seed is optional, so "not given" stays distinct from a seed of 0.
    EXPECT_FALSE(defaults->seed);
    EXPECT_EQ(defaults->windowWidth, 1280);
    EXPECT_EQ(defaults->windowHeight, 720);
    EXPECT_FALSE(defaults->fullscreen);
}

struct Outcome {
    // Stays -1 unless the command exited normally, so it matches none of the expected statuses.
    int status = -1;
    std::string out, err;
};

// The arguments go to the shell as they are: spaces separate them, and special characters would
// need quoting by the caller.
Outcome runQuarrion(const std::string& arguments) {
    // One folder serves all runs and each run overwrites the two files, so runs must follow one
    // another and the output is read before returning.
    static const testsupport::TempFolder folder("cli");
    const std::string out = folder.file("out.txt");
    const std::string err = folder.file("err.txt");
    // Input comes from /dev/null, so a question on the terminal would meet end of file instead of
    // hanging the test.
    const std::string command = std::string(QUARRION_BINARY_DIR) + "/quarrion " + arguments + " >" + out +
                                " 2>" + err + " </dev/null";
    const int status = std::system(command.c_str());
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

// Every bad command line ends at once with status 2 and one line naming what is wrong, before a window
// opens or a file is touched.
TEST(CommandLine, BadInvocationsGiveOneClearLineAndStatusTwo) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    // "0x600" does have the form WIDTHxHEIGHT, but its width is 0, so it is refused like a
    // malformed size. Values are checked as well as combinations: options that exclude each other,
    // and options that need another one.
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--headless stray", "unknown option 'stray'"},
        {"--frames", "--frames: 1 required N missing"},
        {"--frames ten", "--frames: wants a whole number >= 0, not 'ten'"},
        {"--frames=-3", "--frames: wants a whole number >= 0, not '-3'"},
        {"--seed 1.5", "--seed: wants a whole number >= 0, not '1.5'"},
        {"--window 800", "--window: wants WIDTHxHEIGHT in pixels, not '800'"},
        {"--window=0x600", "--window: wants WIDTHxHEIGHT in pixels, not '0x600'"},
        {"--showcase --viewer", "--showcase cannot be used with --viewer"},
        {"--reset-progress --arena 3", "--reset-progress cannot be used with --arena"},
        {"--mute --audio", "--mute cannot be used with --audio"},
        {"--yes", "--yes needs --reset-progress"},
        {"--no-render --screenshot=shot.png", "--no-render cannot be used with --screenshot"},
        {"--heroes 0,2", "--heroes needs --arena"},
        {"--arena 99", "--arena: LEVEL must be a level from 1 to 50, not '99'"},
    };
    for (const Case& c : cases) {
        const Outcome run = runQuarrion(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        // The whole error stream is compared, so an extra log line fails the row as well.
        EXPECT_EQ(run.err, "quarrion: " + c.message + " (see quarrion --help)\n") << c.arguments;
        EXPECT_TRUE(run.out.empty()) << c.arguments;
    }
}

TEST(CommandLine, HelpAndVersion) {
    const Outcome version = runQuarrion("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("quarrion ") + QUARRION_PROJECT_VERSION + "\n");

    const Outcome help = runQuarrion("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.empty()) << help.err;
    // Each option on one line with its description.
    for (const char* line : {"  --frames N ", "  --data-dir DIR ", "  --fullscreen ", "  --reset-progress ",
                             "  --arena LEVEL ", "  --version "}) {
        const auto at = help.out.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << help.out;
        const std::string rest = help.out.substr(at + std::string(line).size(), help.out.find('\n', at) - at);
        EXPECT_NE(rest.find_first_not_of(' '), std::string::npos) << line << " has no description";
    }
}

// docs/building.md's table of options is the --help list, row for row.
TEST(CommandLine, TheDocumentedOptionsAreTheHelpList) {
    const Outcome help = runQuarrion("--help");
    std::vector<std::string> fromHelp;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        // Option rows are indented by two spaces and begin with a dash; headings and other text
        // are passed over.
        if (line.rfind("  -", 0) != 0)
            continue;
        // The search starts after the indent, and the first double space ends the option column. "
        // --frames N   Stop after N" becomes "| `--frames N` | Stop after N |". A row without a
        // description has no text to find and fails the assertion.
        const auto gap = line.find("  ", 2);
        const auto text = line.find_first_not_of(' ', gap);
        ASSERT_NE(text, std::string::npos) << line;
        fromHelp.push_back("| `" + line.substr(2, gap - 2) + "` | " + line.substr(text) + " |");
    }
    std::ifstream in(std::string(QUARRION_TEST_DATA_DIR) + "/../../docs/building.md");
    std::vector<std::string> fromDocs;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| `-", 0) == 0)
            fromDocs.push_back(line);
    }
    // Guards against a help format this loop no longer recognises: two empty lists would compare
    // equal.
    EXPECT_GT(fromHelp.size(), 10u);
    // The order of the rows counts too, not just their contents.
    EXPECT_EQ(fromDocs, fromHelp);
}

TEST(CommandLine, MissingScreenshotFolderFailsBeforeTheFirstFrame) {
    // With a million frames requested, a check made at the end would come very late; the folder
    // has to be looked at first.
    const Outcome run = runQuarrion("--headless --frames 1000000 --screenshot /nonexistent-folder/shot.png");
    // Status 1, not 2: the command line is well formed and the failure lies in the surroundings.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.err.find(
            "--screenshot /nonexistent-folder/shot.png: the folder /nonexistent-folder/ does not exist"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("frames"), std::string::npos) << run.err;
}

}  // namespace
