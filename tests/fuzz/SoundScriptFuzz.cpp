// The sound-design sources the sound generator reads (res/sound-design/*.snd).
#include <string>

#include "FuzzSupport.h"
#include "tools/soundgen/SoundScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = soundgen::parseSoundScript(text, "fuzz.snd", error);
    if (!script) {
        if (error.empty())
            __builtin_trap();  // every refusal names its line
        return 0;
    }
    for (const auto& sound : script->sounds) {
        if (script->findSound(sound.name) == nullptr)
            __builtin_trap();
    }
    return 0;
}
