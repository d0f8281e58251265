// Per-frame CPU cost of text labels and particles: layout and quad recording, without GL submission
// (a headless GL context exists so the atlas and textures can be made).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchContext.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// On failure the run is already marked as skipped, but the caller still has to return by itself.
bool ensureContext(benchmark::State& state) {
    if (!benchGlContext()) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    return true;
}

// The battle HUD case: 200 labels whose numbers change every frame.
void BM_Labels200(benchmark::State& state) {
    setLogLevel(LogLevel::Error);
    if (!ensureContext(state))
        return;
    const std::string font = std::string(QUARRION_RES_DIR) + "/font/hanzhen.TTF";
    Scene* scene = Scene::create();
    // This reference is given back on both ways out from here: when the font is missing and at the
    // end.
    scene->retain();
    std::vector<Label*> labels;
    // A grid of 20 columns and 10 rows, 60 apart: label 199 is at (1180, 580), so all fit in 1280
    // by 720.
    for (int i = 0; i < 200; ++i) {
        Label* label = Label::create("0", font, 24);
        if (!label) {
            state.SkipWithError("font/hanzhen.TTF missing (build the resources)");
            scene->release();
            return;
        }
        label->setPosition(static_cast<float>(40 + (i % 20) * 60), static_cast<float>(40 + (i / 20) * 60));
        scene->addChild(label);
        labels.push_back(label);
    }
    Renderer renderer;
    const ShowAllViewport viewport = ShowAllViewport::compute({1280, 720}, 1280, 720);
    int frame = 0;
    std::size_t quads = 0;
    for (auto _ : state) {
        ++frame;
        // A label's number moves by 37 each frame, modulo 100000, so its text differs from the
        // frame before and setText cannot be given the same string twice running. In frame 1,
        // label 0 shows 37 and label 199 shows 37 + 20099 = 20136.
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setText(std::to_string((frame * 37 + static_cast<int>(i) * 101) % 100000));
        renderer.beginFrame(viewport);
        scene->visit(renderer, Transform2D::identity(), Color::white(), 255);
        // The counts are read before discardFrame drops the recording, which is never submitted to
        // GL.
        quads = renderer.recordedQuads();
        state.counters["batches"] = static_cast<double>(renderer.recordedBatches());
        renderer.discardFrame();
    }
    state.counters["quads"] = static_cast<double>(quads);
    scene->release();
    ReleasePool::instance().drain();
}
BENCHMARK(BM_Labels200)->Unit(benchmark::kMicrosecond);

// One system of 1000 live particles: simulation step plus its quad batch.
void BM_Particles1000(benchmark::State& state) {
    setLogLevel(LogLevel::Error);
    if (!ensureContext(state))
        return;
    ParticleDescription d;
    d.texture = std::string(QUARRION_RES_DIR) + "/imgs/kaipian_lizi_2.png";
    // At 2000 particles a second the limit of 1000 is reached after about half a second. Lives of
    // around 4 seconds end at roughly 250 a second, far below the emission rate, so the system
    // stays close to full.
    d.maxParticles = 1000;
    d.emissionRate = 2000;
    d.life = 4.0f;
    d.lifeVariance = 0.5f;
    d.speed = 60;
    d.speedVariance = 20;
    // A spread of 180 degrees to either side covers the full circle.
    d.angleVariance = 180;
    d.gravity = {0, -10};
    d.radialAccel = 5;
    d.tangentialAccel = 3;
    d.endSize = 4;
    d.endColor = {1, 0.5f, 0.2f, 0};
    // Seeded before the system is made and warmed up, so that each run draws the same random
    // sequence.
    Random::seed(1);
    ParticleSystem* system = ParticleSystem::create(d);
    if (!system) {
        state.SkipWithError("particle picture missing (build the resources)");
        return;
    }
    // The system is not added to a scene, so this reference is what holds it until the release
    // below.
    system->retain();
    system->setPosition(640, 360);
    // One simulated second of warm-up: long enough to fill the system, and shorter than the
    // shortest life of 3.5 seconds.
    for (int i = 0; i < 60; ++i)
        system->update(1.0f / 60.0f);
    Renderer renderer;
    const ShowAllViewport viewport = ShowAllViewport::compute({1280, 720}, 1280, 720);
    for (auto _ : state) {
        system->update(1.0f / 60.0f);
        renderer.beginFrame(viewport);
        system->visit(renderer, Transform2D::identity(), Color::white(), 255);
        renderer.discardFrame();
    }
    state.counters["particles"] = static_cast<double>(system->particleCount());
    system->release();
    ReleasePool::instance().drain();
}
BENCHMARK(BM_Particles1000)->Unit(benchmark::kMicrosecond);

}  // namespace
