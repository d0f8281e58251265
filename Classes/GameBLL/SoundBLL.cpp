/*
 * Plays effects and looping music through the engine's audio player, working the volume out afresh
 * from the key-value store at each playback. Each channel has three stored values: an on/off
 * volume, a flag that its switch was used, and a level. The two play calls turn these into a
 * player volume before they start the sound. The mute setters write the switch and its flag, the
 * level setters write the level, and a channel that is on follows either change at once.
 */
#include "Classes/GameBLL/SoundBLL.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace {

constexpr const char* kMusicVolKey = "musicVol";
constexpr const char* kEffectVolKey = "effectVol";
constexpr const char* kEffectSwitchUsedKey = "kFirstRunSoundSet";
constexpr const char* kMusicSwitchUsedKey = "kFirstSoundRunSoundSet";
constexpr const char* kMusicLevelKey = "musicLevel";
constexpr const char* kEffectLevelKey = "effectLevel";

SoundBLL* instance = nullptr;

// The out-of-range stored levels already logged (key, value), for as long as the sound manager lives.
std::set<std::pair<std::string, int>>& reportedLevels() {
    static std::set<std::pair<std::string, int>> reported;
    return reported;
}

int readKey(const char* key) {
    return engine::KeyValueStore::instance().getInt(key, 0);
}

// The store writes its file on every set; a value it already holds is not written again (a muted channel
// re-applies its switch before every sound).
void writeKey(const char* key, int value) {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    // getInt falls back to the new value here, so without has() a missing key would look already
    // written and would not be stored.
    if (store.has(key) && store.getInt(key, value) == value)
        return;
    store.setInt(key, value);
}

// The stored value itself is left alone: -5 keeps reading as 0 and 250 as 100.
int readLevel(const char* key) {
    const int level = engine::KeyValueStore::instance().getInt(key, SoundBLL::kMaxLevel);
    if (level >= 0 && level <= SoundBLL::kMaxLevel)
        return level;
    const int clamped = level < 0 ? 0 : SoundBLL::kMaxLevel;
    // Once per key and value: the levels are read before every sound.
    if (reportedLevels().emplace(key, level).second)
        ENGINE_LOG_WARN("sound", "stored %s %d is outside 0..%d; %d is used", key, level, SoundBLL::kMaxLevel,
                        clamped);
    return clamped;
}

int clampLevel(int level) {
    return level < 0 ? 0 : (level > SoundBLL::kMaxLevel ? SoundBLL::kMaxLevel : level);
}

float levelVolume(int level) {
    return static_cast<float>(level) / static_cast<float>(SoundBLL::kMaxLevel);
}

// Truncates, so 0.9 is stored as 0 and reads back as off. NaN and infinity have no int value and
// converting them is undefined, so they become 0.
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

// The pointer is cleared before release(), so code run by the release cannot reach the old object
// through it. Emptying the reported set lets the next manager log bad levels again.
void SoundBLL::destroyInstance() {
    reportedLevels().clear();
    if (SoundBLL* old = instance) {
        instance = nullptr;
        old->release();
    }
}

int SoundBLL::playEffect(const std::string& path) {
    if (isEffectMute())
        setEffectMute(true);
    else
        engine::AudioPlayer::instance().setEffectsVolume(levelVolume(getEffectLevel()));
    return engine::AudioPlayer::instance().playEffect(path, false);
}

void SoundBLL::preloadEffect(const std::string& path) {
    engine::AudioPlayer::instance().preloadEffect(path);
}

// The volume is applied before the path check, so asking for the current track again still
// refreshes the volume without restarting the music.
void SoundBLL::playbackground(const std::string& path) {
    if (isMusicMute())
        setMusicMute(true);
    else
        engine::AudioPlayer::instance().setMusicVolume(levelVolume(getMusicLevel()));
    if (path == getcurrBackground())
        return;
    setcurrBackground(path);
    engine::AudioPlayer::instance().playMusic(path, true);
}

// In an empty store musicVol reads 0, which alone would mean muted; the unset flag makes the
// answer false.
bool SoundBLL::isMusicMute() const {
    return !isSoundFirstRun() && readKey(kMusicVolKey) == 0;
}

void SoundBLL::setMusicMute(bool mute) {
    const float volume = mute ? 0.0f : 1.0f;
    engine::AudioPlayer::instance().setMusicVolume(mute ? 0.0f : levelVolume(getMusicLevel()));
    // The volume key is written before the flag: a set flag with musicVol still missing would read
    // as muted.
    saveMusicVol(volume);
    setSoundAlreadRun();
}

bool SoundBLL::isEffectMute() const {
    return !isFirstRun() && readKey(kEffectVolKey) == 0;
}

void SoundBLL::setEffectMute(bool mute) {
    const float volume = mute ? 0.0f : 1.0f;
    engine::AudioPlayer::instance().setEffectsVolume(mute ? 0.0f : levelVolume(getEffectLevel()));
    saveEffectVol(volume);
    setAlreadRun();
}

void SoundBLL::saveMusicVol(float volume) {
    writeKey(kMusicVolKey, wholeVolume(volume));
}

void SoundBLL::saveEffectVol(float volume) {
    writeKey(kEffectVolKey, wholeVolume(volume));
}

int SoundBLL::getMusicLevel() const {
    return readLevel(kMusicLevelKey);
}

int SoundBLL::getEffectLevel() const {
    return readLevel(kEffectLevelKey);
}

void SoundBLL::setMusicLevel(int level) {
    level = clampLevel(level);
    writeKey(kMusicLevelKey, level);
    // A muted channel only has its level stored. setMusicMute(false) reads it later, so 35 chosen
    // while muted then plays at 0.35.
    if (!isMusicMute())
        engine::AudioPlayer::instance().setMusicVolume(levelVolume(level));
}

void SoundBLL::setEffectLevel(int level) {
    level = clampLevel(level);
    writeKey(kEffectLevelKey, level);
    if (!isEffectMute())
        engine::AudioPlayer::instance().setEffectsVolume(levelVolume(level));
}

// Concerns the effects switch alone; isSoundFirstRun is the counterpart for music.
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
