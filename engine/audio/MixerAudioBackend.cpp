/*
 * Plays one music object held in music_ and effects decoded into chunks_, which are cached by path
 * and shared between plays. playEffect() gets its chunk from chunkFor() and notes the id in
 * channelIds_, where stopEffect() later looks for it. SDL_mixer reads a chunk for as long as a
 * channel plays it, so channels are halted before their chunk is freed.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "audio";

// Expects 0..1 and rounds to the nearest step: 0.5 becomes 64 of 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    int decoders = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // A missing MP3 decoder is only logged, since other formats can still play.
    if ((decoders & MIX_INIT_MP3) == 0)
        ENGINE_LOG_WARN(kTag, "SDL_mixer has no MP3 decoder: %s", Mix_GetError());
    // 44100 Hz stereo with a buffer of 1024 sample frames, about 23 ms.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("Mix_OpenAudio: ") + Mix_GetError();
        // No object exists yet whose destructor could clean up, so the steps done so far are
        // undone here in reverse order.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL_mixer starts with fewer channels; the count must match the size of channelIds_, which is
    // indexed by channel.
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops first, then the sounds are freed, and the device closes last, because freeing
    // needs the mixer still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_)
        Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
    // The old music is released before the new file loads, so a file that fails to decode leaves
    // silence.
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        ENGINE_LOG_ERROR(kTag, "cannot decode music %s: %s", name.c_str(), Mix_GetError());
        return false;
    }
    // This count is the number of plays, so 1 means once. Mix_PlayChannel counts extra repeats
    // instead, so playEffect() passes 0 for once; -1 is endless in both.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        ENGINE_LOG_ERROR(kTag, "cannot play music %s: %s", name.c_str(), Mix_GetError());
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return false;
    }
    return true;
}

void MixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void MixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool MixerAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic() stays nonzero while paused, so the pause is checked separately.
    return music_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void MixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

// Failures are not cached, so a file that cannot be decoded is tried and logged again on each
// request.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& name, const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end())
        return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        ENGINE_LOG_ERROR(kTag, "cannot decode sound %s: %s", name.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

bool MixerAudioBackend::playEffect(int id, const std::string& name, const std::string& path, bool loop) {
    Mix_Chunk* chunk = chunkFor(name, path);
    if (!chunk)
        return false;
    // Channel -1 asks for the first free one; the result is -1 when all are busy.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        ENGINE_LOG_WARN(kTag, "no free channel for %s: %s", name.c_str(), Mix_GetError());
        return false;
    }
    Mix_Volume(channel, effectsVolume_);
    // Overwrites the id of whatever played here before, so ended sounds need no tidying up.
    channelIds_[static_cast<std::size_t>(channel)] = id;
    return true;
}

// If effect 5 ended on channel 2 and effect 9 took it over, the entry reads 9 and stopping 5 finds
// nothing. If the channel was not reused, the entry is cleared and there is nothing to halt.
void MixerAudioBackend::stopEffect(int id) {
    for (int channel = 0; channel < kChannels; ++channel) {
        int& playing = channelIds_[static_cast<std::size_t>(channel)];
        if (playing == id) {
            playing = 0;
            if (Mix_Playing(channel))
                Mix_HaltChannel(channel);
        }
    }
}

void MixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = mixerVolume(volume);
    Mix_Volume(-1, effectsVolume_);
}

bool MixerAudioBackend::preloadEffect(const std::string& name, const std::string& path) {
    return chunkFor(name, path) != nullptr;
}

void MixerAudioBackend::unloadEffect(const std::string&, const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end())
        return;
    // One chunk may play on several channels at once, so all are checked. Mix_GetChunk() also
    // returns the chunk of a finished sound, hence the Mix_Playing() test.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_GetChunk(channel) == it->second && Mix_Playing(channel)) {
            Mix_HaltChannel(channel);
            channelIds_[static_cast<std::size_t>(channel)] = 0;
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

}  // namespace engine
