#pragma once

#include <string>

#include "engine/base/RefCounted.h"

// Every sound of the game: effects and the background music through the engine's audio player, and the two
// on/off switches (music, effects) kept in the key-value store so that a muted channel stays muted after a
// restart.
//
// Stored keys (integers, a missing key reads 0): "musicVol" and "effectVol" (1 on, 0 off), and
// "kFirstRunSoundSet" / "kFirstSoundRunSoundSet" (1 once the effect / music switch has been used). Before a
// switch is first used its channel counts as on, whatever the volume key holds.
//
// Volume levels 0..100 live under keys of their own, "musicLevel" and "effectLevel" (missing: 100; a stored
// value outside 0..100 is logged and read as the nearest end). A channel that is on plays at its level, one
// that is off is silent whatever its level; the levels never change the four keys above.
//
// Lifetime: a process-wide singleton (getInstance / destroyInstance). Main thread only.
class SoundBLL : public engine::RefCounted {
  public:
    static SoundBLL* getInstance();
    static void destroyInstance();
    ~SoundBLL() override;

    // The music path now playing; "0" before any.
    [[nodiscard]] virtual const std::string& getcurrBackground() const { return currentBackground_; }
    virtual void setcurrBackground(const std::string& path) { currentBackground_ = path; }

    // Plays `path` once (no loop); the player's effect id, or 0 when nothing plays. A muted effects channel
    // has its volume put back to 0 first.
    int playEffect(const std::string& path);
    void preloadEffect(const std::string& path);
    // Plays `path` looping, unless it is the music already playing.
    void playbackground(const std::string& path);

    [[nodiscard]] bool isMusicMute() const;
    void setMusicMute(bool mute);
    [[nodiscard]] bool isEffectMute() const;
    void setEffectMute(bool mute);
    // Stored as whole numbers (0 or 1).
    void saveMusicVol(float volume);
    void saveEffectVol(float volume);

    static constexpr int kMaxLevel = 100;
    [[nodiscard]] int getMusicLevel() const;
    [[nodiscard]] int getEffectLevel() const;
    // Stores the level (clamped to 0..100) and applies it at once when the channel is on.
    void setMusicLevel(int level);
    void setEffectLevel(int level);

    [[nodiscard]] bool isFirstRun() const;
    void setAlreadRun();
    [[nodiscard]] bool isSoundFirstRun() const;
    void setSoundAlreadRun();

    void setMusicPause();
    void setMusicResume();

  private:
    SoundBLL();

    std::string currentBackground_;
};
