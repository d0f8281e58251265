// BM_Armatures100: 100 armatures of 15 bones, each playing a looping movement, stepped, visited and batched
// into the renderer's quad list once per iteration (one frame). The frame is discarded, not drawn, so GL
// time is left out; a headless GL context exists only because the standard program is looked up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchContext.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"

namespace {

using namespace engine;

constexpr int kBones = 15;
constexpr int kArmatures = 100;

// The skeleton, its parent links and the movement tracks all refer to bones by this name, b0 to
// b14, so they have to agree on it.
std::string boneName(int i) {
    std::string name = "b";
    name += std::to_string(i);
    return name;
}

// A skeleton of a spine of 5 bones with two limbs of 5 bones each; every bone shows one frame and every
// bone is keyed (6 keyframes, eased) in both movements.
std::string benchArmature() {
    nlohmann::json bones = nlohmann::json::array();
    for (int i = 0; i < kBones; ++i) {
        // Bone 0 is the root, 5 and 10 hang from it as the first bones of the limbs, and the
        // others follow their predecessor: 7 hangs from b6.
        std::string parent = i == 0 ? "" : (i % 5 == 0 ? "b0" : boneName(i - 1));
        bones.push_back({{"name", boneName(i)},
                         {"parent", parent},
                         {"x", 10},
                         {"y", 4 * (i % 3)},
                         {"z", i % 4 - 1},
                         {"displays", {{{"frame", "bench_" + std::to_string(i % 5) + ".png"}}}}});
    }
    nlohmann::json movements = nlohmann::json::array();
    for (const char* name : {"run", "attack"}) {
        nlohmann::json tracks = nlohmann::json::array();
        for (int i = 0; i < kBones; ++i) {
            nlohmann::json keys = nlohmann::json::array();
            // Six keys, 8 frames apart, run from 0 to 40, so the last one falls on the movement's
            // duration. Rotation alternates round the bone's index: bone 3 swings between -17 and
            // 23.
            for (int k = 0; k <= 5; ++k) {
                keys.push_back({{"frame", k * 8},
                                {"rotation", (k % 2 ? 20 : -20) + i},
                                {"x", k},
                                {"scaleX", 1 + 0.02 * k},
                                {"tween", "sineInOut"}});
            }
            nlohmann::json track = {{"bone", boneName(i)}, {"keyframes", keys}};
            // A single bone carries an event, at frame 20 of both movements, so frame callbacks
            // are part of the measured work without dominating it.
            if (i == 3)
                track["events"] = {{{"frame", 20}, {"name", "step"}}};
            tracks.push_back(track);
        }
        movements.push_back({{"name", name}, {"duration", 40}, {"loop", true}, {"tracks", tracks}});
    }
    // The sheet list is empty because the benchmark registers its frames by hand.
    nlohmann::json file = {{"format", "quarrion-armature"},
                           {"version", 1},
                           {"sheets", nlohmann::json::array()},
                           {"armatures", {{{"name", "bench"}, {"bones", bones}, {"movements", movements}}}}};
    return file.dump();
}

void BM_Armatures100(benchmark::State& state) {
    setLogLevel(LogLevel::Error);
    Window* window = benchGlContext();
    if (!window) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // Five frames of one 64 x 64 texture, so sprites batch as in a real sheet.
    Image image;
    image.width = image.height = 64;
    image.rgba.assign(64 * 64 * 4, 255);
    Texture* texture = Texture::create(image, "bench");
    // Names match the ones the bones ask for. The frames are 12 pixels wide, so the fifth covers
    // 48 to 60 and still fits the 64 pixel texture.
    for (int i = 0; i < 5; ++i) {
        SpriteFrameCache::instance().add(
            "bench_" + std::to_string(i) + ".png",
            SpriteFrame::create(texture, Rect(i * 12.0f, 0, 12, 30), {}, {12, 30}));
    }
    auto& registry = ArmatureDataRegistry::instance();
    // Replaces the registry's sheet loader with one that does nothing, so no picture files are
    // needed; the loader set at the end takes its place again.
    registry.setSheetLoader([](const std::string&) {});
    registry.addFileText("bench.csb", benchArmature());

    Scene* scene = Scene::create();
    // The scene is not run by a scene runner, so this reference keeps it alive through the pool
    // drains until the release after the loop.
    scene->retain();
    std::vector<Armature*> armatures;
    int events = 0;
    for (int i = 0; i < kArmatures; ++i) {
        Armature* a = Armature::create("bench");
        // Twenty to a row: number 47 stands at x = 420, y = 280.
        a->setPosition(static_cast<float>(i % 20) * 60.0f, static_cast<float>(i / 20) * 140.0f);
        // The callback writes to a local by reference, so the armatures must not be updated after
        // this function returns.
        a->animation().setFrameCallback([&events](Bone*, const std::string&, int, int) { ++events; });
        a->animation().play(i % 2 ? "run" : "attack");
        // Offsets run from 0 to 0.99 seconds, so the armatures do not all reach their keys and
        // events in the same frame.
        a->animation().update(static_cast<float>(i) / 100.0f);  // spread the phases
        scene->addChild(a);
        armatures.push_back(a);
    }
    // Clears what the setup left in the pool, so the first measured frame does not pay for it.
    ReleasePool::instance().drain();
    Renderer renderer;
    const ShowAllViewport viewport = ShowAllViewport::compute({1280, 720}, 1280, 720);
    std::size_t quads = 0;
    for (auto _ : state) {
        // With no runner stepping the scene, each armature is advanced directly by a sixtieth of a
        // second.
        for (Armature* a : armatures)
            a->update(1.0f / 60.0f);
        renderer.beginFrame(viewport);
        scene->visit(renderer, Transform2D::identity(), Color::white(), 255);
        // Read before the frame is discarded, while the recorded quads are still there; the value
        // also gives the compiler a result it must keep.
        quads = renderer.recordedQuads();
        benchmark::DoNotOptimize(quads);
        renderer.discardFrame();
        // Draining inside the loop stops released objects from piling up over the iterations and
        // counts their cost as part of the frame.
        ReleasePool::instance().drain();
    }
    // Quads are those of the last frame, whereas events is a total that includes any fired while
    // the phases were spread, so it grows with the number of iterations.
    state.counters["quads_per_frame"] = static_cast<double>(quads);
    state.counters["events"] = events;
    // Takedown starts with the scene, which uses the armature data and frames, and only then
    // clears the shared registry and frame cache; the final drain comes last.
    scene->release();
    registry.clear();
    // Leaves a loader that really adds sheets for whatever runs next in the process, skipping a
    // sheet the frame cache already has.
    registry.setSheetLoader([](const std::string& plist) {
        if (!SpriteFrameCache::instance().hasSheet(plist))
            SpriteFrameCache::instance().addSheet(plist);
    });
    SpriteFrameCache::instance().clear();
    ReleasePool::instance().drain();
}
BENCHMARK(BM_Armatures100)->Unit(benchmark::kMicrosecond);

}  // namespace
