// The 2000-sprite workload drawn with SFML's sf::Sprite into an offscreen sf::RenderTexture, for comparison
// with the engine's BM_Scene2000Sprites. SFML needs an X display for its GL context: run under xvfb-run.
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
        ready = true;
    }
};

void BM_Sfml2000Sprites(benchmark::State& state) {
    static SfmlWorkload workload;
    if (!workload.ready) {
        state.SkipWithError("no SFML render texture (is there an X display?)");
        return;
    }
    sf::RenderTexture& target = workload.target;
    std::vector<benchsetup::SpriteSpec>& specs = workload.specs;
    std::vector<sf::Sprite>& sprites = workload.sprites;
    float time = 0.0f;
    for (auto _ : state) {
        // The same motion the engine's actions give: turning, moving back and forth (SFML's y runs down).
        time += benchsetup::kStepSeconds;
        float t = triangle(time);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const benchsetup::SpriteSpec& item = specs[i];
            sprites[i].setPosition(item.x + item.moveX * t,
                                   benchsetup::kScreenHeight - (item.y + item.moveY * t));
            sprites[i].setRotation(std::fmod(item.degreesPerSecond * time, 360.0f));
        }
        target.clear(sf::Color::Black);
        for (const sf::Sprite& sprite : sprites)
            target.draw(sprite);
        target.display();
        glFinish();
    }
}
BENCHMARK(BM_Sfml2000Sprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
