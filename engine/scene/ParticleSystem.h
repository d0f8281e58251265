#pragma once

#include <memory>
#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"

namespace engine {

class Texture;

// A particle effect in the scene: a ParticleEmitter stepped every frame while the node runs, drawn as one
// batch of quads (one per live particle, all with the description's texture and blend).
//
// The emitter sits at the node's position; particles live in the parent's space, so moving the node moves
// where new particles are born while those already born carry on. Retains its texture.
class ParticleSystem : public Node {
  public:
    // From a description file ("imgs/kaipian_lizi_2.plist"); null with a log line naming the file when it
    // or its texture is missing or malformed.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* create(const ParticleDescription& description);
    ~ParticleSystem() override;

    [[nodiscard]] const char* kind() const override { return "particles"; }

    [[nodiscard]] ParticleEmitter& emitter() { return *emitter_; }
    [[nodiscard]] const ParticleEmitter& emitter() const { return *emitter_; }
    [[nodiscard]] std::size_t particleCount() const { return emitter_->count(); }
    // Removes the node from its parent once the emitter has finished (a finite duration ran out and the
    // last particle died). Off by default.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    [[nodiscard]] BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void onEnter() override;
    void onExit() override;
    void update(float dtSeconds) override;
    void draw(Renderer& renderer, const Transform2D& world) override;

  protected:
    ParticleSystem() = default;
    bool init(const ParticleDescription& description);

  private:
    std::unique_ptr<ParticleEmitter> emitter_;
    Texture* texture_ = nullptr;
    BlendFunc blend_;
    bool autoRemove_ = false;
};

}  // namespace engine
