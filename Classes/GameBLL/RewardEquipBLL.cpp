/*
 * Turns a kill into nodes on the ground and tracks them until they are picked up or time out.
 * randDrop and dropOneEquip choose what falls, addOneGold and addOneEquip make the node, and
 * throwDrop starts its timeline, adds it to the battle layer and puts it in `drops_`. A drop
 * leaves the list through removeEquip, called either by update on a pickup or by the last step of
 * the timeline. The list owns one reference to each drop. The maker of the nodes is shared by all
 * stores, not held by one.
 */
#include "Classes/GameBLL/RewardEquipBLL.h"

#include <algorithm>

#include "Classes/GameBLL/EnemyModel.h"
#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/Weapon.h"
#include "Classes/GameObject/DropEquip.h"
#include "Classes/GameObject/DropGold.h"
#include "Classes/GameObject/DropObject.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "Classes/UI/GameLayer.h"
#include "YvLib/YvOBB.h"
#include "YvLib/YvScatterAction.h"
#include "YvLib/YvTools.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace {

DropObject* makeGameDrop(int weaponIndex) {
    if (weaponIndex < 0)
        return DropGold::create();
    return DropEquip::create(weaponIndex);
}

// Returns a reference so that setDropMaker can replace the function. The static is built on first
// use, so a maker can be installed at any time.
RewardEquipBLL::DropMaker& dropMaker() {
    static RewardEquipBLL::DropMaker maker = makeGameDrop;
    return maker;
}

// A coin for -1, else the piece of that weapon index, through the installed maker.
DropObject* makeDrop(int weaponIndex) {
    return dropMaker() ? dropMaker()(weaponIndex) : makeGameDrop(weaponIndex);
}

}  // namespace

// The shared pointer owns only a small cell holding `this`, not the store itself. When the store
// is destroyed the cell goes too, and weak pointers to it stop locking.
RewardEquipBLL::RewardEquipBLL() : self_(std::make_shared<RewardEquipBLL*>(this)) {}

RewardEquipBLL::~RewardEquipBLL() {
    // Drops still on the ground belong to the battle layer from now on.
    for (DropObject* drop : drops_)
        drop->release();
}

// An empty function puts makeGameDrop back.
void RewardEquipBLL::setDropMaker(DropMaker maker) {
    dropMaker() = maker ? std::move(maker) : DropMaker(makeGameDrop);
}

void RewardEquipBLL::randDrop(EnemyBase* enemy) {
    if (!enemy)
        return;
    const EnemyModel* record = enemy->getEnemyModel();
    if (YvTools::getRandFloat(0.0f, 1.0f) > 0.7f) {
        // Integer division throughout: drop level 10 and level 6 give (10 + 3) / 5 + 4 = 6, so 3
        // to 6 coins.
        const int most = (record->dropLevel + record->level / 2) / 5 + 4;
        // Keeps the upper bound from falling below the lower one when a stored level is negative.
        const int coins = YvTools::getRand(3, std::max(3, most));
        for (int i = 0; i < coins; ++i)
            addOneGold(enemy->position());
    }
    // Rolled whether or not coins fell. A low roll lets more kinds qualify, since a kind's chance
    // must be above it.
    dropOneEquip(enemy, YvTools::getRandFloat(0.0f, 1.0f) * 100.0f);
}

void RewardEquipBLL::dropOneEquip(EnemyBase* enemy, float roll) {
    if (!enemy)
        return;
    std::vector<Weapon*> candidates;
    EquipmentLocalBLL::getDropEquipment(candidates, enemy->getEnemyModel()->dropLevel, roll);
    if (candidates.empty())
        return;
    const int chosen = YvTools::getRand(0, static_cast<int>(candidates.size()) - 1);
    // Weapon ids count from 1, weapon indices from 0. Only the index goes on; the candidate
    // pointer is not kept.
    addOneEquip(enemy->position(), candidates[static_cast<std::size_t>(chosen)]->id - 1);
}

void RewardEquipBLL::addOneGold(engine::Point position) {
    DropObject* drop = makeDrop(-1);
    if (!drop)
        return;
    throwDrop(drop, position, YvTools::getRandFloat(200.0f, 650.0f), 0.2f);
}

void RewardEquipBLL::addOneEquip(engine::Point position, int weaponIndex) {
    // Must come before makeDrop, which would take a negative index for a coin.
    if (weaponIndex < 0 || weaponIndex > 29) {
        ENGINE_LOG_WARN("drops", "addOneEquip: weapon index %d is outside 0..29; nothing dropped",
                        weaponIndex);
        return;
    }
    DropObject* drop = makeDrop(weaponIndex);
    if (!drop)
        return;
    throwDrop(drop, position, YvTools::getRandFloat(200.0f, 350.0f), 150.0f);
}

void RewardEquipBLL::throwDrop(DropObject* drop, engine::Point position, float height, float minSpread) {
    drop->setPosition(position);
    // The timeline can outlast the store, so the call-back captures this weak pointer and not
    // `this`.
    std::weak_ptr<RewardEquipBLL*> store = self_;
    std::vector<engine::TimedAction*> steps;
    // Without a scatter action the drop stays where it was placed, but the rest of the timeline
    // still runs and removes it.
    if (YvScatterAction* scatter = YvScatterAction::create(height, minSpread, 200.0f, 0.0f))
        steps.push_back(scatter);
    steps.push_back(engine::Delay::create(1.5f));
    steps.push_back(engine::Blink::create(1.0f, 3));
    steps.push_back(engine::Blink::create(1.3f, 4));
    steps.push_back(engine::Callback::createWithNode([store](engine::Node* node) {
        if (const std::shared_ptr<RewardEquipBLL*> alive = store.lock())
            (*alive)->removeEquip(node);
    }));
    drop->runAction(engine::Sequence::create(steps));
    if (GameBLL* battle = GameBLL::existing(); battle && battle->getGameLayer())
        battle->getGameLayer()->addGameObject(drop);
    // The list's own reference, given back by removeEquip or by the destructor.
    drop->retain();
    drops_.push_back(drop);
}

void RewardEquipBLL::update(float /*dtSeconds*/) {
    GameBLL* battle = GameBLL::existing();
    HeroBase* hero = battle ? battle->getMainHero() : nullptr;
    if (!hero || drops_.empty())
        return;
    const YvOBB* heroBox = hero->getOBB();
    if (!heroBox)
        return;
    // Collected first and handled afterwards, because removeEquip erases from `drops_` and would
    // invalidate the loop over it.
    std::vector<DropObject*> reached;
    for (DropObject* drop : drops_) {
        const YvOBB* box = drop->getOBB();
        if (box && heroBox->isCollidWithYvOBB(*box))
            reached.push_back(drop);
    }
    for (DropObject* drop : reached) {
        // removeEquip gives up the list's reference and takes the node out of the scene; this one
        // keeps the drop alive until both calls are done.
        drop->retain();
        hero->getDropObject(drop);
        removeEquip(drop);
        drop->release();
    }
}

// Matches by address, so removing the same drop twice, or passing null, does nothing.
void RewardEquipBLL::removeEquip(engine::Node* node) {
    const auto found = std::find(drops_.begin(), drops_.end(), node);
    if (found == drops_.end())
        return;
    DropObject* drop = *found;
    drops_.erase(found);
    drop->removeFromParent(true);
    // Comes last, as it may free the drop.
    drop->release();
}
