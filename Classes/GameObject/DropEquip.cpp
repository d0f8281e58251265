/*
 * Builds an equipment drop from a weapon index: create checks the range, then init looks up the
 * weapon record and puts together the icon and the clipped streak. A bad index gives null, while
 * init returns true on every path, so a missing record or picture costs the drop its looks and not
 * its existence.
 */
#include "Classes/GameObject/DropEquip.h"

#include <cstring>
#include <new>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/WeaponBLL.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Move.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

DropEquip* DropEquip::create(int weaponIndex) {
    if (weaponIndex < 0 || weaponIndex >= kWeaponKinds) {
        ENGINE_LOG_WARN("drops", "DropEquip: weapon index %d is not one of the %d kinds; no drop",
                        weaponIndex, kWeaponKinds);
        return nullptr;
    }
    return engine::finishCreate(new (std::nothrow) DropEquip(),
                                [weaponIndex](DropEquip* drop) { return drop->init(weaponIndex); });
}

DropEquip* DropEquip::clone() const {
    // Builds anew from the current index, so the range check applies again. A change made through
    // setWeaponIndex shows in the new drop, though not in this one's icon.
    return create(weaponIndex_);
}

bool DropEquip::init(int weaponIndex) {
    weaponIndex_ = weaponIndex;
    WeaponBLL* weapons = WeaponBLL::create(GameDatabase::path());
    const Weapon* record = weapons && weapons->isLoaded() ? weapons->getWeapon(weaponIndex) : nullptr;
    if (!record) {
        // The piece can still be picked up; it just has nothing to show.
        ENGINE_LOG_WARN("drops", "DropEquip: no weapon record %d; the drop has no icon", weaponIndex);
        return true;
    }
    // The length is bounded by the field's size, because a name that fills the field has no
    // terminator.
    picture_.assign(record->picture, strnlen(record->picture, sizeof(record->picture)));
    icon_ = engine::Sprite::create(picture_);
    if (!icon_)
        return true;
    addChild(icon_);

    // The streak shows only where the icon is opaque.
    stencil_ = engine::Sprite::create(picture_);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil_);
    engine::Sprite* streak = engine::Sprite::create(kStreakPicture);
    if (!clip || !streak)
        return true;
    clip->setAlphaThreshold(0.0f);
    addChild(clip, 3);
    streak->setPosition(-50.0f, -50.0f);
    streak->setOpacity(120);
    streak->setRotation(30.0f);
    clip->addChild(streak, 2);
    // One round lasts 2 seconds: 1.5 to cross and 0.5 of rest. The jump back to the start is
    // needed because the move goes to a fixed point; without it the second round would begin where
    // it ends.
    engine::Sequence* sweep =
        engine::Sequence::create({engine::Move::createTo(1.5f, {200.0f, 50.0f}), engine::Delay::create(0.5f),
                                  engine::Place::create({-50.0f, -50.0f})});
    if (engine::RepeatForever* forever = sweep ? engine::RepeatForever::create(sweep) : nullptr)
        streak->runAction(forever);
    return true;
}
