/*
 * Builds hit volumes, derives their box from the attack range and copies them.
 */
#include "Classes/GameObject/AttackObject.h"

#include "engine/base/Factory.h"

#include <new>

AttackObject* AttackObject::create() {
    return engine::finishCreate(new (std::nothrow) AttackObject());
}

AttackObject::~AttackObject() {
    if (attacker_)
        attacker_->release();
}

void AttackObject::setAttackObject(GameBaseObject* attacker) {
    engine::assignRetained(attacker_, attacker);
}

// Rebuilds the object's own box on each call, so a later call overwrites the one returned before.
// A range at (10, 20) sized 30 by 40 ends at corner (40, 60).
YvOBB* AttackObject::getOBB() {
    const engine::Rect r = getAttRange();
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    obb_.setVertex(0, x, y);
    obb_.setVertex(1, x + w, y);
    obb_.setVertex(2, x + w, y + h);
    obb_.setVertex(3, x, y + h);
    return &obb_;
}

AttackObject* AttackObject::clone() const {
    AttackObject* copy = AttackObject::create();
    if (!copy)
        return nullptr;
    // The setter takes a reference for the copy, so either volume can go first.
    copy->setAttackObject(getAttackObject());
    copy->setIsHitDown(getIsHitDown());
    copy->setAttRange(getAttRange());
    copy->setAttack(getAttack());
    copy->setRepelPower(getRepelPower());
    return copy;
}
