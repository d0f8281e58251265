#pragma once

#include "Classes/GameObject/DropObject.h"

// A gold coin on the ground; the main hero walking over it is paid 10 gold.
class DropGold : public DropObject {
  public:
    static constexpr const char* kPicture = "imgs/jinbi_2.png";

    static DropGold* create();

    [[nodiscard]] int getType() const override { return Gold; }

  protected:
    DropGold() = default;
    bool init();
};
