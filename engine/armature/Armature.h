#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Bone;
class GLProgram;
class Skin;

// A skeletal armature created from registered armature data: a node whose bones are child nodes in the
// definition's hierarchy and whose animation plays the definition's movements.
//
// Space: bone positions are in the armature node's space (its anchor stays at (0,0) with a zero content
// size, so the armature's position is the skeleton's origin).
//
// Lifetime: the armature keeps its definition alive; its bones live in its node tree.
class Armature : public Node {
  public:
    // Null (with a log line) when no armature of that name is registered.
    static Armature* create(const std::string& armatureName);

    [[nodiscard]] const char* kind() const override { return "armature"; }
    [[nodiscard]] const std::string& armatureName() const { return data_->name; }
    [[nodiscard]] const ArmatureData& data() const { return *data_; }

    [[nodiscard]] ArmatureAnimation& animation() { return animation_; }
    [[nodiscard]] const ArmatureAnimation& animation() const { return animation_; }

    // Bones in definition order (parents first); lookup by name gives null when absent.
    [[nodiscard]] const std::vector<Bone*>& bones() const { return bones_; }
    [[nodiscard]] Bone* bone(const std::string& boneName) const;

    // Union of the visible skins' rectangles in the armature's own space / in its parent's space. An
    // armature showing nothing gives a zero rectangle at its origin.
    [[nodiscard]] Rect skinBounds() const;
    [[nodiscard]] Rect boundingBox() const override;

    // Sets the program (null: the standard one) / the blend function on the skin of every display of every
    // bone, shown or not.
    void setSkinProgram(GLProgram* program);
    void setSkinBlendFunc(BlendFunc blend);

    void update(float dtSeconds) override;
    void onEnter() override;

  protected:
    explicit Armature(std::shared_ptr<const ArmatureData> data);
    bool init();

  private:
    std::shared_ptr<const ArmatureData> data_;
    std::vector<Bone*> bones_;  // owned through the node tree
    ArmatureAnimation animation_;
};

}  // namespace engine
