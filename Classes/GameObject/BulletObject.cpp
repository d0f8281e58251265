/*
 * Moves a projectile by elapsed time and remembers whom it has struck. setTargetPos has to come
 * first, since update does nothing until a flight has been started; update then places the node
 * each frame and, at the end of the path, marks it done and runs the callback. The hit box is
 * rebuilt from the current position whenever it is asked for, so it follows the flight.
 */
#include "Classes/GameObject/BulletObject.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

BulletObject* BulletObject::create() {
    return engine::finishCreate(new (std::nothrow) BulletObject());
}

YvOBB* BulletObject::getOBB() {
    const engine::Point p = position();
    const engine::Size size = sprite_ ? sprite_->boundingBox().size : engine::Size{};
    const float hw = size.width * 0.5f, hh = size.height * 0.5f;
    obb_.setVertex(0, p.x - hw, p.y - hh);
    obb_.setVertex(1, p.x + hw, p.y - hh);
    obb_.setVertex(2, p.x + hw, p.y + hh);
    obb_.setVertex(3, p.x - hw, p.y + hh);
    return &obb_;
}

void BulletObject::setTargetPos(engine::Point target, float speed) {
    const engine::Point start = position();
    origin_ = start;
    lastPosition_ = start;
    travel_ = target - start;
    const float distance = target.distanceTo(start);
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        ENGINE_LOG_WARN("bullet", "setTargetPos: speed %g is no speed; the flight ends at once", speed);
        flightTime_ = 0.0f;
    } else {
        // 300 points at 150 points per second take 2 seconds.
        flightTime_ = distance / speed;
    }
    elapsed_ = 0.0f;
    flying_ = true;
}

void BulletObject::update(float dtSeconds) {
    if (done_ || !flying_)
        return;
    elapsed_ += dtSeconds;
    // A flight of no length (target = start, or no speed) ends at its target on its first update.
    // The last step ends on the target, not past it.
    const float t = flightTime_ > 0.0f ? std::min(elapsed_ / flightTime_, 1.0f) : 1.0f;
    // A node left at (10, 0) and found at (10, 5) was moved from outside: the origin rises by 5,
    // and so does the rest of the path, its end point included.
    origin_ += position() - lastPosition_;
    const engine::Point next = origin_ + travel_ * t;
    setPosition(next);
    lastPosition_ = next;
    if (t >= 1.0f) {
        // Set before the callback runs, so code called from it already sees the flight as over.
        done_ = true;
        executeCallback();
    }
}

void BulletObject::setSprite(engine::Sprite* sprite) {
    if (sprite_ == sprite)
        return;
    if (sprite_)
        sprite_->removeFromParent();
    sprite_ = sprite;
    if (sprite_)
        addChild(sprite_);
}

void BulletObject::executeCallback() {
    if (!callback_) {
        engine::logAssert("callback not null");
        return;
    }
    // The callback may release this projectile (the manager removes it): keep it until the frame ends.
    retain();
    releaseLater();
    // Runs a copy, so the function in progress survives if it sets another callback on this
    // projectile.
    Callback callback = callback_;
    callback(this);
}

bool BulletObject::isAttack(GameBaseObject* target) {
    const bool seen =
        std::any_of(alreadyHit_.begin(), alreadyHit_.end(),
                    [target](const engine::Retained<GameBaseObject>& hit) { return hit.get() == target; });
    if (seen)
        return false;
    // Holding a reference keeps a struck target's address from being reused by a new object, which
    // the pointer comparison above would take for the old one.
    alreadyHit_.emplace_back(target);
    return true;
}
