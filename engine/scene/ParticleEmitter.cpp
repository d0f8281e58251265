/*
 * Simulates particles in a flat pool whose size is bounded by the description. A step first ages
 * and moves the living, then turns the elapsed time into births, and last checks the duration.
 * Births come after the ageing pass, so a new particle first moves on the next step. Fractions of
 * a birth carry over in pending_, and elapsed_ advances only while emission is on.
 */
#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"

namespace engine {

namespace {

float vary(float base, float variance) {
    return base + variance * Random::signedUnit();
}

float clampUnit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Each channel takes its own draw, in r, g, b, a order, and is clamped afterwards: 0.9 with an
// offset of +0.3 gives 1, not 1.2.
ColorF varyColor(const ColorF& base, const ColorF& variance) {
    float r = clampUnit(vary(base.r, variance.r));
    float g = clampUnit(vary(base.g, variance.g));
    float b = clampUnit(vary(base.b, variance.b));
    float a = clampUnit(vary(base.a, variance.a));
    return {r, g, b, a};
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleDescription description) : description_(std::move(description)) {
    // A description can be filled in by hand, so the limit is enforced here. Reserving the full
    // pool keeps push_back in emit() from reallocating.
    description_.maxParticles = std::clamp(description_.maxParticles, 1, ParticleDescription::kMaxParticles);
    particles_.reserve(static_cast<std::size_t>(description_.maxParticles));
}

void ParticleEmitter::restart() {
    particles_.clear();
    elapsed_ = 0.0f;
    pending_ = 0.0f;
    emitting_ = true;
}

void ParticleEmitter::update(float dt, Point emitterPosition) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f))
        return;

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0.0f) {
            // The last particle fills the gap and i stays put, because the moved one has not been
            // aged yet. Pool order is therefore not birth order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Point radial = (p.position - p.origin).normalized();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Point tangential{-radial.y, radial.x};
        Point accel = description_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes first, so the position moves by the new velocity.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
        p.color.r = clampUnit(p.color.r + p.colorDelta.r * dt);
        p.color.g = clampUnit(p.color.g + p.colorDelta.g * dt);
        p.color.b = clampUnit(p.color.b + p.colorDelta.b * dt);
        p.color.a = clampUnit(p.color.a + p.colorDelta.a * dt);
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        ++i;
    }

    if (!emitting_)
        return;
    const auto capacity = static_cast<std::size_t>(description_.maxParticles);
    pending_ += description_.emissionRate * dt;
    // At 100 births per second and dt 0.016, pending_ reaches 1.6: one birth now, 0.6 carried. The
    // next step reaches 2.2 and gives two.
    while (pending_ >= 1.0f && particles_.size() < capacity) {
        emit(emitterPosition);
        pending_ -= 1.0f;
    }
    if (particles_.size() >= capacity)
        pending_ = 0.0f;  // a full pool pauses emission instead of saving up a burst
    elapsed_ += dt;
    // Tested after the births, so the step that crosses the duration still emits, and a duration
    // of 0 emits for one step.
    if (description_.durationSeconds >= 0.0f && elapsed_ >= description_.durationSeconds)
        emitting_ = false;
}

void ParticleEmitter::emit(Point at) {
    const ParticleDescription& d = description_;
    Particle p{};
    // A life of 0 is allowed: the particle joins the pool and is dropped by the next update.
    float life = std::max(0.0f, vary(d.life, d.lifeVariance));
    p.timeLeft = life;
    p.origin = at;
    p.position =
        at + Point{d.positionVariance.x * Random::signedUnit(), d.positionVariance.y * Random::signedUnit()};
    float angle = degreesToRadians(vary(d.angle, d.angleVariance));
    float speed = vary(d.speed, d.speedVariance);
    p.velocity = Point{std::cos(angle), std::sin(angle)} * speed;
    p.radialAccel = vary(d.radialAccel, d.radialAccelVariance);
    p.tangentialAccel = vary(d.tangentialAccel, d.tangentialAccelVariance);

    float startSize = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    p.size = startSize;
    if (d.endSize == ParticleDescription::kSameSize) {
        p.sizeDelta = 0.0f;
    } else {
        float endSize = std::max(0.0f, vary(d.endSize, d.endSizeVariance));
        // A rate per second: from 16 to 0 points over 2 seconds is -8.
        p.sizeDelta = life > 0.0f ? (endSize - startSize) / life : 0.0f;
    }

    ColorF start = varyColor(d.startColor, d.startColorVariance);
    ColorF end = varyColor(d.endColor, d.endColorVariance);
    p.color = start;
    // With no life there is nothing to divide by, and colorDelta keeps the zeros from Particle
    // p{}.
    if (life > 0.0f) {
        p.colorDelta = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                        (end.a - start.a) / life};
    }
    p.rotation = 0.0f;
    particles_.push_back(p);
}

}  // namespace engine
