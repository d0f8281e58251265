#include "Classes/GameBLL/SoundBLL.h"

#include <cmath>

#include "engine/audio/AudioPlayer.h"
#include "engine/platform/KeyValueStore.h"

namespace {

constexpr const char* kMusicVolKey = "musicVol";
constexpr const char* kEffectVolKey = "effectVol";
constexpr const char* kEffectSwitchUsedKey = "kFirstRunSoundSet";
constexpr const char* kMusicSwitchUsedKey = "kFirstSoundRunSoundSet";

SoundBLL* instance = nullptr;

int readKey(const char* key) {
    return engine::KeyValueStore::instance().getInt(key, 0);
}

// The store writes its file on every set.
void writeKey(const char* key, int value) {
    engine::KeyValueStore::instance().setInt(key, value);
}

int wholeVolume(float volume) {
    if (!std::isfinite(volume))
        return 0;
    return static_cast<int>(volume);
}

}  // namespace

SoundBLL::SoundBLL() : currentBackground_("0") {}

SoundBLL::~SoundBLL() {
    if (instance == this)
        instance = nullptr;
}

SoundBLL* SoundBLL::getInstance() {
    if (!instance)
        instance = new SoundBLL();
    return instance;
}

void SoundBLL::destroyInstance() {
    if (SoundBLL* old = instance) {
        instance = nullptr;
        old->release();
    }
}

int SoundBLL::playEffect(const std::string& path) {
    if (isEffectMute())
        setEffectMute(true);
    return engine::AudioPlayer::instance().playEffect(path, false);
}

void SoundBLL::preloadEffect(const std::string& path) {
    engine::AudioPlayer::instance().preloadEffect(path);
}

void SoundBLL::playbackground(const std::string& path) {
    if (isMusicMute())
        setMusicMute(true);
    if (path == getcurrBackground())
        return;
    setcurrBackground(path);
    engine::AudioPlayer::instance().playMusic(path, true);
}

bool SoundBLL::isMusicMute() const {
    return !isSoundFirstRun() && readKey(kMusicVolKey) == 0;
}

void SoundBLL::setMusicMute(bool mute) {
    const float volume = mute ? 0.0f : 1.0f;
    engine::AudioPlayer::instance().setMusicVolume(volume);
    saveMusicVol(volume);
    setSoundAlreadRun();
}

bool SoundBLL::isEffectMute() const {
    return !isFirstRun() && readKey(kEffectVolKey) == 0;
}

void SoundBLL::setEffectMute(bool mute) {
    const float volume = mute ? 0.0f : 1.0f;
    engine::AudioPlayer::instance().setEffectsVolume(volume);
    saveEffectVol(volume);
    setAlreadRun();
}

void SoundBLL::saveMusicVol(float volume) {
    writeKey(kMusicVolKey, wholeVolume(volume));
}

void SoundBLL::saveEffectVol(float volume) {
    writeKey(kEffectVolKey, wholeVolume(volume));
}

bool SoundBLL::isFirstRun() const {
    return readKey(kEffectSwitchUsedKey) == 0;
}

void SoundBLL::setAlreadRun() {
    writeKey(kEffectSwitchUsedKey, 1);
}

bool SoundBLL::isSoundFirstRun() const {
    return readKey(kMusicSwitchUsedKey) == 0;
}

void SoundBLL::setSoundAlreadRun() {
    writeKey(kMusicSwitchUsedKey, 1);
}

void SoundBLL::setMusicPause() {
    engine::AudioPlayer::instance().pauseMusic();
}

void SoundBLL::setMusicResume() {
    engine::AudioPlayer::instance().resumeMusic();
}
