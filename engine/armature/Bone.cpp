/*
 * Builds a bone node from its definition and then moves it from pose to pose. Creation makes one
 * hidden skin per display and then applies the rest pose through setPose, which passes on to the
 * node only what differs from the last pose. The skins have to exist before that first pose,
 * because a display index is checked against their count.
 */
#include "engine/armature/Bone.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/armature/Skin.h"
#include "engine/base/Factory.h"

namespace engine {

namespace {

unsigned char toByte(float unit) {
    return static_cast<unsigned char>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Bone* Bone::create(const BoneData& data, int index, Armature* armature) {
    return finishCreate(new (std::nothrow) Bone(),
                        [&](Bone* bone) { return bone->init(data, index, armature); });
}

bool Bone::init(const BoneData& data, int index, Armature* armature) {
    index_ = index;
    armature_ = armature;
    setName(data.name);
    skins_.reserve(data.displays.size());
    for (const DisplayData& display : data.displays) {
        Skin* skin = Skin::create(display);
        if (!skin)
            return false;
        skin->setVisible(false);
        addChild(skin, 0);
        // Pushed in definition order, so a display index is also the index into skins_.
        skins_.push_back(skin);
    }
    pose_.display = -2;  // forces the first setPose to apply everything
    setPose(data.rest);
    return true;
}

void Bone::setPose(const BonePose& pose) {
    if (pose.x != pose_.x || pose.y != pose_.y)
        setPosition(pose.x, pose.y);
    if (pose.rotation != pose_.rotation)
        setRotation(pose.rotation);
    if (pose.scaleX != pose_.scaleX)
        setScaleX(pose.scaleX);
    if (pose.scaleY != pose_.scaleY)
        setScaleY(pose.scaleY);
    if (pose.skewX != pose_.skewX || pose.skewY != pose_.skewY)
        setSkew(pose.skewX, pose.skewY);
    // The -2 left by init gets colour and opacity written once even when the rest colour equals
    // the default.
    if (!(pose.color == pose_.color) || pose_.display == -2) {
        setColor(Color{toByte(pose.color.r), toByte(pose.color.g), toByte(pose.color.b)});
        setOpacity(toByte(pose.color.a));
    }
    if (pose.z != zOrder())
        setZOrder(pose.z);
    // Compared with display_, not the last pose, so a display chosen directly through
    // setDisplayIndex is replaced by the next pose that names another.
    if (pose.display != display_ || pose_.display == -2)
        setDisplayIndex(pose.display);
    pose_ = pose;
}

void Bone::setDisplayIndex(int index) {
    if (index < -1 || index >= static_cast<int>(skins_.size()))
        return;
    display_ = index;
    // With -1 no i matches, so every skin ends up hidden.
    for (std::size_t i = 0; i < skins_.size(); ++i)
        skins_[i]->setVisible(static_cast<int>(i) == index);
}

Skin* Bone::currentSkin() const {
    return display_ >= 0 ? skins_[static_cast<std::size_t>(display_)] : nullptr;
}

}  // namespace engine
