// The 2000-sprite workload drawn with SFML into an offscreen sf::RenderTexture, for comparison with the
// engine's BM_Scene2000Sprites: once as 2000 sf::Sprite draws, once as one sf::VertexArray of the same
// quads (SFML's fast path). Both start 60 frames into the motion, as the engine's benchmarks do. SFML needs
// an X display for its GL context: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <cmath>
#include <vector>

#include "bench/sprites/SpriteBenchSetup.h"

namespace {

// Back and forth over two seconds: 0 -> 1 in the first, 1 -> 0 in the second.
float triangle(float seconds) {
    float phase = std::fmod(seconds, 2.0f);
    return phase < 1.0f ? phase : 2.0f - phase;
}

// SFML objects are made once for the process: SFML opens an X display connection per context and some
// set-ups refuse a second round of them.
struct SfmlWorkload {
    sf::RenderTexture target;
    sf::Texture atlas;
    std::vector<benchsetup::SpriteSpec> specs;
    std::vector<sf::Sprite> sprites;
    sf::VertexArray quads{sf::Quads};
    bool ready = false;

    SfmlWorkload() {
        if (!target.create(static_cast<unsigned>(benchsetup::kScreenWidth),
                           static_cast<unsigned>(benchsetup::kScreenHeight)))
            return;
        sf::Image image;
        std::vector<std::uint8_t> pixels = benchsetup::makeAtlas();
        image.create(benchsetup::kAtlasSize, benchsetup::kAtlasSize, pixels.data());
        atlas.loadFromImage(image);
        atlas.setSmooth(true);
        specs = benchsetup::makeSprites();
        sprites.reserve(specs.size());
        for (const benchsetup::SpriteSpec& item : specs) {
            int fx = (item.frame % benchsetup::kFramesPerRow) * benchsetup::kFrameSize;
            int fy = (item.frame / benchsetup::kFramesPerRow) * benchsetup::kFrameSize;
            sf::Sprite sprite(atlas, sf::IntRect(fx, fy, benchsetup::kFrameSize, benchsetup::kFrameSize));
            sprite.setOrigin(benchsetup::kFrameSize / 2.0f, benchsetup::kFrameSize / 2.0f);
            sprites.push_back(sprite);
        }
        quads.resize(4 * sprites.size());
        ready = true;
    }

    // The same motion the engine's actions give: turning, moving back and forth (SFML's y runs down).
    void move(float time) {
        const float t = triangle(time);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const benchsetup::SpriteSpec& item = specs[i];
            sprites[i].setPosition(item.x + item.moveX * t,
                                   benchsetup::kScreenHeight - (item.y + item.moveY * t));
            sprites[i].setRotation(std::fmod(item.degreesPerSecond * time, 360.0f));
        }
    }
};

SfmlWorkload& sharedWorkload() {
    static SfmlWorkload workload;
    return workload;
}

// Frames of motion before the timing starts, as in the engine's sprite benchmarks.
constexpr int kWarmUpFrames = 60;

void BM_Sfml2000Sprites(benchmark::State& state) {
    SfmlWorkload& workload = sharedWorkload();
    if (!workload.ready) {
        state.SkipWithError("no SFML render texture (is there an X display?)");
        return;
    }
    sf::RenderTexture& target = workload.target;
    std::vector<sf::Sprite>& sprites = workload.sprites;
    float time = kWarmUpFrames * benchsetup::kStepSeconds;
    for (auto _ : state) {
        time += benchsetup::kStepSeconds;
        workload.move(time);
        target.clear(sf::Color::Black);
        for (const sf::Sprite& sprite : sprites)
            target.draw(sprite);
        target.display();
        glFinish();
    }
}
BENCHMARK(BM_Sfml2000Sprites)->Unit(benchmark::kMillisecond);

// The same sprites put into one sf::VertexArray every frame (each sprite's own transform applied to its
// four corners) and drawn with one draw call.
void BM_SfmlVertexArray2000(benchmark::State& state) {
    SfmlWorkload& workload = sharedWorkload();
    if (!workload.ready) {
        state.SkipWithError("no SFML render texture (is there an X display?)");
        return;
    }
    sf::RenderTexture& target = workload.target;
    sf::VertexArray& quads = workload.quads;
    const std::vector<sf::Sprite>& sprites = workload.sprites;
    sf::RenderStates states;
    states.texture = &workload.atlas;
    float time = kWarmUpFrames * benchsetup::kStepSeconds;
    for (auto _ : state) {
        time += benchsetup::kStepSeconds;
        workload.move(time);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const sf::Sprite& sprite = sprites[i];
            const sf::Transform& transform = sprite.getTransform();
            const sf::IntRect r = sprite.getTextureRect();
            const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
            const float u0 = static_cast<float>(r.left), v0 = static_cast<float>(r.top);
            sf::Vertex* v = &quads[4 * i];
            v[0] = sf::Vertex(transform.transformPoint(0, 0), sf::Vector2f(u0, v0));
            v[1] = sf::Vertex(transform.transformPoint(w, 0), sf::Vector2f(u0 + w, v0));
            v[2] = sf::Vertex(transform.transformPoint(w, h), sf::Vector2f(u0 + w, v0 + h));
            v[3] = sf::Vertex(transform.transformPoint(0, h), sf::Vector2f(u0, v0 + h));
        }
        target.clear(sf::Color::Black);
        target.draw(quads, states);
        target.display();
        glFinish();
    }
}
BENCHMARK(BM_SfmlVertexArray2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
