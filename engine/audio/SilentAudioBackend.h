#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and records what was asked of it, so tests can check the game's sound calls. Used when no
// audio device opens, in tests, with --mute, and when headless unless --audio asks for the device.
class SilentAudioBackend : public AudioBackend {
  public:
    struct EffectStart {
        int id;
        std::string name;
        bool loop;
    };

    // What has been asked so far (names as the caller gave them).
    struct Record {
        std::string musicName;  // last music started; empty before the first
        bool musicLoop = false;
        bool musicPlaying = false;  // started and neither stopped nor paused
        bool musicPaused = false;
        int musicStarts = 0;
        float musicVolume = 1.0f;
        float effectsVolume = 1.0f;
        std::vector<EffectStart> effectsStarted;  // in order of play
        std::vector<int> effectsStopped;          // ids given to stopEffect, in order
        int stopAllCount = 0;
        std::set<std::string> preloaded;  // preloaded and not unloaded since
    };

    [[nodiscard]] const char* kind() const override { return "silent"; }

    bool playMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override { return record_.musicPlaying; }
    void setMusicVolume(float volume) override { record_.musicVolume = volume; }

    bool playEffect(int id, const std::string& name, const std::string& path, bool loop) override;
    void stopEffect(int id) override { record_.effectsStopped.push_back(id); }
    void stopAllEffects() override { ++record_.stopAllCount; }
    void setEffectsVolume(float volume) override { record_.effectsVolume = volume; }
    bool preloadEffect(const std::string& name, const std::string& path) override;
    void unloadEffect(const std::string& name, const std::string& path) override;

    [[nodiscard]] const Record& record() const { return record_; }
    void clearRecord() { record_ = Record{}; }

  private:
    Record record_;
};

}  // namespace engine
