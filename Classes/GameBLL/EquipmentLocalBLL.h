#pragma once

#include <string>
#include <vector>

#include "Classes/GameBLL/EquipmentBLL.h"

namespace engine {
class Button;
}
struct Weapon;

// The player's equipment inventory: "<writable>/0.2/EquipmentLocal.apm", a plain run of 256-byte
// EquipmentLocalModel records (count = file size / 256). The store holds a snapshot of the file; every change
// writes the whole inventory atomically and reloads it, so the array always has room for ten more pieces.
//
// Every index operation takes an inventory index 0 <= i < getCount(); anything else is reported and
// changes nothing. Operations that change the inventory return whether the change was saved (with the
// hero bonuses it recomputes): on a failed save the old file stays and the reload shows its contents.
class EquipmentLocalBLL : public EquipmentBLL {
  public:
    static constexpr const char* kFileName = "EquipmentLocal.apm";
    static constexpr int kSpare = 10;

    // Builds the path, creates the folder when missing and loads the file. With a deferred release; null
    // only when allocation fails.
    static EquipmentLocalBLL* create();

    // Reads the whole file again. A missing file is an empty inventory; bytes past the last whole record
    // are ignored (logged). False only when an existing file cannot be read (the inventory is then empty).
    bool resetEquipMem();
    // Writes getCount() records atomically, then reloads. False (logged) when the write failed.
    bool saveLocalData();
    // Worn pieces get 1, 2, ... and backpack pieces -1, -2, ... in array order.
    void reorderBackpack();

    // Appends a new piece of equipment id 1..30 (level 1, worn by nobody), renumbers and saves.
    bool addEquip(int equipmentId);
    // Appends one new piece per equipment id 1..30, in order, and saves them in one write: either all of
    // them are in the file afterwards or none is (an id outside 1..30 adds nothing).
    bool addEquips(const std::vector<int>& equipmentIds);
    // Removes the last `pieces` pieces in one write (taking a removed worn piece's bonuses off its wearer).
    // False, with nothing removed, when the inventory holds fewer.
    bool removeLast(int pieces);
    // Removes the piece at `index`; later pieces move down by one. Renumbers and saves; a worn piece's
    // wearer has the bonuses recomputed without it.
    bool deleEquip(int index);
    // Puts the piece on hero id 1..5, taking off that hero's piece of the same slot; renumbers, saves and
    // recomputes the bonuses of that hero and of the hero who wore the piece before, if another.
    bool wearEquip(int index, int heroId);
    // Takes the piece off; renumbers, saves and recomputes the bonuses of hero id 1..5.
    bool removeEquip(int index, int heroId);
    // Rewrites the four equipment bonuses of hero index 0..4 from the pieces that hero wears and saves the
    // hero store.
    bool updateHeroAttribute(int heroIndex);
    // One upgrade level: bonuses grow by the piece's growth percent, prices follow; saves. The maximum
    // level and the player's gold are the caller's to check.
    bool upEquip(int index);

    // One button per piece in the backpack (not worn): the piece's picture, named with its name, tagged
    // with its inventory index, with a green "Lv.n" text.
    void readBackpack(std::vector<engine::Button*>& buttons) const;
    // One button per piece worn by hero id `heroId`, as readBackpack. `records`, when given, receives a
    // copy of each button's piece in the same order (a copy: the store's array is replaced on every save).
    void readWearpack(std::vector<engine::Button*>& buttons, int heroId,
                      std::vector<EquipmentLocalModel>* records = nullptr) const;

    // The piece's bonuses above 0 as lines ("生命值:n", "攻击力:n", "防御力:n", "暴击率:x.xx"); empty for a
    // bad index.
    [[nodiscard]] std::string getEquipChineseName(int index) const;
    // The same for the values the piece would have after one more upgrade (the piece is not changed).
    [[nodiscard]] std::string getUpEquipChineseName(int index) const;

    // Appends every equipment kind of grade lowGrade..highGrade, in id order. The pointers live as long as
    // the weapon store, until the end of the frame.
    static void getAllEquipment(std::vector<Weapon*>& out, int lowGrade, int highGrade);
    // Appends every kind whose minimum drop level is at most `dropLevel` and whose drop chance is strictly
    // above `roll`, in id order (pointers as above).
    static void getDropEquipment(std::vector<Weapon*>& out, int dropLevel, float roll);

    [[nodiscard]] int getCount() const { return count_; }
    [[nodiscard]] int getLocalEquipMaxNum() const { return localEquipMaxNum; }
    // The piece at inventory index 0..count-1, or null.
    [[nodiscard]] const EquipmentLocalModel* getEquip(int index) const;
    [[nodiscard]] const std::string& path() const { return path_; }

    // The texts of a record, read within their widths (a file may hold them unterminated).
    [[nodiscard]] static std::string nameOf(const EquipmentLocalModel& piece);
    [[nodiscard]] static std::string pictureOf(const EquipmentLocalModel& piece);

    // The values a piece has after one more upgrade (level, bonuses and prices), as upEquip makes them.
    [[nodiscard]] static EquipmentLocalModel upgraded(const EquipmentLocalModel& piece);

  private:
    EquipmentLocalBLL() = default;
    bool init();
    // True when 0 <= index < count; else reports `message`.
    [[nodiscard]] bool validIndex(int index, const char* message) const;
    void appendButton(std::vector<engine::Button*>& buttons, int index) const;
    // A new level-1 piece of kind `w` in the backpack.
    static void fillPiece(EquipmentLocalModel& piece, const Weapon& w, int serial);

    std::string path_;
    int count_ = 0;
    int localEquipMaxNum = 0;
};
