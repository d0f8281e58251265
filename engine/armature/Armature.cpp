/*
 * Builds a node tree of bones from a registered definition, then measures and restyles the skins
 * on it. create() fetches the shared definition and init() makes one Bone per entry, so bones_[i]
 * always matches data_->bones[i]; bone() and ArmatureAnimation index by that rule. Entering the
 * scene schedules the frame update, which hands its time to the animation, and the animation
 * writes poses back into the bones.
 */
#include "engine/armature/Armature.h"

#include <new>

#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"

namespace engine {

Armature::Armature(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)), animation_(*this) {}

Armature* Armature::create(const std::string& armatureName) {
    auto data = ArmatureDataRegistry::instance().armature(armatureName);
    if (!data) {
        ENGINE_LOG_WARN("armature", "no armature named \"%s\" is registered", armatureName.c_str());
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Armature(std::move(data)),
                        [](Armature* armature) { return armature->init(); });
}

bool Armature::init() {
    bones_.reserve(data_->bones.size());
    for (std::size_t i = 0; i < data_->bones.size(); ++i) {
        const BoneData& boneData = data_->bones[i];
        Bone* bone = Bone::create(boneData, static_cast<int>(i), this);
        if (!bone)
            return false;
        // The reader guarantees that a parent comes before its children.
        Node* parent = boneData.parent >= 0
                           ? static_cast<Node*>(bones_[static_cast<std::size_t>(boneData.parent)])
                           : static_cast<Node*>(this);
        parent->addChild(bone, boneData.rest.z);
        // Stored after addChild, so the tree already holds the bone when bones_ takes its raw
        // pointer.
        bones_.push_back(bone);
    }
    return true;
}

Bone* Armature::bone(const std::string& boneName) const {
    const int index = data_->boneIndex(boneName);
    return index >= 0 ? bones_[static_cast<std::size_t>(index)] : nullptr;
}

Rect Armature::skinBounds() const {
    Rect bounds;
    bool any = false;
    for (const Bone* bone : bones_) {
        const Skin* skin = bone->currentSkin();
        if (!skin || !skin->isVisible())
            continue;
        // Skip bones hidden on the way up to the armature.
        bool shown = true;
        Transform2D toArmature = skin->localTransform();
        for (const Node* n = bone; n && n != this; n = n->parent()) {
            if (!n->isVisible()) {
                shown = false;
                break;
            }
            // Each ancestor multiplies from the left: a skin on a hand under an arm ends as arm *
            // hand * skin, which maps skin points straight into the armature's space.
            toArmature = n->localTransform() * toArmature;
        }
        if (!shown)
            continue;
        const Size size = skin->contentSize();
        const Rect r = toArmature.applyToRect(Rect{0.0f, 0.0f, size.width, size.height});
        // The first rectangle is taken as it is, since uniting it with the zero start value could
        // draw the origin in; a lone skin spanning x 10 to 20 stays 10 to 20.
        bounds = any ? bounds.unionWith(r) : r;
        any = true;
    }
    return bounds;
}

Rect Armature::boundingBox() const {
    return localTransform().applyToRect(skinBounds());
}

void Armature::setSkinProgram(GLProgram* program) {
    for (Bone* bone : bones_) {
        for (Skin* skin : bone->skins())
            skin->setProgram(program);
    }
}

void Armature::setSkinBlendFunc(BlendFunc blend) {
    for (Bone* bone : bones_) {
        for (Skin* skin : bone->skins())
            skin->setBlendFunc(blend);
    }
}

void Armature::update(float dtSeconds) {
    animation_.update(dtSeconds);
}

void Armature::onEnter() {
    Node::onEnter();
    // Nothing else in this class asks for the frame update, so without this call the animation
    // would stand still.
    scheduleUpdate();
}

}  // namespace engine
