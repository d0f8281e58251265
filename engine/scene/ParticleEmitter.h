#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/ParticleDescription.h"

namespace engine {

// The simulation of a particle system, without drawing: births, motion, size and colour over the life.
// Every random draw comes from engine::Random in a fixed order, so the same seed gives the same run.
//
// Space: particle positions are in whatever space the emitter position is given in (the system node's
// parent space), so moving the emitter does not drag the particles already born. Radial and tangential
// acceleration are measured from where the emitter was when the particle was born.
class ParticleEmitter {
  public:
    struct Particle {
        Point position;
        Point velocity;     // points per second
        Point origin;       // emitter position at birth
        float radialAccel;  // points per second², away from origin
        float tangentialAccel;
        ColorF color;       // straight alpha, 0..1 per channel
        ColorF colorDelta;  // per second
        float size;         // points
        float sizeDelta;    // points per second
        float rotation;     // degrees, always 0 for now (kept for drawing)
        float timeLeft;     // seconds
    };

    explicit ParticleEmitter(ParticleDescription description);

    // Ages the live particles by dt seconds (removing the dead), then emits the births due in dt at the
    // emitter position.
    void update(float dtSeconds, Point emitterPosition);

    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    [[nodiscard]] std::size_t count() const { return particles_.size(); }
    [[nodiscard]] const ParticleDescription& description() const { return description_; }
    // Still emitting (the duration has not run out and stop() was not called).
    [[nodiscard]] bool isEmitting() const { return emitting_; }
    // Not emitting and no particle left: a system that removes itself on finishing can go.
    [[nodiscard]] bool isFinished() const { return !emitting_ && particles_.empty(); }
    // Stops births; the live particles play out.
    void stop() { emitting_ = false; }
    // Kills every particle and starts emitting from the beginning of the duration.
    void restart();

  private:
    void emit(Point at);

    ParticleDescription description_;
    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;
    float pending_ = 0.0f;  // fractional births carried to the next update
    bool emitting_ = true;
};

}  // namespace engine
