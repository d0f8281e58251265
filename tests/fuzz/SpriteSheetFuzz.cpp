// Sprite-sheet dictionary files and the rectangle, point and size texts inside them. The input is read as
// a sheet (every frame's numbers must come out finite) and, whole, as each of the three texts.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/Geometry.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/render/SpriteSheetDescription.h"

namespace {

bool finite(engine::Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool finite(engine::Size s) {
    return std::isfinite(s.width) && std::isfinite(s.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!finite(engine::parsePoint(text)) || !finite(engine::parseSize(text)))
        __builtin_trap();
    const engine::Rect rect = engine::parseRect(text);
    if (!finite(rect.origin) || !finite(rect.size))
        __builtin_trap();

    engine::Value root = engine::DictionaryFile::parse(text, "sheets/fuzz.plist");
    if (!root.isMap())
        return 0;
    auto sheet = engine::SpriteSheetDescription::read(root.asMap(), "sheets/fuzz.plist");
    if (!sheet)
        return 0;
    for (const auto& frame : sheet->frames) {
        if (!finite(frame.rect.origin) || !finite(frame.rect.size) || !finite(frame.offset) ||
            !finite(frame.original))
            __builtin_trap();
    }
    return 0;
}
