/*
 * Keeps the inventory as one array of fixed-size records that mirrors a file, or a string in
 * memory when the database is in memory too. A change edits the array, then saveLocalData writes
 * it and loads it back, so the array moves at each save and record pointers taken earlier no
 * longer hold. Wearing, taking off or removing a worn piece afterwards sums the wearer's bonuses
 * anew into the hero records.
 */
#include "Classes/GameBLL/EquipmentLocalBLL.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/Saturate.h"
#include "Classes/GameBLL/WeaponBLL.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

namespace {

constexpr std::size_t kRecordSize = sizeof(EquipmentLocalModel);
// Prices of a level beyond this are worked out as for this level: no piece of the game gets near it, and a
// hand-edited level must not turn the price sum into a long loop.
constexpr int kPriceLevelCap = 10000;

// The inventory of a run whose save folder cannot be used lives here, beside the in-memory database.
std::string& memoryFile() {
    static std::string bytes;
    return bytes;
}

// Clears the whole target first, so no old bytes follow the text into the saved record. At most N
// - 1 bytes are copied, which leaves a terminating zero even when the source fills its whole width
// without one.
template <std::size_t N>
void copyText(char (&to)[N], const char* from, std::size_t fromWidth) {
    std::memset(to, 0, N);
    const std::size_t length = std::min(strnlen(from, fromWidth), N - 1);
    std::memcpy(to, from, length);
}

template <std::size_t N>
std::string textOf(const char (&text)[N]) {
    return std::string(text, strnlen(text, N));
}

// Growth is a percentage: 200 with growth 10 gives 200 + 200 * 0.1 = 220. Zero and negative values
// come back unchanged, so an upgrade gives a piece no bonus it lacked.
int32_t grown(int32_t value, double growth) {
    return value > 0 ? saturate::toInt32(value + value * (growth * 0.01)) : value;
}

// Sum of the price of a new piece and of every upgrade up to `level`, 70 % of it.
int32_t sellPriceAt(const EquipmentLocalModel& piece, int level) {
    const float base = static_cast<float>(piece.basePrice);
    int32_t sum = 0;
    const int terms = std::clamp(level, 0, kPriceLevelCap);
    // Term 0 is the price of the new piece, term j the upgrade from level j to j + 1. With base
    // 100, factor 0.5 and level 3 the terms are 100, 150 and 200, and 70 % of 450 is 315. A level
    // of 0 or less has no terms and sells for 0.
    for (int j = 0; j < terms; ++j)
        sum = saturate::toInt32(static_cast<double>(
            static_cast<float>(sum) + (base * piece.priceFactor * static_cast<float>(j) + base)));
    return saturate::toInt32(sum * 0.7);
}

// Price of the step from `level` to the next: base 100 and factor 0.5 cost 150 at level 1 and 250
// at level 3. sellPriceAt adds up the same terms, so the two formulas must change together.
int32_t upgradePriceAt(const EquipmentLocalModel& piece, int level) {
    const float base = static_cast<float>(piece.basePrice);
    return saturate::toInt32(static_cast<double>(
        base * piece.priceFactor * static_cast<float>(std::min(level, kPriceLevelCap)) + base));
}

std::string statText(const EquipmentLocalModel& piece) {
    std::string text;
    char line[64];
    if (piece.healthBonus > 0) {
        std::snprintf(line, sizeof line, "生命值:%d\n", piece.healthBonus);
        text += line;
    }
    if (piece.attackBonus > 0) {
        std::snprintf(line, sizeof line, "攻击力:%d\n", piece.attackBonus);
        text += line;
    }
    if (piece.defenceBonus > 0) {
        std::snprintf(line, sizeof line, "防御力:%d\n", piece.defenceBonus);
        text += line;
    }
    if (piece.criticalBonus > 0.0f) {
        std::snprintf(line, sizeof line, "暴击率:%0.2f\n", static_cast<double>(piece.criticalBonus));
        text += line;
    }
    return text;
}

}  // namespace

EquipmentLocalBLL* EquipmentLocalBLL::create() {
    return engine::finishCreate(new (std::nothrow) EquipmentLocalBLL(),
                                [](EquipmentLocalBLL* store) { return store->init(); });
}

bool EquipmentLocalBLL::init() {
    const engine::FileSystem& files = engine::FileSystem::instance();
    const std::string folder = files.writablePath() + GameDatabase::kFolder;
    if (!GameDatabase::isInMemory() && !files.directoryExists(folder) && !files.createDirectory(folder))
        ENGINE_LOG_WARN("equipment", "cannot create the folder %s; the inventory cannot be saved",
                        folder.c_str());
    path_ = folder + "/" + kFileName;
    resetEquipMem();
    return localEquipData != nullptr;
}

// Replaces the array with the saved records plus kSpare zeroed free slots. False means that the
// contents could not be read (the array is then empty but usable) or that no array could be
// allocated.
bool EquipmentLocalBLL::resetEquipMem() {
    delete[] localEquipData;
    localEquipData = nullptr;
    count_ = 0;
    localEquipMaxNum = 0;

    bool ok = true;
    std::string bytes;
    if (!GameDatabase::isInMemory())
        memoryFile().clear();  // the in-memory inventory lasts as long as the in-memory database
    if (GameDatabase::isInMemory()) {
        bytes = memoryFile();
    } else if (std::FILE* file = std::fopen(path_.c_str(), "rb")) {
        char chunk[8192];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, got);
        // fread returns 0 at the end of the file and on an error alike, so ferror decides
        // afterwards whether the bytes are complete; a partial read is dropped whole.
        if (std::ferror(file)) {
            ENGINE_LOG_ERROR("equipment", "cannot read %s; the inventory is shown empty", path_.c_str());
            bytes.clear();
            ok = false;
        }
        std::fclose(file);
    } else if (engine::FileSystem::instance().fileExists(path_)) {
        // Reached when the file exists but does not open. A file that is absent, as before the
        // first save, counts as an empty inventory and leaves `ok` true.
        ENGINE_LOG_ERROR("equipment", "cannot open %s; the inventory is shown empty", path_.c_str());
        ok = false;
    }

    const std::size_t whole = bytes.size() / kRecordSize;
    if (bytes.size() % kRecordSize != 0)
        ENGINE_LOG_WARN("equipment", "%s ends in %zu bytes of a cut record; they are ignored", path_.c_str(),
                        bytes.size() % kRecordSize);
    count_ = static_cast<int>(std::min<std::size_t>(whole, 1u << 20));
    localEquipMaxNum = count_ + kSpare;
    localEquipData = new (std::nothrow) EquipmentLocalModel[static_cast<std::size_t>(localEquipMaxNum)];
    if (!localEquipData) {
        ENGINE_LOG_ERROR("equipment", "no memory for %d inventory records", localEquipMaxNum);
        count_ = 0;
        localEquipMaxNum = 0;
        return false;
    }
    std::memset(static_cast<void*>(localEquipData), 0,
                kRecordSize * static_cast<std::size_t>(localEquipMaxNum));
    std::memcpy(static_cast<void*>(localEquipData), bytes.data(),
                kRecordSize * static_cast<std::size_t>(count_));
    // Texts end within their widths in memory, whatever the file holds.
    for (int i = 0; i < count_; ++i) {
        localEquipData[i].name[sizeof localEquipData[i].name - 1] = '\0';
        localEquipData[i].picture[sizeof localEquipData[i].picture - 1] = '\0';
    }
    return ok;
}

// Writes the first count_ records, then reloads. After a failed write the reload returns the array
// to what can be read from the file, so the caller's edit is gone from memory too. After a good
// one the full kSpare free slots are there again.
bool EquipmentLocalBLL::saveLocalData() {
    const std::size_t size = kRecordSize * static_cast<std::size_t>(count_);
    bool saved = true;
    if (GameDatabase::isInMemory()) {
        memoryFile().assign(reinterpret_cast<const char*>(localEquipData), size);
    } else {
        saved = engine::FileSystem::instance().writeFileAtomic(path_, localEquipData, size);
        if (!saved)
            ENGINE_LOG_ERROR("equipment", "cannot save the inventory to %s; the file keeps its last contents",
                             path_.c_str());
    }
    resetEquipMem();
    return saved;
}

// The sign of wornOrder tells worn from packed and its size the place within that group: 1, 0, 1,
// -1 becomes 1, -1, 2, -2. Callers therefore just set 1 or 0 and let this give the final numbers.
void EquipmentLocalBLL::reorderBackpack() {
    int worn = 0;
    int packed = 0;
    for (int i = 0; i < count_; ++i) {
        EquipmentLocalModel& piece = localEquipData[i];
        piece.wornOrder = piece.wornOrder > 0 ? ++worn : -(++packed);
    }
}

bool EquipmentLocalBLL::validIndex(int index, const char* message) const {
    if (index >= 0 && index < count_ && localEquipData)
        return true;
    engine::logAssert(message);
    ENGINE_LOG_WARN("equipment", "inventory index %d is outside 0..%d; nothing changed", index, count_ - 1);
    return false;
}

const EquipmentLocalModel* EquipmentLocalBLL::getEquip(int index) const {
    return index >= 0 && index < count_ ? localEquipData + index : nullptr;
}

std::string EquipmentLocalBLL::nameOf(const EquipmentLocalModel& piece) {
    return textOf(piece.name);
}

std::string EquipmentLocalBLL::pictureOf(const EquipmentLocalModel& piece) {
    return textOf(piece.picture);
}

// Turns a kind into a level 1 piece that lies in the pack. The record is cleared first because its
// raw bytes go to the file.
void EquipmentLocalBLL::fillPiece(EquipmentLocalModel& piece, const Weapon& w, int serial) {
    std::memset(static_cast<void*>(&piece), 0, kRecordSize);
    piece.serial = serial;
    piece.wearer = 0;
    piece.kind = w.id;
    piece.level = 1;
    piece.maxLevel = w.maxLevel;
    piece.wornOrder = 0;
    piece.sellPrice = saturate::toInt32(w.basePrice * 0.7);
    piece.basePrice = w.basePrice;
    piece.priceFactor = w.priceFactor;
    piece.growth = w.bonusGrowth;
    piece.slot = w.slot;
    piece.attackBonus = w.attackBonus;
    piece.defenceBonus = w.defenceBonus;
    piece.healthBonus = w.healthBonus;
    piece.criticalBonus = w.criticalBonus;
    // Reads basePrice and priceFactor from the piece, so it comes after both are set.
    piece.upgradePrice = upgradePriceAt(piece, 1);
    copyText(piece.name, w.name, sizeof w.name);
    copyText(piece.picture, w.picture, sizeof w.picture);
}

bool EquipmentLocalBLL::addEquip(int equipmentId) {
    if (equipmentId < 1 || equipmentId > WeaponBLL::getModelSize()) {
        engine::logAssert("iWeaponIndex < wb->getModelSize");
        return false;
    }
    // Adds within the spare slots and does not grow the array; addEquips does that.
    if (!localEquipData || count_ >= localEquipMaxNum) {
        ENGINE_LOG_ERROR("equipment", "the inventory has no room; equipment %d not added", equipmentId);
        return false;
    }
    WeaponBLL* weapons = WeaponBLL::create(GameDatabase::path());
    if (!weapons || !weapons->isLoaded()) {
        ENGINE_LOG_ERROR("equipment", "the equipment kinds cannot be read; equipment %d not added",
                         equipmentId);
        return false;
    }
    fillPiece(localEquipData[count_], weapons->modelData[equipmentId - 1], count_);
    ++count_;
    reorderBackpack();
    return saveLocalData();
}

// All or nothing: every id is checked and the kinds are loaded before the array changes, and a
// single save writes the pieces together. An id may occur more than once and then adds that many
// pieces.
bool EquipmentLocalBLL::addEquips(const std::vector<int>& equipmentIds) {
    if (equipmentIds.empty())
        return true;
    for (const int id : equipmentIds) {
        if (id < 1 || id > WeaponBLL::getModelSize()) {
            engine::logAssert("iWeaponIndex < wb->getModelSize");
            ENGINE_LOG_WARN("equipment", "addEquips: equipment id %d is outside 1..%d; nothing added", id,
                            WeaponBLL::getModelSize());
            return false;
        }
    }
    WeaponBLL* weapons = WeaponBLL::create(GameDatabase::path());
    if (!weapons || !weapons->isLoaded()) {
        ENGINE_LOG_ERROR("equipment", "the equipment kinds cannot be read; %zu pieces not added",
                         equipmentIds.size());
        return false;
    }
    const int added = static_cast<int>(equipmentIds.size());
    if (!localEquipData || count_ + added > localEquipMaxNum) {
        // Room for all of them at once, so that the save below writes them together.
        const int capacity = count_ + added + kSpare;
        auto* grown = new (std::nothrow) EquipmentLocalModel[static_cast<std::size_t>(capacity)];
        if (!grown) {
            ENGINE_LOG_ERROR("equipment", "no memory for %d inventory records; nothing added", capacity);
            return false;
        }
        std::memset(static_cast<void*>(grown), 0, kRecordSize * static_cast<std::size_t>(capacity));
        if (localEquipData)
            std::memcpy(static_cast<void*>(grown), localEquipData,
                        kRecordSize * static_cast<std::size_t>(count_));
        delete[] localEquipData;
        localEquipData = grown;
        localEquipMaxNum = capacity;
    }
    for (const int id : equipmentIds) {
        fillPiece(localEquipData[count_], weapons->modelData[id - 1], count_);
        ++count_;
    }
    reorderBackpack();
    return saveLocalData();
}

bool EquipmentLocalBLL::removeLast(int pieces) {
    if (pieces <= 0)
        return true;
    if (pieces > count_) {
        ENGINE_LOG_WARN("equipment", "removeLast: %d pieces asked, the inventory holds %d; nothing removed",
                        pieces, count_);
        return false;
    }
    // Noted before the records are cleared. A hero who wore two of the pieces is listed twice,
    // which just repeats the same sum.
    std::vector<int> wearers;
    for (int i = count_ - pieces; i < count_; ++i)
        if (localEquipData[i].isWorn())
            wearers.push_back(localEquipData[i].wearer);
    count_ -= pieces;
    std::memset(static_cast<void*>(localEquipData + count_), 0,
                kRecordSize * static_cast<std::size_t>(pieces));
    reorderBackpack();
    bool ok = saveLocalData();
    // Runs even after a failed save: the array then holds the reloaded pieces, and the totals are
    // summed from those. The call stands left of `&& ok` so that an earlier failure does not skip
    // it.
    for (const int wearer : wearers)
        if (wearer >= 1 && wearer <= HeroModelBLL::getModelSize())
            ok = updateHeroAttribute(wearer - 1) && ok;
    return ok;
}

bool EquipmentLocalBLL::deleEquip(int index) {
    if (!validIndex(index, "iWeaponIndex < localEquipMaxNum"))
        return false;
    const int wearer = localEquipData[index].isWorn() ? localEquipData[index].wearer : 0;
    // Closes the gap: with 5 pieces and index 1, the 3 records after it move down to 1..3 and slot
    // 4 is cleared. Later pieces thus lose one from their index, and button tags made earlier no
    // longer fit.
    std::memmove(static_cast<void*>(localEquipData + index), localEquipData + index + 1,
                 kRecordSize * static_cast<std::size_t>(count_ - index - 1));
    --count_;
    std::memset(static_cast<void*>(localEquipData + count_), 0, kRecordSize);
    reorderBackpack();
    bool ok = saveLocalData();
    // A worn piece that is sold takes its bonuses with it.
    if (wearer >= 1 && wearer <= HeroModelBLL::getModelSize())
        ok = updateHeroAttribute(wearer - 1) && ok;
    return ok;
}

// Keeps a hero to one piece per slot: the piece already there goes back to the pack. `index` may
// name a piece that another hero wears; it then changes hands and both heroes are summed again.
bool EquipmentLocalBLL::wearEquip(int index, int heroId) {
    if (!validIndex(index, "equipID < localEquipMaxNum"))
        return false;
    if (heroId < 1 || heroId > HeroModelBLL::getModelSize()) {
        ENGINE_LOG_WARN("equipment", "wearEquip: hero id %d is outside 1..5; nothing changed", heroId);
        return false;
    }
    EquipmentLocalModel& piece = localEquipData[index];
    const int formerWearer = piece.isWorn() ? piece.wearer : 0;
    for (int i = 0; i < count_; ++i) {
        EquipmentLocalModel& other = localEquipData[i];
        if (i != index && other.isWorn() && other.slot == piece.slot && other.wearer == heroId) {
            other.wearer = 0;
            other.wornOrder = 0;
            break;
        }
    }
    piece.wornOrder = 1;
    piece.wearer = heroId;
    reorderBackpack();
    // The save replaces the array, so `piece` must not be used from here on; formerWearer is a
    // copy and stays valid.
    bool ok = saveLocalData();
    ok = updateHeroAttribute(heroId - 1) && ok;
    if (formerWearer != heroId && formerWearer >= 1 && formerWearer <= HeroModelBLL::getModelSize())
        ok = updateHeroAttribute(formerWearer - 1) && ok;
    return ok;
}

bool EquipmentLocalBLL::removeEquip(int index, int heroId) {
    if (!validIndex(index, "equipID < localEquipMaxNum"))
        return false;
    if (heroId < 1 || heroId > HeroModelBLL::getModelSize()) {
        ENGINE_LOG_WARN("equipment", "removeEquip: hero id %d is outside 1..5; nothing changed", heroId);
        return false;
    }
    // heroId is not compared with the wearer, and the sum below covers just this hero, so callers
    // must pass the hero who wears the piece.
    EquipmentLocalModel& piece = localEquipData[index];
    piece.wearer = 0;
    piece.wornOrder = 0;
    reorderBackpack();
    bool ok = saveLocalData();
    return updateHeroAttribute(heroId - 1) && ok;
}

// Sums the pieces the hero wears from scratch instead of adding or subtracting a difference, so a
// repeated call gives the same totals. Pieces name their wearer by hero.id, while the record is
// chosen by index; callers here pass id - 1, which relies on record i having id i + 1.
bool EquipmentLocalBLL::updateHeroAttribute(int heroIndex) {
    if (heroIndex < 0 || heroIndex >= HeroModelBLL::getModelSize()) {
        ENGINE_LOG_WARN("equipment", "updateHeroAttribute: hero index %d is outside 0..4", heroIndex);
        return false;
    }
    HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
    if (!heroes || !heroes->isLoaded()) {
        ENGINE_LOG_ERROR("equipment", "the hero records cannot be read; bonuses of hero %d not updated",
                         heroIndex);
        return false;
    }
    HeroModel& hero = heroes->modelData[heroIndex];
    int64_t attack = 0, defence = 0, health = 0;
    float critical = 0.0f;
    for (int i = 0; i < count_; ++i) {
        const EquipmentLocalModel& piece = localEquipData[i];
        if (!piece.isWorn() || piece.wearer != hero.id)
            continue;
        attack += piece.attackBonus;
        defence += piece.defenceBonus;
        critical += piece.criticalBonus;
        health += piece.healthBonus;
    }
    hero.attackBonus = saturate::toInt32(attack);
    hero.defenceBonus = saturate::toInt32(defence);
    hero.healthBonus = saturate::toInt32(health);
    hero.criticalBonus = critical;
    return heroes->saveData();
}

// Works on a copy, which lets upEquip store the result and getUpEquipChineseName merely show it.
// Neither the price nor maxLevel is looked at, so a caller that wants those limits checks them
// first. Growth compounds: 100 at 10 % becomes 110, then 121.
EquipmentLocalModel EquipmentLocalBLL::upgraded(const EquipmentLocalModel& piece) {
    EquipmentLocalModel next = piece;
    const double growth = piece.growth;
    next.level = saturate::addProduct(piece.level, 1, 1);
    next.healthBonus = grown(piece.healthBonus, growth);
    next.attackBonus = grown(piece.attackBonus, growth);
    next.defenceBonus = grown(piece.defenceBonus, growth);
    if (piece.criticalBonus > 0.0f) {
        const double v = piece.criticalBonus;
        next.criticalBonus = static_cast<float>(v + v * (growth * 0.01));
    }
    // Both prices need the raised level set above. A level 1 piece with base 100 and factor 0.5
    // now sells for 70 % of 100 + 150, that is 175, and its next upgrade costs 200.
    next.sellPrice = sellPriceAt(next, next.level);
    next.upgradePrice = upgradePriceAt(next, next.level);
    return next;
}

bool EquipmentLocalBLL::upEquip(int index) {
    if (!validIndex(index, "equipID < localEquipMaxNum"))
        return false;
    localEquipData[index] = upgraded(localEquipData[index]);
    return saveLocalData();
}

// Returns the bonus lines of statText, not a name; empty for a bad index.
std::string EquipmentLocalBLL::getEquipChineseName(int index) const {
    if (!validIndex(index, "equipID < localEquipMaxNum"))
        return {};
    return statText(localEquipData[index]);
}

std::string EquipmentLocalBLL::getUpEquipChineseName(int index) const {
    if (!validIndex(index, "equipID < localEquipMaxNum"))
        return {};
    return statText(upgraded(localEquipData[index]));
}

// The index is not checked here, so it must be within 0..count_ - 1. The tag holds it, which fits
// until a piece is removed. When no button can be made the piece is left out of the list.
void EquipmentLocalBLL::appendButton(std::vector<engine::Button*>& buttons, int index) const {
    const EquipmentLocalModel& piece = localEquipData[index];
    engine::Button* button = engine::Button::create(pictureOf(piece));
    if (!button)
        return;
    button->setName(nameOf(piece));
    button->setTag(index);
    if (engine::Label* level = engine::Label::create("Lv." + std::to_string(piece.level), 15.0f)) {
        level->setPosition(16.0f, 10.0f);
        level->setColor(engine::Color::green());
        button->addChild(level);
    }
    buttons.push_back(button);
}

void EquipmentLocalBLL::readBackpack(std::vector<engine::Button*>& buttons) const {
    for (int i = 0; i < count_; ++i) {
        if (!localEquipData[i].isWorn())
            appendButton(buttons, i);
    }
}

void EquipmentLocalBLL::readWearpack(std::vector<engine::Button*>& buttons, int heroId,
                                     std::vector<EquipmentLocalModel>* records) const {
    for (int i = 0; i < count_; ++i) {
        if (!localEquipData[i].isWorn() || localEquipData[i].wearer != heroId)
            continue;
        // The size tells whether appendButton added a button; a piece without one gets no record
        // either, which keeps the entries added to the two lists matched.
        const std::size_t before = buttons.size();
        appendButton(buttons, i);
        if (records && buttons.size() > before)
            records->push_back(localEquipData[i]);
    }
}

// Appends the kinds with a grade from lowGrade to highGrade, both included. The pointers lead into
// the modelData of the WeaponBLL made here, so they hold no longer than that data does.
void EquipmentLocalBLL::getAllEquipment(std::vector<Weapon*>& out, int lowGrade, int highGrade) {
    WeaponBLL* weapons = WeaponBLL::create(GameDatabase::path());
    if (!weapons || !weapons->isLoaded()) {
        ENGINE_LOG_WARN("equipment", "getAllEquipment: the equipment kinds cannot be read");
        return;
    }
    for (int i = 0; i < WeaponBLL::getModelSize(); ++i) {
        Weapon& w = weapons->modelData[i];
        if (w.grade >= lowGrade && w.grade <= highGrade)
            out.push_back(&w);
    }
}

void EquipmentLocalBLL::getDropEquipment(std::vector<Weapon*>& out, int dropLevel, float roll) {
    WeaponBLL* weapons = WeaponBLL::create(GameDatabase::path());
    if (!weapons || !weapons->isLoaded()) {
        ENGINE_LOG_WARN("equipment", "getDropEquipment: the equipment kinds cannot be read");
        return;
    }
    for (int i = 0; i < WeaponBLL::getModelSize(); ++i) {
        Weapon& w = weapons->modelData[i];
        // One roll serves all kinds, so several can qualify together. The comparison is strict: a
        // chance of 0.25 passes a roll of 0.2 but not one of 0.25, and a chance of 0 passes no
        // roll from 0 up.
        if (w.minDropLevel <= dropLevel && w.dropChance > roll)
            out.push_back(&w);
    }
}
