/*
 * Drives the shared AudioPlayer through two outputs: a silent backend that keeps a record of each
 * request, and a device backend that has to decode real MP3 data. Most checks call the player and
 * then compare its answers with the silent backend's record. The player is one process-wide
 * object, so the fixture resets it around each test. The log sink and the SDL driver variable are
 * process-wide too, and the tests that change them do so before the call whose effect they check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

namespace {

using engine::AudioPlayer;

const std::string kBeep = std::string(QUARRION_TEST_DATA_DIR) + "/media/beep.mp3";
// This file exists and the bitmap font tests parse it, so refusing it as a sound tests decoding,
// not file lookup.
const std::string kNotSound = std::string(QUARRION_TEST_DATA_DIR) + "/media/digits.fnt";

// Collects the log lines written while it lives.
class LogCapture {
  public:
    LogCapture() {
        // The sink holds a pointer to this object, so the capture has to stay in place while it is
        // installed. Tag and message are joined, so a search can match either one.
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            lines.push_back(tag + ": " + message);
        });
    }
    // An empty function replaces the sink, since the old one would write into a destroyed vector.
    ~LogCapture() { engine::setLogSink({}); }
    // Counts lines, not occurrences: a line that holds the text twice adds 1.
    [[nodiscard]] int countContaining(const std::string& needle) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(needle) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

class AudioPlayerTest : public testing::Test {
  protected:
    void SetUp() override { AudioPlayer::instance().reset(); }
    void TearDown() override { AudioPlayer::instance().reset(); }
};

TEST_F(AudioPlayerTest, SilentBackendRecordsMusicAndEffects) {
    AudioPlayer& audio = AudioPlayer::instance();
    // Stops here if a device is open, because the next line dereferences the silent backend.
    ASSERT_FALSE(audio.usesDevice());
    // A reference, not a copy, so the later checks see each new request without fetching the
    // record again.
    const engine::SilentAudioBackend::Record& rec = audio.silentBackend()->record();

    audio.playMusic(kBeep, true);
    EXPECT_EQ(rec.musicName, kBeep);
    EXPECT_TRUE(rec.musicLoop);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(rec.musicPaused);
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();  // nothing to resume after a stop
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic(kBeep, false);
    EXPECT_FALSE(rec.musicLoop);
    // Two playMusic calls give 2; the resumes in between must not count as starts.
    EXPECT_EQ(rec.musicStarts, 2);

    int first = audio.playEffect(kBeep);
    int second = audio.playEffect(kBeep, true);
    EXPECT_NE(first, AudioPlayer::kNoSound);
    EXPECT_NE(second, AudioPlayer::kNoSound);
    EXPECT_NE(first, second);
    // Has to be fatal, as the next lines index entries 0 and 1.
    ASSERT_EQ(rec.effectsStarted.size(), 2u);
    EXPECT_EQ(rec.effectsStarted[0].name, kBeep);
    EXPECT_FALSE(rec.effectsStarted[0].loop);
    EXPECT_TRUE(rec.effectsStarted[1].loop);
    EXPECT_EQ(rec.effectsStarted[1].id, second);

    audio.stopEffect(second);
    audio.stopEffect(AudioPlayer::kNoSound);  // ignored, never reaches the backend
    EXPECT_EQ(rec.effectsStopped, std::vector<int>{second});
    audio.stopAllEffects();
    // Stopping everything has its own counter and adds no ids to effectsStopped.
    EXPECT_EQ(rec.stopAllCount, 1);

    audio.preloadEffect(kBeep);
    EXPECT_EQ(rec.preloaded.count(kBeep), 1u);
    audio.unloadEffect(kBeep);
    EXPECT_TRUE(rec.preloaded.empty());
}

TEST_F(AudioPlayerTest, VolumesClampAndStayIndependent) {
    struct Case {
        float asked;
        float expected;
    };
    // One value in range, one below, one above, both limits and NaN. NaN needs its own case
    // because its comparisons are false, so a plain range check would let it through.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f},
                          {0.0f, 0.0f},   {1.0f, 1.0f},  {NAN, 0.0f}};
    AudioPlayer& audio = AudioPlayer::instance();
    const auto& rec = audio.silentBackend()->record();
    for (const Case& c : cases) {
        audio.setMusicVolume(c.asked);
        // Setting the other volume afterwards shows that the two don't share state. For 1.7, music
        // must still read 1.0 after effects go to 0.5; the second half swaps the roles.
        audio.setEffectsVolume(0.5f);
        EXPECT_FLOAT_EQ(audio.musicVolume(), c.expected) << c.asked;
        EXPECT_FLOAT_EQ(rec.musicVolume, c.expected) << c.asked;
        EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.5f) << c.asked;

        audio.setEffectsVolume(c.asked);
        audio.setMusicVolume(0.5f);
        EXPECT_FLOAT_EQ(audio.effectsVolume(), c.expected) << c.asked;
        EXPECT_FLOAT_EQ(rec.effectsVolume, c.expected) << c.asked;
        EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f) << c.asked;
    }
    // Volumes carry over to a new backend.
    audio.setMusicVolume(0.3f);
    audio.setEffectsVolume(0.6f);
    audio.open(AudioPlayer::Output::Silent);
    // The record is fetched again because rec refers to the backend that was in place before
    // open().
    EXPECT_FLOAT_EQ(audio.silentBackend()->record().musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(audio.silentBackend()->record().effectsVolume, 0.6f);
}

TEST_F(AudioPlayerTest, MissingSoundLogsOnceAndPlaysNothing) {
    AudioPlayer& audio = AudioPlayer::instance();
    LogCapture log;
    EXPECT_EQ(audio.playEffect("sound/no_such_sound.mp3"), AudioPlayer::kNoSound);
    // The second request must fail in the same way without adding a log line.
    EXPECT_EQ(audio.playEffect("sound/no_such_sound.mp3"), AudioPlayer::kNoSound);
    audio.playMusic("sound/no_such_music.mp3");
    audio.preloadEffect("");
    EXPECT_EQ(log.countContaining("sound/no_such_sound.mp3"), 1);
    EXPECT_EQ(log.countContaining("sound/no_such_music.mp3"), 1);
    EXPECT_TRUE(audio.silentBackend()->record().effectsStarted.empty());
    EXPECT_FALSE(audio.isMusicPlaying());
}

// The device backend on SDL's dummy audio driver (set by the test main): MP3 must decode.
TEST_F(AudioPlayerTest, MixerBackendDecodesMp3AndRejectsGarbage) {
    AudioPlayer& audio = AudioPlayer::instance();
    audio.open(AudioPlayer::Output::Device);
    ASSERT_TRUE(audio.usesDevice()) << "SDL's dummy audio driver should open";
    EXPECT_STREQ(audio.backendKind(), "mixer");

    // Looped, so the sound can't end by itself before stopEffect gets its id.
    int id = audio.playEffect(kBeep, true);
    EXPECT_NE(id, AudioPlayer::kNoSound);
    audio.stopEffect(id);
    audio.stopEffect(id);  // stale id: nothing happens
    EXPECT_EQ(audio.playEffect(kNotSound), AudioPlayer::kNoSound);

    audio.setMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    audio.playMusic(kBeep, true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.preloadEffect(kBeep);
    audio.unloadEffect(kBeep);
    // Opening the device again keeps MP3 decoding working.
    audio.open(AudioPlayer::Output::Device);
    ASSERT_TRUE(audio.usesDevice());
    EXPECT_NE(audio.playEffect(kBeep), AudioPlayer::kNoSound);
}

TEST_F(AudioPlayerTest, NoDeviceFallsBackToSilentWithOneLogLine) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Installed before open(), which is the call that writes the expected line.
    LogCapture log;
    AudioPlayer& audio = AudioPlayer::instance();
    audio.open(AudioPlayer::Output::Device);
    EXPECT_FALSE(audio.usesDevice());
    EXPECT_EQ(log.countContaining("no audio device"), 1);
    EXPECT_NE(audio.playEffect(kBeep), AudioPlayer::kNoSound);  // the game goes on, recorded
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
}

}  // namespace
