// The sound switches across two real launches of the game on one save folder: the first run mutes both
// channels on the pause pop-up, the second finds them muted, shows them crossed, and silences the effects
// before its first sound plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "support/ReadFile.h"
#include "support/TempFolder.h"

namespace {

struct GameRun {
    int status;
    std::string errors;
};

GameRun runArena(const std::string& folder, const std::string& name, const std::string& script) {
    const std::string scriptPath = folder + "/" + name + ".script";
    std::ofstream(scriptPath) << script;
    const std::string errors = folder + "/" + name + ".errors.txt";
    const std::string command = "env SDL_AUDIODRIVER=dummy " + std::string(QUARRION_BINARY_DIR) +
                                "/quarrion --headless --no-render --seed 1 --arena 1 --data-dir " + folder +
                                "/data --script " + scriptPath + " >/dev/null 2>" + errors;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::readTextFile(errors)};
}

TEST(SoundRun, MutedChannelsStayMutedInTheNextLaunch) {
    testsupport::TempFolder folder("sound-run");
    ASSERT_TRUE(folder.made());
    const GameRun first = runArena(folder.path(), "first",
                                   "frames 5\n"
                                   "dump -\n"
                                   "expect state.settings.musicMute == false\n"
                                   "expect state.settings.effectMute == false\n"
                                   "key Escape tap\n"
                                   "frames 3\n"
                                   "dump -\n"
                                   "expect nodes.CheckBox_yinyue.selected == false\n"
                                   "tap CheckBox_yinyue\n"
                                   "frames 2\n"
                                   "tap CheckBox_yinxiao\n"
                                   "frames 2\n"
                                   "dump -\n"
                                   "expect state.settings.musicMute == true\n"
                                   "expect state.settings.effectMute == true\n"
                                   "quit\n");
    ASSERT_EQ(first.status, 0) << first.errors;

    // A new process starts its player at full volume; the stored mute is applied by the first sound (the
    // resume button's touch), not before.
    const GameRun second = runArena(folder.path(), "second",
                                    "frames 5\n"
                                    "dump -\n"
                                    "expect state.settings.musicMute == true\n"
                                    "expect state.settings.effectMute == true\n"
                                    "expect state.settings.effectsVolume == 1\n"
                                    "key Escape tap\n"
                                    "frames 3\n"
                                    "dump -\n"
                                    "expect nodes.CheckBox_yinyue.selected == true\n"
                                    "expect nodes.CheckBox_yinxiao.selected == true\n"
                                    "tap Button_RESUME\n"
                                    "frames 3\n"
                                    "dump -\n"
                                    "expect state.battle.popup == none\n"
                                    "expect state.settings.effectsVolume == 0\n"
                                    "quit\n");
    EXPECT_EQ(second.status, 0) << second.errors;
}

}  // namespace
