#pragma once

#include <string>

namespace engine {

// Where the audio player's requests end up: the sound device (SDL_mixer) or the silent recorder.
//
// The player has already resolved `path` (an existing file) and clamped every volume to 0..1 before calling
// a backend; `name` is the sound as the caller named it, kept for logs and recordings. Effect ids are chosen
// by the player and are unique for the life of the process, so a stale id never stops a newer sound.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Short word for logs: "mixer" or "silent".
    [[nodiscard]] virtual const char* kind() const = 0;

    // Starts the music, replacing any that plays. False when the file cannot be decoded.
    virtual bool playMusic(const std::string& name, const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Starts an effect under the id given; false when it cannot be decoded or no channel is free.
    virtual bool playEffect(int id, const std::string& name, const std::string& path, bool loop) = 0;
    // Stopping an effect that has ended or an unknown id does nothing.
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // Decodes an effect ahead of its first play; false when it cannot be decoded.
    virtual bool preloadEffect(const std::string& name, const std::string& path) = 0;
    // Stops the effect wherever it plays and frees its decoded samples.
    virtual void unloadEffect(const std::string& name, const std::string& path) = 0;
};

}  // namespace engine
