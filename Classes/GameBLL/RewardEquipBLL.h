#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

class DropObject;
class EnemyBase;
namespace engine {
class Node;
}

// The drop store of a battle: decides what a killed enemy leaves on the ground, throws the drops out
// (scatter, a 1.5 s wait, two blinks, gone after about 3.8 s unless picked up), lets the main hero pick them
// up by walking over them, and clears drops nobody collected. Owned by the battle controller, which creates
// it plainly and deletes it.
class RewardEquipBLL : public engine::RefCounted {
  public:
    // Makes the node of one drop at no position yet: weaponIndex -1 for a gold coin, else the equipment's
    // weapon index 0..29. Null skips the drop.
    using DropMaker = std::function<DropObject*(int weaponIndex)>;

    RewardEquipBLL();
    ~RewardEquipBLL() override;
    RewardEquipBLL(const RewardEquipBLL&) = delete;
    RewardEquipBLL& operator=(const RewardEquipBLL&) = delete;

    // The drop of an ordinary kill: a 30 % chance of getRand(3, (drop level + level / 2) / 5 + 4) coins,
    // then one equipment roll with a roll of 0..100.
    void randDrop(EnemyBase* enemy);
    // One equipment roll: a kind whose minimum drop level is at most the enemy's drop level and whose drop
    // chance is strictly above `roll`, chosen uniformly. Boss levels roll 100.
    void dropOneEquip(EnemyBase* enemy, float roll);
    // Throw one coin / one piece of weapon index 0..29 at `position` (the battle layer's coordinates).
    void addOneGold(engine::Point position);
    void addOneEquip(engine::Point position, int weaponIndex);

    // Every frame: each drop whose box overlaps the main hero's is handed to the hero and removed. Only the
    // main hero picks drops up.
    void update(float dtSeconds);
    // Takes the drop off the list and out of the scene; a node that is not on the list is left alone.
    void removeEquip(engine::Node* drop);

    [[nodiscard]] const std::vector<DropObject*>& getDrops() const { return drops_; }

    // How drops are made; the default makes nothing until the drop classes are there.
    static void setDropMaker(DropMaker maker);

  private:
    void throwDrop(DropObject* drop, engine::Point position, float height, float minSpread);

    std::vector<DropObject*> drops_;  // retained, in the order thrown
    // Call-backs of drops still on the ground hold this weakly: after the store is gone they do nothing.
    std::shared_ptr<RewardEquipBLL*> self_;
};
