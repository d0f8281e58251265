// Feeds arbitrary bytes to the particle description reader (through the dictionary-file parser) and runs a
// few frames of any description that parses: positions and sizes must stay finite, the count within max.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/scene/ParticleDescription.h"
#include "engine/scene/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Value root = engine::DictionaryFile::parse(text, "fuzz.plist");
    auto description = engine::ParticleDescription::fromMap(root.asMap(), "fx/fuzz.plist");
    if (!description)
        return 0;
    engine::ParticleEmitter emitter(*description);
    for (int frame = 0; frame < 8; ++frame) {
        emitter.update(1.0f / 60.0f, engine::Point{100, 100});
        if (emitter.count() > static_cast<std::size_t>(description->maxParticles))
            __builtin_trap();
    }
    for (const auto& p : emitter.particles())
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.size))
            __builtin_trap();
    return 0;
}
