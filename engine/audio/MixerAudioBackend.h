#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Plays through SDL_mixer on the default audio device: one music stream and up to kChannels effects at
// once (a new effect when all channels are busy is dropped with a log line). MP3, OGG and WAV decode.
//
// Lifetime: open() initialises SDL's audio subsystem and the mixer; the destructor halts everything, frees
// every decoded sound and closes the device.
class MixerAudioBackend : public AudioBackend {
  public:
    static constexpr int kChannels = 32;

    // Opens the device; null (with the reason in `error`) when there is none or it refuses the format.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    [[nodiscard]] const char* kind() const override { return "mixer"; }

    bool playMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool playEffect(int id, const std::string& name, const std::string& path, bool loop) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool preloadEffect(const std::string& name, const std::string& path) override;
    void unloadEffect(const std::string& name, const std::string& path) override;

  private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunkFor(const std::string& name, const std::string& path);

    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;  // by resolved path
    // Effect id playing on each channel (0: none since the last stop); compared before halting a channel
    // so that an id whose sound ended never stops the channel's next sound.
    std::vector<int> channelIds_ = std::vector<int>(kChannels, 0);
    int effectsVolume_ = 128;  // SDL_mixer scale 0..128
};

}  // namespace engine
