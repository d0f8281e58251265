// Sound settings: the two switches persist in the key-value store and are re-applied to the audio player
// before the first sound of a launch; music is not restarted by a second request for the same path.
#include <gtest/gtest.h>

#include "Classes/GameBLL/SoundBLL.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudioBackend.h"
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

}  // namespace
