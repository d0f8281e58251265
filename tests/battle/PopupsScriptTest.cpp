// The pause pop-up end to end: the real `quarrion --arena 1` plays tests/battle/popups.script headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/render/Image.h"
#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

// Runs the program as a separate process, so the script's own checks count through the exit status
// and the text on standard error, while this test inspects the files left behind.
TEST(PopupsScript, PausesResumesByButtonAndKeysAndQuitsToTheFirstScreen) {
    testsupport::TempFolder folder{"popups"};  // removed with everything the run wrote
    ASSERT_TRUE(folder.made());
    const std::string prefix = folder.path() + "/";
    // The script's dumps and screenshots go into this run's folder.
    std::string text =
        testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/../battle/popups.script");
    ASSERT_FALSE(text.empty());
    const std::string from = "/tmp/quarrion-popups-";
    // The search resumes behind the inserted prefix, so a folder whose own path contains the
    // searched text is not replaced again without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + prefix.size()))
        text.replace(at, from.size(), prefix);
    const std::string script = prefix + "popups.script";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program reads it.
    std::ofstream(script) << text;

    const std::string err = prefix + "stderr.txt";
    const std::string command = std::string(QUARRION_BINARY_DIR) +
                                "/quarrion --headless --seed 1 --arena 1 --script " + script + " 2>" + err +
                                " >/dev/null";
    const int status = std::system(command.c_str());
    const std::string errors = testsupport::readTextFile(err);
    // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only after a
    // normal exit, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    EXPECT_NE(errors.find("passed:"), std::string::npos) << errors;
    for (const char* shot : {"paused.png", "quit.png"}) {
        const std::optional<engine::Image> image = engine::Image::decodeFile(prefix + shot);
        ASSERT_TRUE(image) << shot;
        EXPECT_EQ(image->width, 1280) << shot;
    }
}

}  // namespace
