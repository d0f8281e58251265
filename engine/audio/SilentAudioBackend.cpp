/*
 * Accepts every request as a success and notes it in record_, ignoring the file path. Music moves
 * between playing, paused and stopped through two flags that are never both set; effects are only
 * logged and have no end of their own.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

bool SilentAudioBackend::playMusic(const std::string& name, const std::string&, bool loop) {
    record_.musicName = name;
    record_.musicLoop = loop;
    record_.musicPlaying = true;
    record_.musicPaused = false;
    ++record_.musicStarts;
    return true;
}

// The name, loop flag and start count stay, so they can still be read after a stop.
void SilentAudioBackend::stopMusic() {
    record_.musicPlaying = false;
    record_.musicPaused = false;
}

// Without this check, pausing while stopped would let a later resume start music.
void SilentAudioBackend::pauseMusic() {
    if (record_.musicPlaying) {
        record_.musicPlaying = false;
        record_.musicPaused = true;
    }
}

void SilentAudioBackend::resumeMusic() {
    if (record_.musicPaused) {
        record_.musicPlaying = true;
        record_.musicPaused = false;
    }
}

bool SilentAudioBackend::playEffect(int id, const std::string& name, const std::string&, bool loop) {
    record_.effectsStarted.push_back({id, name, loop});
    return true;
}

bool SilentAudioBackend::preloadEffect(const std::string& name, const std::string&) {
    record_.preloaded.insert(name);
    return true;
}

void SilentAudioBackend::unloadEffect(const std::string& name, const std::string&) {
    record_.preloaded.erase(name);
}

}  // namespace engine
