// The art sources the asset generator reads: an actor definition and a movement-template file. The input
// is split at the first "\n--\n": the part before is read as an actor (res/art/actors/NAME.json), the part
// after as the movement templates (res/art/movements/FAMILY.json), whose every template is then built on
// the rig of a real actor of the checkout. A definition that reads is also drawn into a sheet.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "tools/assetgen/Character.h"
#include "tools/assetgen/HumanoidRig.h"
#include "tools/assetgen/MovementLibrary.h"
#include "tools/assetgen/SheetPacker.h"

namespace {

std::string writeScratch(const std::string& name, std::string_view text) {
    const std::string path = fuzz::scratchFolder() + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

struct RealActor {
    Character character;
    Rig rig;
    SheetPacker sheet;
    bool ok = false;
};

const RealActor& realActor() {
    static RealActor actor = [] {
        RealActor a;
        std::string error;
        a.ok = Character::load(QUARRION_SOURCE_DIR "/res/art/actors/kelm_hero_1.json", "kelm_hero_1",
                               &a.character, &error) &&
               buildRig(a.character, a.sheet, &a.rig, &error);
        if (!a.ok)
            __builtin_trap();  // the checkout's own actor must read
        return a;
    }();
    return actor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const RealActor& actor = realActor();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string_view templates;
    if (const auto cut = text.find("\n--\n"); cut != std::string_view::npos) {
        templates = text.substr(cut + 4);
        text = text.substr(0, cut);
    }
    std::string error;
    Character character;
    if (Character::load(writeScratch("fuzz_actor.json", text), "fuzz_actor", &character, &error)) {
        SheetPacker sheet;
        Rig rig;
        (void)buildRig(character, sheet, &rig, &error);
    }
    MovementLibrary library;
    if (!library.load(writeScratch("fuzz_movements.json", templates), &error))
        return 0;
    const MovementLibrary::Names names{"HIT", "HITDOWN", 3};
    for (const auto& [role, templ] : actor.character.moves) {
        arm::Movement movement;
        (void)library.build(templ, role, actor.character, actor.rig, names, &movement, &error);
    }
    for (const char* templ : {"idle_ready", "run", "attack_1", "hurt", "die"}) {
        arm::Movement movement;
        (void)library.build(templ, templ, actor.character, actor.rig, names, &movement, &error);
    }
    return 0;
}
