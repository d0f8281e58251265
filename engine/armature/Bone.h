#pragma once

#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature;
class Skin;

// A bone of an armature: a node whose transform, colour and z-order follow the playing movement, with one
// skin per display of its definition as children (only the current display is visible). Child bones are
// child nodes, so actions run on bones like on any node.
//
// Lifetime: the armature's node tree owns its bones; a bone's armature pointer stays valid while the bone
// is in that tree.
class Bone : public Node {
  public:
    // `index` is the bone's position in the armature definition.
    static Bone* create(const BoneData& data, int index, Armature* armature);

    [[nodiscard]] const char* kind() const override { return "bone"; }
    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] Armature* armature() const { return armature_; }

    // Applies a pose: transform, colour (rgb and alpha as opacity), display index and z-order.
    void setPose(const BonePose& pose);
    [[nodiscard]] const BonePose& pose() const { return pose_; }

    // -1 shows no skin; an index outside the display list is ignored.
    void setDisplayIndex(int index);
    [[nodiscard]] int displayIndex() const { return display_; }
    [[nodiscard]] const std::vector<Skin*>& skins() const { return skins_; }
    // The visible skin, or null.
    [[nodiscard]] Skin* currentSkin() const;

  protected:
    Bone() = default;
    bool init(const BoneData& data, int index, Armature* armature);

  private:
    int index_ = 0;
    Armature* armature_ = nullptr;
    std::vector<Skin*> skins_;  // children of this node, in display order
    BonePose pose_;
    int display_ = -1;
};

}  // namespace engine
