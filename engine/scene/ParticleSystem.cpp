/*
 * Puts a ParticleEmitter into the scene tree and draws its particles as one batch of quads.
 * Creation loads the texture, builds the emitter and turns the blend names into factors. While the
 * node is entered, update() passes its position to the emitter as the birth point, and draw()
 * reads the resulting pool without changing it. The emitter and texture exist only after init()
 * has succeeded, and update() and draw() use both without testing them.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Looks the name up by exact, case-sensitive comparison; a name outside the table falls back to
// One.
BlendFactor factorNamed(const std::string& name) {
    static const std::pair<const char*, BlendFactor> kFactors[] = {
        {"zero", BlendFactor::Zero},
        {"one", BlendFactor::One},
        {"srcColor", BlendFactor::SourceColor},
        {"oneMinusSrcColor", BlendFactor::OneMinusSourceColor},
        {"srcAlpha", BlendFactor::SourceAlpha},
        {"oneMinusSrcAlpha", BlendFactor::OneMinusSourceAlpha},
        {"dstAlpha", BlendFactor::DestinationAlpha},
        {"oneMinusDstAlpha", BlendFactor::OneMinusDestinationAlpha},
        {"dstColor", BlendFactor::DestinationColor},
        {"oneMinusDstColor", BlendFactor::OneMinusDestinationColor},
    };
    for (const auto& [n, f] : kFactors)
        if (name == n)
            return f;
    return BlendFactor::One;
}

// Adding 0.5 before the cast rounds to nearest instead of down: 0.5 gives 127.5, then 128. The
// clamp keeps the result within a byte.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    std::optional<ParticleDescription> description = ParticleDescription::load(file);
    if (!description)
        return nullptr;
    return create(*description);
}

ParticleSystem* ParticleSystem::create(const ParticleDescription& description) {
    return finishCreate(new (std::nothrow) ParticleSystem(),
                        [&](ParticleSystem* system) { return system->init(description); });
}

ParticleSystem::~ParticleSystem() {
    if (texture_)
        texture_->release();
}

bool ParticleSystem::init(const ParticleDescription& description) {
    texture_ = TextureCache::instance().load(description.texture);
    // On this path texture_ is null, so the destructor has nothing to release.
    if (!texture_) {
        ENGINE_LOG_ERROR("particles", "particle picture \"%s\" cannot be loaded",
                         description.texture.c_str());
        return false;
    }
    // This reference belongs to the node and is paired with the release in the destructor.
    texture_->retain();
    emitter_ = std::make_unique<ParticleEmitter>(description);
    blend_ = {factorNamed(description.blendSource), factorNamed(description.blendDestination)};
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Mirrors onEnter(): updates stop before the base class leaves, just as they start after it
    // has entered.
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dtSeconds) {
    emitter_->update(dtSeconds, position());
    // Tested after the step, so the node goes in the same update in which the last particle dies.
    // Removal comes last, and no member is used after it.
    if (autoRemove_ && emitter_->isFinished())
        removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const Transform2D& world) {
    const auto& particles = emitter_->particles();
    GLProgram* program = ProgramCache::instance().textured();
    if (particles.empty() || !program)
        return;
    // Particles are in the parent's space: undo this node's own transform.
    const Transform2D toWorld = world * localTransform().inverted();
    const float tw = static_cast<float>(texture_->pixelWidth()),
                th = static_cast<float>(texture_->pixelHeight());
    const float larger = std::max(tw, th);
    if (larger <= 0.0f)
        return;
    // Scales the picture so that its longer side equals the particle's size and its proportions
    // hold. A 64 by 32 texture gives 0.5 and 0.25, so size 16 draws 16 by 8 points.
    const float halfW = 0.5f * tw / larger, halfH = 0.5f * th / larger;
    const float opacity = static_cast<float>(displayedOpacity()) / 255.0f;
    const Color tint = displayedColor();

    DrawState state;
    state.texture = texture_->glName();
    state.program = program;
    state.blend = blend_;
    // One request covers the whole pool, and the loop below fills exactly one quad per particle.
    Quad* quads = renderer.addQuads(state, particles.size());
    if (!quads)
        return;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const ParticleEmitter::Particle& p = particles[i];
        const float a = p.color.a * opacity;
        // Particle colours are straight, so they are multiplied by alpha here, as the default
        // blend of one and oneMinusSrcAlpha expects. White at alpha 0.5 with full opacity and a
        // white tint becomes 128 in all four bytes.
        const std::uint8_t r = byte(p.color.r * a * tint.r / 255.0f),
                           g = byte(p.color.g * a * tint.g / 255.0f),
                           b = byte(p.color.b * a * tint.b / 255.0f), al = byte(a);
        const float w = p.size * halfW, h = p.size * halfH;
        // The offsets are added in the parent's space, before toWorld, so a parent's rotation or
        // scale also turns or scales the quads.
        auto corner = [&](Vertex& v, float dx, float dy, float u, float tv) {
            const float x = p.position.x + dx, y = p.position.y + dy;
            v.x = toWorld.a * x + toWorld.c * y + toWorld.tx;
            v.y = toWorld.b * x + toWorld.d * y + toWorld.ty;
            v.u = u;
            v.v = tv;
            v.r = r;
            v.g = g;
            v.b = b;
            v.a = al;
        };
        // Texture v runs down the picture while y runs up, so the bottom corners take v = 1 and
        // the top ones v = 0.
        corner(quads[i].bottomLeft, -w, -h, 0.0f, 1.0f);
        corner(quads[i].bottomRight, w, -h, 1.0f, 1.0f);
        corner(quads[i].topLeft, -w, h, 0.0f, 0.0f);
        corner(quads[i].topRight, w, h, 1.0f, 0.0f);
    }
}

}  // namespace engine
