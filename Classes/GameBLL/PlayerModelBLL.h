#pragma once

#include "Classes/GameBLL/PlayerModel.h"
#include "Classes/GameBLL/SectionStore.h"

// Store of the player record (purse and unlocks), byte 0 of the game database.
class PlayerModelBLL : public SectionStore<PlayerModelBLL, PlayerModel, kPlayerSection> {
  public:
    static constexpr const char* kStoreName = "PlayerModelBLL";

    // Writes the record back into the file; false (logged) when nothing could be written.
    bool saveData() const { return saveSection(); }

  private:
    friend class SectionStore<PlayerModelBLL, PlayerModel, kPlayerSection>;
    PlayerModelBLL() = default;
};
