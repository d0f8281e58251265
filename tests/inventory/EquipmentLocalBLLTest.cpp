/*
 * Exercises the saved equipment store against a temporary game database: adding, wearing,
 * upgrading, selling, listing and dropping pieces. SetUp writes the known kinds, a test changes
 * the inventory through one store, and the result is read back from that store, from a fresh one,
 * from the raw file bytes or from the hero records. The inventory file is a row of 256-byte
 * records, while the bonus totals of worn pieces land in the hero records of the database. Heroes
 * are named by id from 1 when wearing but read by index from 0, so hero(0) shows what hero id 1
 * wears.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/Weapon.h"
#include "Classes/GameStateProviders.h"
#include "engine/ui/Button.h"
#include "support/TempDatabase.h"

namespace {

// A database whose thirty equipment kinds are known: kind id k has slot (k - 1) % 4 + 1, base price 33,
// price factor 0.3, attack 15, health 100, critical 2.5, growth 10 and never drops, except kinds 3 (drop
// chance 50), 4 (40) and 5 (90, but only from drop level 20).
class EquipmentInventory : public TempDatabase {
  protected:
    void SetUp() override {
        TempDatabase::SetUp();
        std::vector<unsigned char> bytes = wholePatternDatabase();
        for (int i = 0; i < 30; ++i) {
            Weapon& w = recordIn<Weapon>(bytes, kWeaponSection, i);
            // Clears the pattern bytes first, so fields not set below are zero: no defence bonus,
            // no drop chance and drop level 0.
            std::memset(static_cast<void*>(&w), 0, sizeof w);
            w.id = i + 1;
            std::snprintf(w.name, sizeof w.name, "Kind %d", i + 1);
            std::snprintf(w.picture, sizeof w.picture, "equip/%d.png", i + 1);
            w.slot = i % 4 + 1;
            w.grade = i % 4 + 1;
            w.basePrice = 33;
            w.priceFactor = 0.3f;
            w.maxLevel = 10;
            w.attackBonus = 15;
            w.healthBonus = 100;
            w.criticalBonus = 2.5f;
            w.bonusGrowth = 10.0f;
        }
        // Records are found by index, one less than the kind id: index 2 is kind 3.
        recordIn<Weapon>(bytes, kWeaponSection, 2).dropChance = 50.0f;
        recordIn<Weapon>(bytes, kWeaponSection, 2).minDropLevel = 1;
        // Kind 4 gets no drop level and keeps the zero from the memset, so it can drop even at
        // level 0.
        recordIn<Weapon>(bytes, kWeaponSection, 3).dropChance = 40.0f;
        recordIn<Weapon>(bytes, kWeaponSection, 4).dropChance = 90.0f;
        recordIn<Weapon>(bytes, kWeaponSection, 4).minDropLevel = 20;
        writeDatabase(bytes);
    }

    [[nodiscard]] std::string inventoryPath() const { return writable_ + "0.2/EquipmentLocal.apm"; }
    [[nodiscard]] std::vector<unsigned char> inventoryBytes() const { return readFile(inventoryPath()); }

    static EquipmentLocalBLL* store() { return EquipmentLocalBLL::create(); }

    // Opens the hero table anew on each call and returns a copy, so a value taken earlier can be
    // compared with a later one.
    static HeroModel hero(int index) { return *HeroModelBLL::create(GameDatabase::path())->getHero(index); }

    // A store holding pieces of the given kinds, in order.
    static EquipmentLocalBLL* storeWith(std::initializer_list<int> kinds) {
        // The store starts with what the file already holds, so the positions match the given
        // kinds only when no inventory was saved before.
        EquipmentLocalBLL* inventory = store();
        // A failed add is reported but does not stop the loop: gtest's fatal ASSERT macros need a
        // function that returns void.
        for (int kind : kinds)
            EXPECT_TRUE(inventory->addEquip(kind));
        return inventory;
    }
};

TEST_F(EquipmentInventory, MissingFileIsEmptyAndOnePieceMakesOneWholeZeroFilledRecord) {
    EquipmentLocalBLL* inventory = store();
    EXPECT_EQ(inventory->getCount(), 0);
    // The room reported is ten more than the pieces held: 10 for none, 11 after the first.
    EXPECT_EQ(inventory->getLocalEquipMaxNum(), 10);

    ASSERT_TRUE(inventory->addEquip(2));
    const std::vector<unsigned char> bytes = inventoryBytes();
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(inventory->getCount(), 1);
    EXPECT_EQ(inventory->getLocalEquipMaxNum(), 11);

    const EquipmentLocalModel& piece = *inventory->getEquip(0);
    EXPECT_EQ(piece.serial, 0);
    EXPECT_EQ(piece.wearer, 0);
    EXPECT_EQ(piece.kind, 2);
    EXPECT_EQ(piece.level, 1);
    EXPECT_EQ(piece.maxLevel, 10);
    EXPECT_EQ(piece.wornOrder, -1);
    EXPECT_EQ(piece.sellPrice, 23);     // 33 * 0.7 = 23.1
    EXPECT_EQ(piece.upgradePrice, 42);  // 33 * 0.3 + 33 = 42.9
    EXPECT_EQ(piece.slot, 2);
    EXPECT_EQ(EquipmentLocalBLL::nameOf(piece), "Kind 2");
    EXPECT_EQ(EquipmentLocalBLL::pictureOf(piece), "equip/2.png");
    // The bytes after each text are zero in the file.
    for (std::size_t i = 8 + 6; i < 72; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // The picture has 128 bytes from offset 96 and "equip/2.png" takes 11, so 107 to 223 must be
    // zero. The name, 64 bytes from offset 8, is checked the same way from 14 to 71.
    for (std::size_t i = 96 + 11; i < 224; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(EquipmentInventory, WearingTakesOffOnlyTheSameHerosPieceOfTheSameSlot) {
    // Kinds 1 and 5 share slot 1; kind 2 is slot 2.
    EquipmentLocalBLL* inventory = storeWith({1, 5, 2, 1});
    ASSERT_TRUE(inventory->wearEquip(0, 1));
    ASSERT_TRUE(inventory->wearEquip(2, 1));
    ASSERT_TRUE(inventory->wearEquip(3, 2));  // same slot, another hero: hero 1's piece stays on
    EXPECT_EQ(inventory->getEquip(0)->wearer, 1);
    ASSERT_TRUE(inventory->wearEquip(1, 1));  // same slot, same hero: piece 0 comes off
    EXPECT_EQ(inventory->getEquip(0)->wearer, 0);

    // Worn pieces count up from 1 and unworn ones down from -1, each in store order. Piece 0 is
    // the only one off, hence -1, and pieces 1 to 3 get 1, 2 and 3.
    const int expectedOrders[] = {-1, 1, 2, 3};
    const int expectedWearers[] = {0, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(inventory->getEquip(i)->wornOrder, expectedOrders[i]) << i;
        EXPECT_EQ(inventory->getEquip(i)->wearer, expectedWearers[i]) << i;
    }
    // Pieces 1 and 2 give 15 each. Had piece 0 stayed on, the total would be 45.
    EXPECT_EQ(hero(0).attackBonus, 30);
    EXPECT_EQ(hero(0).healthBonus, 200);
    EXPECT_FLOAT_EQ(hero(0).criticalBonus, 5.0f);
    EXPECT_EQ(hero(1).attackBonus, 15);

    // What the file holds, a fresh store sees.
    EXPECT_EQ(store()->getEquip(3)->wearer, 2);
}

TEST_F(EquipmentInventory, MovingAPieceToAnotherHeroRecomputesBoth) {
    EquipmentLocalBLL* inventory = storeWith({1});
    ASSERT_TRUE(inventory->wearEquip(0, 1));
    EXPECT_EQ(hero(0).attackBonus, 15);
    // The piece goes straight from hero 1 to hero 3 with no removeEquip between, so this one call
    // must also take the bonus off the former wearer.
    ASSERT_TRUE(inventory->wearEquip(0, 3));
    EXPECT_EQ(hero(2).attackBonus, 15);
    EXPECT_EQ(hero(0).attackBonus, 0);
    EXPECT_EQ(hero(0).healthBonus, 0);
    EXPECT_FLOAT_EQ(hero(0).criticalBonus, 0.0f);
}

TEST_F(EquipmentInventory, TakingOffAndSellingRecomputeAndKeepTheOthers) {
    EquipmentLocalBLL* inventory = storeWith({1, 2, 3});
    ASSERT_TRUE(inventory->wearEquip(0, 1));
    ASSERT_TRUE(inventory->wearEquip(1, 1));
    ASSERT_TRUE(inventory->removeEquip(0, 1));
    // Piece 1 is still worn, so one bonus of 15 remains of the two.
    EXPECT_EQ(hero(0).attackBonus, 15);
    EXPECT_EQ(inventory->getEquip(0)->wornOrder, -1);

    // Deleting closes the gap: kind 2 moves from index 1 to 0 and kind 3 from 2 to 1.
    ASSERT_TRUE(inventory->deleEquip(0));
    ASSERT_EQ(inventory->getCount(), 2);
    EXPECT_EQ(inventoryBytes().size(), 512u);
    EXPECT_EQ(inventory->getEquip(0)->kind, 2);
    EXPECT_EQ(inventory->getEquip(0)->wornOrder, 1);
    EXPECT_EQ(inventory->getEquip(1)->kind, 3);
    // With kind 1 sold, kind 3 is the first unworn piece and so has order -1, while the worn kind
    // 2 keeps its 1.
    EXPECT_EQ(inventory->getEquip(1)->wornOrder, -1);

    // Selling the worn piece takes its bonuses off the hero.
    ASSERT_TRUE(inventory->deleEquip(0));
    EXPECT_EQ(hero(0).attackBonus, 0);
}

TEST_F(EquipmentInventory, UpgradeGrowsBonusesAndPricesWithTheirPrecision) {
    EquipmentLocalBLL* inventory = storeWith({1});
    // The zero defence bonus gets no line in the text.
    EXPECT_EQ(inventory->getEquipChineseName(0), "生命值:100\n攻击力:15\n暴击率:2.50\n");
    // Growth 10 means ten percent: 100 becomes 110, 15 becomes 16.5 shown as 16, and 2.50 becomes
    // 2.75.
    EXPECT_EQ(inventory->getUpEquipChineseName(0), "生命值:110\n攻击力:16\n暴击率:2.75\n");
    EXPECT_EQ(inventory->getEquip(0)->level, 1);  // the preview changes nothing

    ASSERT_TRUE(inventory->upEquip(0));
    // Read through a fresh store, so the values checked are the saved ones.
    const EquipmentLocalModel& piece = *store()->getEquip(0);
    EXPECT_EQ(piece.level, 2);
    EXPECT_EQ(piece.attackBonus, 16);  // 16.5 truncated
    EXPECT_EQ(piece.healthBonus, 110);
    EXPECT_EQ(piece.defenceBonus, 0);  // zero stays zero
    EXPECT_FLOAT_EQ(piece.criticalBonus, 2.75f);
    // 33 plus the 42.9 of the first upgrade is 75.9, cut to 75, and 0.7 of that is 52.5, stored as
    // 52. That the upgrade price below is also 52 is chance; it comes from another formula.
    EXPECT_EQ(piece.sellPrice, 52);     // (33 + 75.9 -> 75) * 0.7
    EXPECT_EQ(piece.upgradePrice, 52);  // 33 * 0.3 * 2 + 33 = 52.8
}

TEST_F(EquipmentInventory, IndicesOutsideTheInventoryChangeNothing) {
    EquipmentLocalBLL* inventory = storeWith({1, 2});
    const std::vector<unsigned char> before = inventoryBytes();
    const HeroModel heroBefore = hero(0);
    const auto sameHero = [&] {
        const HeroModel now = hero(0);
        return std::memcmp(&heroBefore, &now, sizeof now) == 0;
    };
    struct Op {
        const char* name;
        std::function<bool(int)> run;
        const char* message;
    };
    const Op ops[] = {
        {"deleEquip", [&](int i) { return inventory->deleEquip(i); }, "iWeaponIndex < localEquipMaxNum"},
        {"wearEquip", [&](int i) { return inventory->wearEquip(i, 1); }, "equipID < localEquipMaxNum"},
        {"removeEquip", [&](int i) { return inventory->removeEquip(i, 1); }, "equipID < localEquipMaxNum"},
        {"upEquip", [&](int i) { return inventory->upEquip(i); }, "equipID < localEquipMaxNum"},
    };
    for (const Op& op : ops) {
        // With two pieces held these are -1, 2 and 12. Index 2 lies below the room limit that the
        // messages name, yet holds no piece and must be refused too.
        for (int index : {-1, inventory->getCount(), inventory->getLocalEquipMaxNum()}) {
            // The log keeps growing and three of the operations share one message, so the count is
            // compared with the one just before the call.
            const int reported = logLinesContaining(op.message);
            EXPECT_FALSE(op.run(index)) << op.name << " " << index;
            EXPECT_EQ(logLinesContaining(op.message), reported + 1) << op.name << " " << index;
            EXPECT_EQ(inventoryBytes(), before) << op.name << " " << index;
            EXPECT_EQ(inventory->getCount(), 2);
        }
    }
    EXPECT_EQ(inventory->getEquipChineseName(-1), "");
    EXPECT_EQ(inventory->getUpEquipChineseName(2), "");

    for (int id : {0, 31})
        EXPECT_FALSE(inventory->addEquip(id)) << id;
    EXPECT_EQ(logLinesContaining("iWeaponIndex < wb->getModelSize"), 2);
    // Valid hero ids are 1 to 5 and valid hero indices 0 to 4; both loops try the value just
    // outside each end.
    for (int heroId : {0, 6})
        EXPECT_FALSE(inventory->wearEquip(0, heroId)) << heroId;
    for (int heroIndex : {-1, 5})
        EXPECT_FALSE(inventory->updateHeroAttribute(heroIndex)) << heroIndex;
    EXPECT_EQ(inventoryBytes(), before);
    EXPECT_TRUE(sameHero());
}

TEST_F(EquipmentInventory, AFailedSaveKeepsTheOldFileAndSaysSo) {
    for (const char* stage : {"open", "write", "sync", "rename"}) {
        // Each stage must start with no saved pieces, or those of the stage before would still be
        // there and the count of 1 would not hold.
        std::filesystem::remove(inventoryPath());
        EquipmentLocalBLL* inventory = storeWith({1});
        const std::vector<unsigned char> before = inventoryBytes();
        // Returning false makes that stage fail. The path test limits this to the inventory, so
        // writes of other files go through.
        files().setWriteFaultHook([&](const std::string& at, const std::string& path) {
            return !(at == stage && path.find("EquipmentLocal.apm") != std::string::npos);
        });
        EXPECT_FALSE(inventory->addEquip(2)) << stage;
        EXPECT_FALSE(inventory->upEquip(0)) << stage;
        files().setWriteFaultHook({});
        EXPECT_EQ(inventoryBytes(), before) << stage;
        // The store reloaded the old contents.
        EXPECT_EQ(inventory->getCount(), 1) << stage;
        EXPECT_EQ(inventory->getEquip(0)->level, 1) << stage;
    }
}

TEST_F(EquipmentInventory, ACutOrHandEditedFileLoadsSafely) {
    EquipmentLocalBLL* made = storeWith({1, 2});
    (void)made;
    std::vector<unsigned char> bytes = inventoryBytes();
    // Texts filled to their last byte, then half a record more.
    std::memset(bytes.data() + 8, 'n', 64);
    // Neither text of the first record has a terminating zero now. Reading must stop by field
    // size, giving at most 63 and 127 characters.
    std::memset(bytes.data() + 96, 'p', 128);
    // Two whole records and 100 stray bytes make 612; the tail must be logged and not counted as a
    // third piece.
    bytes.resize(bytes.size() + 100, 0x5A);
    writeFile(inventoryPath(), bytes);

    EquipmentLocalBLL* inventory = store();
    ASSERT_EQ(inventory->getCount(), 2);
    EXPECT_EQ(EquipmentLocalBLL::nameOf(*inventory->getEquip(0)).size(), 63u);
    EXPECT_EQ(EquipmentLocalBLL::pictureOf(*inventory->getEquip(0)).size(), 127u);
    EXPECT_EQ(EquipmentLocalBLL::nameOf(*inventory->getEquip(1)), "Kind 2");
    EXPECT_EQ(logLinesContaining("cut record"), 1);
    std::vector<engine::Button*> buttons;
    inventory->readBackpack(buttons);
    EXPECT_EQ(buttons.size(), 2u);
}

TEST_F(EquipmentInventory, ButtonsListTheBackpackAndEachHerosPiecesAsCopies) {
    EquipmentLocalBLL* inventory = storeWith({1, 2, 3});
    ASSERT_TRUE(inventory->wearEquip(1, 2));
    std::vector<engine::Button*> backpack;
    inventory->readBackpack(backpack);
    ASSERT_EQ(backpack.size(), 2u);
    // The tag is the piece's index in the store, not its place in the list: worn piece 1 is
    // skipped, so the tags are 0 and 2.
    EXPECT_EQ(backpack[0]->tag(), 0);
    EXPECT_EQ(backpack[1]->tag(), 2);
    EXPECT_EQ(backpack[1]->name(), "Kind 3");

    std::vector<engine::Button*> worn;
    std::vector<EquipmentLocalModel> records;
    // Fills the records alongside the buttons for the hero with id 2.
    inventory->readWearpack(worn, 2, &records);
    ASSERT_EQ(worn.size(), 1u);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(worn[0]->tag(), 1);
    // A save replaces the store's array; the listed record stays readable and as it was.
    ASSERT_TRUE(inventory->upEquip(1));
    EXPECT_EQ(records[0].level, 1);
    EXPECT_EQ(records[0].kind, 2);
}

TEST_F(EquipmentInventory, DropAndLotterySelection) {
    struct Case {
        int dropLevel;
        float roll;
        std::vector<int> ids;
    };
    // A kind is listed when its chance is above the roll and the drop level reaches its minimum.
    // At level 5 and roll 39, kind 5 is left out despite its chance of 90, because it needs level
    // 20.
    const Case cases[] = {
        {5, 45.0f, {3}},      // chance 50 > 45; chance 40 is not
        {5, 39.0f, {3, 4}},   // both above the roll
        {0, 39.0f, {4}},      // kind 3 needs drop level 1
        {20, 45.0f, {3, 5}},  // kind 5 from drop level 20
        {20, 100.0f, {}},     // a boss roll: nothing has a chance above 100
        {5, 50.0f, {}},       // strictly above the roll
    };
    for (const Case& c : cases) {
        std::vector<Weapon*> out;
        EquipmentLocalBLL::getDropEquipment(out, c.dropLevel, c.roll);
        std::vector<int> ids;
        for (const Weapon* w : out)
            ids.push_back(w->id);
        EXPECT_EQ(ids, c.ids) << c.dropLevel << " " << c.roll;
    }
    std::vector<Weapon*> grades;
    EquipmentLocalBLL::getAllEquipment(grades, 2, 3);
    // Both grade limits count. Among thirty kinds, grade 2 falls on 2, 6 and so on to 30, which is
    // eight, and grade 3 on 3 to 27, which is seven.
    ASSERT_EQ(grades.size(), 15u);
    EXPECT_EQ(grades[0]->id, 2);
    EXPECT_EQ(grades[1]->id, 3);
}

TEST_F(EquipmentInventory, WithoutAUsableSaveFolderTheInventoryLivesInMemory) {
    std::filesystem::copy_file(databasePath(), factoryPath());
    ASSERT_TRUE(GameDatabase::useMemoryCopy());
    EXPECT_TRUE(storeWith({2, 3})->wearEquip(1, 1));
    // A fresh store sees the pieces although no file exists, so stores share the inventory held in
    // memory.
    EXPECT_EQ(store()->getCount(), 2);
    EXPECT_EQ(store()->getEquip(1)->wearer, 1);
    EXPECT_EQ(hero(0).attackBonus, 15);
    EXPECT_FALSE(std::filesystem::exists(inventoryPath()));
    GameDatabase::dropMemoryCopy();
    // Dropping the memory copy drops its inventory as well; a new store is empty again.
    EXPECT_EQ(store()->getCount(), 0);
}

TEST_F(EquipmentInventory, StateProviderListsEveryPiece) {
    EXPECT_EQ(GameStateProviders::inventory(), nlohmann::json::array());
    EquipmentLocalBLL* inventory = storeWith({4, 7});
    ASSERT_TRUE(inventory->wearEquip(1, 3));
    const nlohmann::json pieces = GameStateProviders::inventory();
    ASSERT_EQ(pieces.size(), 2u);
    // Compares the whole object, so a field added to or missing from the provider's output fails
    // here.
    EXPECT_EQ(
        pieces[0],
        (nlohmann::json{
            {"index", 0}, {"kind", 4}, {"name", "Kind 4"}, {"level", 1}, {"wearer", 0}, {"wornOrder", -1}}));
    EXPECT_EQ(pieces[1]["wearer"], 3);
    EXPECT_EQ(pieces[1]["wornOrder"], 1);
}

// dbdump --inventory: one line per whole record; a cut tail is named on standard error with exit status 1.
TEST_F(EquipmentInventory, DumpToolPrintsTheRecords) {
    // Runs the tool and appends its output to the string; standard error is folded in, so both
    // streams can be searched. Gives the exit status, or -1 if the tool could not be started or
    // did not exit normally.
    const auto dump = [&](std::string* out) {
        FILE* pipe = popen((std::string(QUARRION_BINARY_DIR) + "/tools/dbdump/dbdump --inventory " +
                            inventoryPath() + " 2>&1")
                               .c_str(),
                           "r");
        if (!pipe)
            return -1;
        char chunk[4096];
        std::size_t n = 0;
        // The chunk is not zero-terminated, so exactly the n bytes read are appended.
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            out->append(chunk, n);
        const int raw = pclose(pipe);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EquipmentLocalBLL* inventory = storeWith({1, 6});
    ASSERT_TRUE(inventory->wearEquip(1, 2));
    ASSERT_TRUE(inventory->upEquip(1));
    std::string out;
    EXPECT_EQ(dump(&out), 0) << out;
    EXPECT_NE(out.find("index\tserial\twearer\tname\tkind\tlevel"), std::string::npos) << out;
    EXPECT_NE(
        out.find("\n0\t0\t0\tKind 1\t1\t1\t10\t-1\t23\t42\tequip/1.png\t1\t33\t0.3\t10\t15\t0\t100\t2.5\n"),
        std::string::npos)
        << out;
    // Piece 1 is worn by hero 2 and upgraded once: level 2, worn order 1 and both prices 52.
    EXPECT_NE(out.find("\n1\t1\t2\tKind 6\t6\t2\t10\t1\t52\t52\t"), std::string::npos) << out;

    std::vector<unsigned char> bytes = inventoryBytes();
    // 512 less 56 leaves 456 bytes: one whole record of 256 and a tail of 200.
    bytes.resize(bytes.size() - 56);
    writeFile(inventoryPath(), bytes);
    // The helper only appends, so the first run's text must go or it would satisfy the searches
    // below.
    out.clear();
    EXPECT_EQ(dump(&out), 1);
    EXPECT_NE(out.find("200 bytes of a cut record"), std::string::npos) << out;
    EXPECT_NE(out.find("Kind 1"), std::string::npos) << out;
}

}  // namespace
