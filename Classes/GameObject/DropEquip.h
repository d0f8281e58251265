#pragma once

#include <string>

#include "Classes/GameObject/DropObject.h"

namespace engine {
class Sprite;
}

// A piece of equipment on the ground: the weapon kind's icon with a light streak sweeping across the
// opaque part of it. The main hero walking over it puts the piece into the stored inventory.
class DropEquip : public DropObject {
  public:
    static constexpr const char* kStreakPicture = "Default/clipping.png";
    static constexpr int kWeaponKinds = 30;

    // A drop of weapon index 0..29 (id = index + 1); null, with a log line, for any other index.
    static DropEquip* create(int weaponIndex);
    // Another drop of the same weapon (the pick-up tip shows it); null when the index is not a weapon.
    [[nodiscard]] DropEquip* clone() const;

    [[nodiscard]] int getType() const override { return Equipment; }
    [[nodiscard]] int getWeaponIndex() const override { return weaponIndex_; }
    virtual void setWeaponIndex(int weaponIndex) { weaponIndex_ = weaponIndex; }

    [[nodiscard]] engine::Sprite* icon() const { return icon_; }
    [[nodiscard]] const std::string& iconPicture() const { return picture_; }

  protected:
    DropEquip() = default;
    bool init(int weaponIndex);

  private:
    int weaponIndex_ = -1;
    std::string picture_;
    engine::Sprite* icon_ = nullptr;     // child
    engine::Sprite* stencil_ = nullptr;  // the clipping node's stencil (retained by it)
};
