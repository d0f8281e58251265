/*
 * Forwards sound requests to one replaceable backend after turning names into file paths and
 * limiting volumes. backend_ is set from construction on, so the methods use it without a null
 * check, and every later change goes through install(). Volumes and the effect id counter live
 * here rather than in the backend, which is how they outlast a change.
 */
#include "engine/audio/AudioPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

constexpr const char* kTag = "audio";

// std::clamp would let NaN through, and the mixer backend converts the volume to an integer, so
// NaN becomes silence.
float clampVolume(float volume) {
    if (std::isnan(volume))
        return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioPlayer& AudioPlayer::instance() {
    static AudioPlayer player;
    return player;
}

AudioPlayer::AudioPlayer() : backend_(std::make_unique<SilentAudioBackend>()) {}

// Stops the old backend's sounds before it is destroyed, then hands the stored volumes to the new
// one, which starts with its own defaults.
void AudioPlayer::install(std::unique_ptr<AudioBackend> backend) {
    backend_->stopAllEffects();
    backend_->stopMusic();
    backend_ = std::move(backend);
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioPlayer::open(Output output) {
    // Only a successful open returns early; a failure goes on to the silent backend below.
    if (output == Output::Device) {
        // The mixer is opened and closed once at a time: close a device already open before opening again.
        if (usesDevice())
            install(std::make_unique<SilentAudioBackend>());
        std::string error;
        std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(error);
        if (mixer) {
            install(std::move(mixer));
            ENGINE_LOG_INFO(kTag, "sound through SDL_mixer (%s driver)", SDL_GetCurrentAudioDriver());
            return;
        }
        ENGINE_LOG_WARN(kTag, "no audio device (%s); going on without sound", error.c_str());
    }
    install(std::make_unique<SilentAudioBackend>());
    ENGINE_LOG_INFO(kTag, "silent: sounds are recorded, not played");
}

// The volumes are reset before install(), which passes them on. The id counter is left alone, so
// ids from before a reset are not handed out again.
void AudioPlayer::reset() {
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    reportedMissing_.clear();
    install(std::make_unique<SilentAudioBackend>());
}

bool AudioPlayer::usesDevice() const {
    return silentBackend() == nullptr;
}

SilentAudioBackend* AudioPlayer::silentBackend() const {
    return dynamic_cast<SilentAudioBackend*>(backend_.get());
}

// An empty name counts as missing without a lookup. The set only limits logging, since insert()
// reports true just the first time; the lookup itself is repeated on every call.
std::string AudioPlayer::resolve(const std::string& name) {
    std::string path = name.empty() ? std::string() : FileSystem::instance().fullPathFor(name);
    if (path.empty() && reportedMissing_.insert(name).second)
        ENGINE_LOG_ERROR(kTag, "sound file not found: \"%s\"", name.c_str());
    return path;
}

void AudioPlayer::playMusic(const std::string& name, bool loop) {
    std::string path = resolve(name);
    if (path.empty()) {
        // A missing track still ends the current music, just as a successful start would have
        // replaced it.
        backend_->stopMusic();
        return;
    }
    backend_->playMusic(name, path, loop);
}

void AudioPlayer::stopMusic() {
    backend_->stopMusic();
}

void AudioPlayer::pauseMusic() {
    backend_->pauseMusic();
}

void AudioPlayer::resumeMusic() {
    backend_->resumeMusic();
}

bool AudioPlayer::isMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioPlayer::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

int AudioPlayer::playEffect(const std::string& name, bool loop) {
    std::string path = resolve(name);
    if (path.empty())
        return kNoSound;
    // The id is used up only when the effect starts, so a failed start leaves the same number for
    // the next effect.
    int id = nextEffectId_;
    if (!backend_->playEffect(id, name, path, loop))
        return kNoSound;
    ++nextEffectId_;
    return id;
}

// Callers may pass back the kNoSound of a failed start. It must not reach the mixer backend, where
// 0 marks a channel without an id.
void AudioPlayer::stopEffect(int id) {
    if (id != kNoSound)
        backend_->stopEffect(id);
}

void AudioPlayer::stopAllEffects() {
    backend_->stopAllEffects();
}

void AudioPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioPlayer::preloadEffect(const std::string& name) {
    std::string path = resolve(name);
    if (!path.empty())
        backend_->preloadEffect(name, path);
}

// Looks the path up directly instead of through resolve(), so unloading a missing file logs
// nothing.
void AudioPlayer::unloadEffect(const std::string& name) {
    std::string path = FileSystem::instance().fullPathFor(name);
    if (!path.empty())
        backend_->unloadEffect(name, path);
}

}  // namespace engine
