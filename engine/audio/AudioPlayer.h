#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend;

// The game's one audio player: background music and sound effects, by resource name ("sound/hit.mp3").
//
// Volumes are 0..1 (values outside are clamped), music and effects independent of each other; they survive
// a change of backend. Effects get ids counting up from 1; kNoSound (0) means nothing plays (missing file,
// undecodable file, no free channel). A missing file logs one line naming it (once per name) and plays
// nothing; nothing here ever fails harder than that.
//
// Until open() picks the device the player is silent, so code and tests may use it at any time.
class AudioPlayer {
  public:
    static constexpr int kNoSound = 0;

    enum class Output {
        Silent,  // record requests, play nothing (tests, --mute, headless)
        Device,  // the sound device through SDL_mixer; falls back to Silent with one log line
    };

    static AudioPlayer& instance();

    // Picks the backend. Music and effects of the previous backend stop.
    void open(Output output);
    // Back to a fresh silent backend (shutdown and tests); volumes return to 1.
    void reset();
    // True when sounds really reach a device.
    [[nodiscard]] bool usesDevice() const;
    [[nodiscard]] const char* backendKind() const { return backend_->kind(); }
    // The recorder when the player is silent, else null.
    [[nodiscard]] SilentAudioBackend* silentBackend() const;

    // --- music -----------------------------------------------------------------------------------
    // Starts `name`, replacing the current music; loop repeats it until stopped.
    void playMusic(const std::string& name, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    [[nodiscard]] bool isMusicPlaying() const;
    // 0 silent .. 1 full.
    void setMusicVolume(float volume);
    [[nodiscard]] float musicVolume() const { return musicVolume_; }

    // --- effects ---------------------------------------------------------------------------------
    // Plays `name` once (or looping until stopped); returns its id, or kNoSound.
    int playEffect(const std::string& name, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    // 0 silent .. 1 full; applies to the effects playing and to those started later.
    void setEffectsVolume(float volume);
    [[nodiscard]] float effectsVolume() const { return effectsVolume_; }
    // Decodes ahead of the first play so it starts without a hitch; unload frees it again.
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);

  private:
    AudioPlayer();
    // Full path of an existing sound file, or empty (logged once per name).
    std::string resolve(const std::string& name);
    void install(std::unique_ptr<AudioBackend> backend);

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int nextEffectId_ = 1;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
