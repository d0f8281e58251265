// Sound and key settings across two real launches of the game on one save folder: muted on the pause
// pop-up of a battle, and set on the main map's settings screen with the keyboard and the mouse.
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

GameRun runGame(const std::string& folder, const std::string& name, const std::string& arguments,
                const std::string& script) {
    const std::string scriptPath = folder + "/" + name + ".script";
    std::ofstream(scriptPath) << script;
    const std::string errors = folder + "/" + name + ".errors.txt";
    const std::string command = "env SDL_AUDIODRIVER=dummy " + std::string(QUARRION_BINARY_DIR) +
                                "/quarrion --headless --no-render --seed 1 " + arguments + " --data-dir " +
                                folder + "/data --script " + scriptPath + " >/dev/null 2>" + errors;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::readTextFile(errors)};
}

GameRun runArena(const std::string& folder, const std::string& name, const std::string& script) {
    return runGame(folder, name, "--arena 1", script);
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

// The first run opens the settings screen and rebinds a key with the keyboard alone, then swaps a key,
// mutes the music and lowers the effects with the mouse; the second finds all of it, hears the main map's
// music at the stored mute from its first note, and "defaults" undoes it.
TEST(SettingsRun, WhatTheSettingsScreenSetsIsThereInTheNextLaunch) {
    testsupport::TempFolder folder("settings-run");
    ASSERT_TRUE(folder.made());
    const GameRun first =
        runGame(folder.path(), "first", "",
                "frames 5\n"
                "dump -\n"
                "expect state.screen.scene == MainMapScene\n"
                "expect state.settings.music == \"sound/bg1.mp3\"\n"
                "expect state.settings.musicVolume == 1\n"
                // The first arrow shows the focus; down to the bottom bar, right to its end.
                "key Right tap\nframes 2\nkey Down tap\nframes 2\n"
                "key Right tap\nframes 2\nkey Right tap\nframes 2\nkey Right tap\nframes 2\n"
                "key Right tap\nframes 2\nkey Right tap\nframes 2\nkey Right tap\nframes 2\n"
                "key Return tap\n"
                "until state.screen.top == settings 2\n"
                "wait 1\n"
                // The focus, still shown, opens on the first button that is not the way back, the
                // first key of move_left: right is its second key.
                "key Right tap\nframes 2\n"
                "key Return tap\nframes 2\n"
                "key W tap\nframes 2\n"
                "dump -\n"
                "expect state.settings.keys.move_left.1 == W\n"
                "expect state.screen.top == settings\n"
                "tap Button_key_attack_1\nframes 2\n"
                "key K tap\nframes 2\n"
                "tap CheckBox_yinyue\nframes 2\n"
                "tap Button_yinxiao_jian\nframes 2\n"
                "dump -\n"
                "expect state.settings.keys.attack.0 == K\n"
                "expect state.settings.keys.skill_4.0 == J\n"
                "expect state.settings.musicMute == true\n"
                "expect state.settings.musicVolume == 0\n"
                "expect state.settings.effectLevel == 90\n"
                "key Escape tap\n"
                "until state.screen.top == null 2\n"
                "quit\n");
    ASSERT_EQ(first.status, 0) << first.errors;

    const GameRun second = runGame(folder.path(), "second", "",
                                   "frames 5\n"
                                   "dump -\n"
                                   "expect state.settings.music == \"sound/bg1.mp3\"\n"
                                   "expect state.settings.musicMute == true\n"
                                   "expect state.settings.musicVolume == 0\n"
                                   "expect state.settings.effectLevel == 90\n"
                                   "expect state.settings.keys.attack.0 == K\n"
                                   "expect state.settings.keys.skill_4.0 == J\n"
                                   "expect state.settings.keys.move_left.1 == W\n"
                                   "tap Button_shezhi\n"
                                   "until state.screen.top == settings 2\n"
                                   "wait 1\n"
                                   "dump -\n"
                                   "expect nodes.CheckBox_yinyue.selected == true\n"
                                   "expect nodes.CheckBox_yinxiao.selected == false\n"
                                   "expect nodes.Text_yinxiao.text == 90\n"
                                   "tap Button_moren\nframes 2\n"
                                   "dump -\n"
                                   "expect state.settings.keys.attack.0 == J\n"
                                   "expect state.settings.keys.move_left.1 == A\n"
                                   "expect state.settings.musicMute == false\n"
                                   "expect state.settings.musicVolume == 1\n"
                                   "expect state.settings.effectLevel == 100\n"
                                   "quit\n");
    EXPECT_EQ(second.status, 0) << second.errors;
}

}  // namespace
