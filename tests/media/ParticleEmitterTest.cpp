/*
 * Checks particle effects from file to motion. A dictionary file is parsed into a value map,
 * fromMap() turns the map into a description with defaults for absent or bad keys, and an emitter
 * built from that description moves particles one update at a time. The emitter draws from the
 * engine's shared random generator, so repeatable runs seed it first. The last test sends damaged
 * input down the same path and requires finite numbers from whatever still parses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/DictionaryFile.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/ParticleDescription.h"
#include "engine/scene/ParticleEmitter.h"

namespace {

using engine::ParticleDescription;
using engine::ParticleEmitter;
using engine::Point;

const std::string kFixture = std::string(QUARRION_TEST_DATA_DIR) + "/media/sparks.plist";
constexpr float kFrame = 1.0f / 60.0f;

// Collects messages of each level in place of the normal log output while it lives. The sink
// points to this object, so the destructor has to remove it.
class QuietLog {
  public:
    QuietLog() {
        engine::setLogSink(
            [this](engine::LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    }
    ~QuietLog() { engine::setLogSink({}); }
    std::vector<std::string> lines;
};

TEST(ParticleDescription, ReadsKeysDefaultsAndRejectsBadValues) {
    auto d = ParticleDescription::load(kFixture);
    ASSERT_TRUE(d);
    // The file gives the texture relative to its own folder, and loading joins the two.
    EXPECT_EQ(d->texture, std::string(QUARRION_TEST_DATA_DIR) + "/media/spark.png");
    EXPECT_EQ(d->maxParticles, 50);
    EXPECT_FLOAT_EQ(d->emissionRate, 40.0f);
    EXPECT_FLOAT_EQ(d->gravity.y, -40.0f);
    EXPECT_FLOAT_EQ(d->startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(d->endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(d->positionVariance.x, 20.0f);
    EXPECT_EQ(d->blendSource, "srcAlpha");
    EXPECT_EQ(d->blendDestination, "one");

    // Only the texture: every other key at its default (emission rate maxParticles / life, end = start).
    engine::ValueMap minimal{{"texture", engine::Value("p.png")}, {"life", engine::Value(2.0)}};
    auto m = ParticleDescription::fromMap(minimal, "fx/min.plist");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->texture, "fx/p.png");
    EXPECT_EQ(m->maxParticles, 100);
    // The default rate is maxParticles / life, here 100 / 2 = 50 per second, so it has to be
    // worked out after both are known.
    EXPECT_FLOAT_EQ(m->emissionRate, 50.0f);
    EXPECT_FLOAT_EQ(m->angle, 90.0f);
    EXPECT_FLOAT_EQ(m->endSize, m->startSize);
    EXPECT_EQ(m->endColor, m->startColor);
    EXPECT_EQ(m->blendDestination, "oneMinusSrcAlpha");

    // Wrong types and out-of-range values keep the default, each with a log line naming file and key.
    struct Bad {
        const char* key;
        engine::Value value;
    };
    // The entries cover numbers below and above the allowed range, a wrong type, a point text that
    // breaks off, a list too short for a colour and an unknown blend name.
    const std::vector<Bad> bads = {{"maxParticles", engine::Value(0)},
                                   {"maxParticles", engine::Value(1000000)},
                                   {"speed", engine::Value("fast")},
                                   {"life", engine::Value(-1.0)},
                                   {"gravity", engine::Value("{1,")},
                                   {"gravity", engine::Value(3)},
                                   {"startColor", engine::Value(engine::ValueList{engine::Value(1)})},
                                   {"blendSource", engine::Value("sometimes")},
                                   {"endSize", engine::Value(-5.0)},
                                   {"angle", engine::Value(1e30)}};
    const engine::ValueMap textureOnly{{"texture", engine::Value("p.png")}};
    // Defaults are read from a parsed minimal map, so this test needs no change when a default
    // value does.
    const ParticleDescription defaults = *ParticleDescription::fromMap(textureOnly, "fx/min.plist");
    for (const Bad& bad : bads) {
        engine::ValueMap map = textureOnly;
        map[bad.key] = bad.value;
        // A new log for each case, so the count of exactly one line below belongs to this value
        // alone.
        QuietLog log;
        auto r = ParticleDescription::fromMap(map, "fx/bad.plist");
        // A bad optional value must not reject the whole description; a missing texture does, as
        // checked further down.
        ASSERT_TRUE(r) << bad.key;
        // The fields are compared in each case, not just the bad one, so a value that spills over
        // into another field is caught too.
        EXPECT_EQ(r->maxParticles, defaults.maxParticles) << bad.key;
        EXPECT_FLOAT_EQ(r->speed, defaults.speed) << bad.key;
        EXPECT_FLOAT_EQ(r->life, defaults.life) << bad.key;
        EXPECT_EQ(r->gravity, defaults.gravity) << bad.key;
        EXPECT_EQ(r->startColor, defaults.startColor) << bad.key;
        EXPECT_EQ(r->blendSource, defaults.blendSource) << bad.key;
        EXPECT_FLOAT_EQ(r->endSize, defaults.endSize) << bad.key;
        EXPECT_FLOAT_EQ(r->angle, defaults.angle) << bad.key;
        ASSERT_EQ(log.lines.size(), 1u) << bad.key;
        EXPECT_NE(log.lines[0].find("fx/bad.plist"), std::string::npos);
        EXPECT_NE(log.lines[0].find(bad.key), std::string::npos);
    }

    QuietLog log;
    // The texture is the one key without a default, so a map that lacks it gives no description.
    EXPECT_FALSE(ParticleDescription::fromMap({{"maxParticles", engine::Value(5)}}, "fx/none.plist"));
    EXPECT_FALSE(ParticleDescription::load("imgs/no_such_particles.plist"));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("imgs/no_such_particles.plist"), std::string::npos);
}

// Simulates the given number of frames from a seed and returns the particles alive at the end. The
// largest count seen after an update goes out through peak, since the final count may be lower.
std::vector<ParticleEmitter::Particle> run(const ParticleDescription& d, int frames, std::uint64_t seed,
                                           std::size_t& peak) {
    // Seeding has to come before the emitter is built and updated, or random numbers used earlier
    // would change the run.
    engine::Random::seed(seed);
    ParticleEmitter emitter(d);
    peak = 0;
    for (int i = 0; i < frames; ++i) {
        emitter.update(kFrame, Point{640, 100});
        peak = std::max(peak, emitter.count());
    }
    return emitter.particles();
}

TEST(ParticleEmitter, SeededRunRepeatsAndStaysWithinMax) {
    auto d = ParticleDescription::load(kFixture);
    ASSERT_TRUE(d);
    std::size_t peakA = 0, peakB = 0, peakC = 0;
    // 180 frames at 1/60 s are three seconds, long enough for early particles to die and be
    // replaced.
    auto a = run(*d, 180, 42, peakA);
    auto b = run(*d, 180, 42, peakB);
    auto c = run(*d, 180, 43, peakC);
    // Equal sizes have to be certain before the loop indexes both lists.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, with no tolerance, because equal seeds must lead to the same
        // calculations.
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].size, b[i].size) << i;
        EXPECT_EQ(a[i].color, b[i].color) << i;
    }
    EXPECT_NE(a[0].position, c[0].position);
    // 40 per second for lives of 1..2 s would want up to 80 alive; the pool holds 50.
    EXPECT_EQ(peakA, 50u);

    // A burst far above the maximum fills the pool exactly and never beyond.
    ParticleDescription burst = *d;
    // At 1/60 s per frame this asks for about 1667 births each update, against room for 30.
    burst.emissionRate = 100000;
    burst.maxParticles = 30;
    std::size_t peak = 0;
    auto full = run(burst, 30, 1, peak);
    EXPECT_EQ(peak, 30u);
    EXPECT_EQ(full.size(), 30u);
}

TEST(ParticleEmitter, MotionSizeAndColourFollowTheDescription) {
    ParticleDescription d;
    d.texture = "p.png";
    // With one slot and about 16 births due in the first frame, the particle is born in the first
    // update. No variance is set, so its path can be worked out by hand.
    d.maxParticles = 1;
    d.emissionRate = 1000;
    d.life = 1.0f;
    d.angle = 90.0f;  // counter-clockwise from +x: straight up
    d.speed = 120.0f;
    d.startSize = 10.0f;
    d.endSize = 30.0f;
    d.startColor = {1, 1, 1, 1};
    d.endColor = {0, 0, 1, 0};
    ParticleEmitter emitter(d);
    emitter.update(kFrame, Point{100, 100});  // born here, not moved yet
    ASSERT_EQ(emitter.count(), 1u);
    // 30 frames are 0.5 s, half of the one-second life. The particle rises 120 * 0.5 = 60 points,
    // the size goes from 10 towards 30 and reaches 20, and red and alpha fall from 1 to 0.5.
    for (int i = 0; i < 30; ++i)
        emitter.update(kFrame, Point{500, 500});  // moving the emitter leaves the particle alone
    const ParticleEmitter::Particle& p = emitter.particles()[0];
    EXPECT_NEAR(p.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(p.position.y, 100.0f + 120.0f * 0.5f, 1e-2f);
    EXPECT_NEAR(p.size, 20.0f, 1e-2f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    // Blue is 1 at both ends, so it must not change on the way.
    EXPECT_NEAR(p.color.b, 1.0f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);

    // A finite duration stops births; the system finishes once the last particle dies.
    d.durationSeconds = 0.1f;
    d.maxParticles = 10;
    // 0.1 s at 30 per second gives about three births, the last near frame 6. With a life of 60
    // frames, the system ends at around frame 66, between the two limits below.
    d.emissionRate = 30;
    ParticleEmitter timed(d);
    int frames = 0;
    // The limit of 600 frames turns an emitter that never finishes into a failed check instead of
    // an endless loop.
    while (!timed.isFinished() && frames < 600) {
        timed.update(kFrame, Point{});
        ++frames;
    }
    EXPECT_TRUE(timed.isFinished());
    EXPECT_FALSE(timed.isEmitting());
    EXPECT_GE(frames, 60);  // the last particle lives a full second
    EXPECT_LT(frames, 80);
}

// Truncated and random description files give an error or a description, never a crash, and any
// description that parses simulates to finite numbers.
TEST(ParticleDescription, TruncatedAndRandomFilesNeverCrash) {
    QuietLog log;
    const std::string text = engine::FileSystem::instance().readText(kFixture);
    ASSERT_FALSE(text.empty());
    // An assertion inside the lambda leaves just the lambda, so a bad number fails the test but
    // the remaining inputs still run.
    auto simulate = [](const ParticleDescription& d) {
        ParticleEmitter e(d);
        for (int i = 0; i < 5; ++i)
            e.update(kFrame, Point{});
        for (const auto& p : e.particles())
            ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.size));
    };
    // Steps of 3 still spread cuts over the whole file at a third of the runs.
    for (std::size_t cut = 0; cut < text.size(); cut += 3) {
        engine::Value root =
            engine::DictionaryFile::parse(std::string_view(text).substr(0, cut), "cut.plist");
        // These cuts lose more than ten characters from the end and must not parse. Shorter losses
        // aren't judged.
        if (cut + 10 < text.size()) {
            EXPECT_TRUE(root.isNull()) << cut;
        }
        if (auto d = ParticleDescription::fromMap(root.asMap(), "cut.plist"))
            simulate(*d);
    }
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        // Starts from the intact text each round, so damage doesn't build up and the file stays
        // close to valid.
        std::string mutated = text;
        for (int k = 0; k < 3; ++k)
            mutated[rng() % mutated.size()] = static_cast<char>(rng());
        engine::Value root = engine::DictionaryFile::parse(mutated, "mutated.plist");
        if (auto d = ParticleDescription::fromMap(root.asMap(), "mutated.plist"))
            simulate(*d);
        // Between 0 and 299 bytes. Noise must never give a description, unlike the mutated file,
        // which may.
        std::string noise(rng() % 300, '\0');
        for (char& ch : noise)
            ch = static_cast<char>(rng());
        EXPECT_FALSE(
            ParticleDescription::fromMap(engine::DictionaryFile::parse(noise, "noise").asMap(), "noise"));
    }
}

}  // namespace
