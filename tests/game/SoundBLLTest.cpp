// Sound settings: the two switches persist in the key-value store and are re-applied to the audio player
// before the first sound of a launch; music is not restarted by a second request for the same path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameBLL/SoundBLL.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

class SoundBLLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made());
        files().setWritablePath(folder_.path() + "/");
        files().addSearchPath(QUARRION_RES_DIR);
        store().reload();
        player().reset();
    }
    void TearDown() override {
        SoundBLL::destroyInstance();
        player().reset();
        files().resetSearchPaths();
        files().setWritablePath("");
        store().reload();
    }

    // A new launch: the singleton and the player's volumes start afresh, the store is read from its file.
    static void relaunch() {
        SoundBLL::destroyInstance();
        player().reset();
        store().reload();
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }
    static engine::AudioPlayer& player() { return engine::AudioPlayer::instance(); }
    static const engine::SilentAudioBackend::Record& heard() { return player().silentBackend()->record(); }

    testsupport::TempFolder folder_{"sound"};
};

TEST_F(SoundBLLTest, FreshInstallPlaysBothChannelsAtFullVolume) {
    SoundBLL* sound = SoundBLL::getInstance();
    EXPECT_EQ(sound->getcurrBackground(), "0");
    EXPECT_FALSE(sound->isEffectMute());
    EXPECT_FALSE(sound->isMusicMute());
    EXPECT_NE(sound->playEffect("sound/coin.mp3"), engine::AudioPlayer::kNoSound);
    ASSERT_EQ(heard().effectsStarted.size(), 1u);
    EXPECT_FALSE(heard().effectsStarted[0].loop);
    EXPECT_FLOAT_EQ(heard().effectsVolume, 1.0f);
    EXPECT_FALSE(store().has("kFirstRunSoundSet")) << "nothing is stored before a switch is used";
}

TEST_F(SoundBLLTest, EffectSwitchStoresOffThenOnAndMarksItsFirstUse) {
    SoundBLL* sound = SoundBLL::getInstance();
    sound->setEffectMute(true);
    EXPECT_EQ(store().getInt("effectVol", -1), 0);
    EXPECT_TRUE(sound->isEffectMute());
    sound->setEffectMute(false);
    EXPECT_EQ(store().getInt("effectVol", -1), 1);
    EXPECT_EQ(store().getInt("kFirstRunSoundSet", -1), 1);
    EXPECT_FALSE(sound->isEffectMute());
}

TEST_F(SoundBLLTest, MutedChannelsStayMutedAfterARestart) {
    SoundBLL::getInstance()->setMusicMute(true);
    SoundBLL::getInstance()->setEffectMute(true);
    relaunch();
    ASSERT_FLOAT_EQ(player().musicVolume(), 1.0f);
    SoundBLL* sound = SoundBLL::getInstance();
    sound->playbackground("sound/bg1.mp3");
    EXPECT_FLOAT_EQ(heard().musicVolume, 0.0f) << "silenced before the music starts";
    EXPECT_EQ(heard().musicStarts, 1);
    sound->playEffect("sound/coin.mp3");
    EXPECT_FLOAT_EQ(heard().effectsVolume, 0.0f);
}

TEST_F(SoundBLLTest, SameMusicTwiceStartsOnceAndANewPathReplacesIt) {
    SoundBLL* sound = SoundBLL::getInstance();
    sound->playbackground("sound/bg1.mp3");
    sound->playbackground("sound/bg1.mp3");
    EXPECT_EQ(heard().musicStarts, 1);
    EXPECT_TRUE(heard().musicLoop);
    sound->playbackground("sound/bg2.mp3");
    EXPECT_EQ(heard().musicStarts, 2);
    EXPECT_EQ(sound->getcurrBackground(), "sound/bg2.mp3");
}

// A channel that is on plays at its level, one that is off is silent whatever its level; the first sound
// of a launch applies the stored state, and the levels never touch the four switch keys.
TEST_F(SoundBLLTest, TheFirstSoundOfALaunchPlaysAtTheStoredLevel) {
    struct Case {
        const char* what;
        int level;          // stored with setEffectLevel / setMusicLevel
        bool muted;         // the switch, used before the restart
        float heardVolume;  // the player's volume once a sound played after the restart
    };
    const Case cases[] = {
        {"on at 40", 40, false, 0.4f},         {"on at 0", 0, false, 0.0f},
        {"on at full", 100, false, 1.0f},      {"off at 70", 70, true, 0.0f},
        {"above the range", 250, false, 1.0f}, {"below the range", -5, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().remove("musicVol");
        store().remove("effectVol");
        store().remove("kFirstRunSoundSet");
        store().remove("kFirstSoundRunSoundSet");
        SoundBLL* sound = SoundBLL::getInstance();
        sound->setEffectLevel(c.level);
        sound->setMusicLevel(c.level);
        if (c.muted) {
            sound->setEffectMute(true);
            sound->setMusicMute(true);
        }
        const bool switchesUsed = store().has("kFirstRunSoundSet");
        relaunch();
        sound = SoundBLL::getInstance();
        EXPECT_EQ(sound->getEffectLevel(), c.level < 0 ? 0 : (c.level > 100 ? 100 : c.level));
        EXPECT_EQ(store().has("kFirstRunSoundSet"), switchesUsed) << "a level is not a switch";
        sound->playEffect("sound/coin.mp3");
        sound->playbackground("sound/bg1.mp3");
        EXPECT_FLOAT_EQ(heard().effectsVolume, c.heardVolume);
        EXPECT_FLOAT_EQ(heard().musicVolume, c.heardVolume);
        EXPECT_EQ(heard().musicStarts, 1);
    }
}

// Changing a level is heard at once on a channel that is on; unmuting comes back at the level, not at
// full volume; "effectVol" keeps meaning on (1) or off (0).
TEST_F(SoundBLLTest, LevelsApplyAtOnceAndUnmutingReturnsToTheLevel) {
    SoundBLL* sound = SoundBLL::getInstance();
    sound->setEffectLevel(30);
    EXPECT_FLOAT_EQ(heard().effectsVolume, 0.3f);
    sound->setEffectMute(true);
    sound->setEffectLevel(60);
    EXPECT_FLOAT_EQ(heard().effectsVolume, 0.0f) << "a muted channel stays silent";
    sound->setEffectMute(false);
    EXPECT_FLOAT_EQ(heard().effectsVolume, 0.6f);
    EXPECT_EQ(store().getInt("effectVol", -1), 1);
    EXPECT_EQ(store().getInt("effectLevel", -1), 60);
}

// A stored level outside 0..100 (a hand-edited file) is read as the nearest end with one log line.
TEST_F(SoundBLLTest, AStoredLevelOutsideTheRangeIsClampedAndLogged) {
    store().setInt("musicLevel", 400);
    std::vector<std::string> lines;
    engine::setLogSink([&lines](engine::LogLevel, const std::string& tag, const std::string& message) {
        lines.push_back(tag + ": " + message);
    });
    SoundBLL* sound = SoundBLL::getInstance();
    EXPECT_EQ(sound->getMusicLevel(), 100);
    EXPECT_EQ(sound->getMusicLevel(), 100);
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("musicLevel 400"), std::string::npos) << lines[0];
}

}  // namespace
