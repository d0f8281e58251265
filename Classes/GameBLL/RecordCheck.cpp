/*
 * Runs the fields of a record through one short-lived Checker, which repairs a bad field in place
 * and adds a phrase about it to a fault text. The check overloads differ only in which fields they
 * pass and with what limits; an empty text means nothing was changed. SectionStore calls them on
 * its own buffer and so keeps the repairs. checkDatabase runs the same overloads on temporary
 * copies and keeps only the text, passing one output string and one damage counter through all the
 * sections.
 */
#include "Classes/GameBLL/RecordCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "Classes/GameBLL/DatabaseSection.h"

namespace RecordCheck {

namespace {

constexpr int kHeroSlots = 5;
// Five slots give binary 11111, which is 31: bits 0 to 4, one for each hero index.
constexpr int32_t kHeroMask = (1 << kHeroSlots) - 1;
constexpr int kActionFiles = 21;
constexpr int kLevels = 50;

// Gathers the faults of one record. Every test leaves a good value untouched, and a bad one is
// described before it is overwritten, so the text shows what was stored.
class Checker {
  public:
    // The search stops at `width` bytes, so a field without a terminator is not read past its end.
    // Ending it costs the last character; `width` must be at least 1.
    void text(char* field, std::size_t width, const char* name) {
        if (std::memchr(field, '\0', width))
            return;
        field[width - 1] = '\0';
        add(std::string(name) + " has no terminator");
    }
    // Takes the width from the array type, so the caller cannot pass one that disagrees with the
    // field.
    template <std::size_t N>
    void text(char (&field)[N], const char* name) {
        text(field, N, name);
    }

    // Both ends are allowed values. The caller picks the fallback, which suits fields where the
    // nearest number would mean something else: a grade of 9 in 1..4 becomes 1, not 4.
    void range(int32_t& value, int32_t low, int32_t high, const char* name, int32_t fallback) {
        if (value >= low && value <= high)
            return;
        add(std::string(name) + " " + std::to_string(value) + " not in " + std::to_string(low) + ".." +
            std::to_string(high));
        value = fallback;
    }
    // Clamped to the nearer end of low..high.
    void clamp(int32_t& value, int32_t low, int32_t high, const char* name) {
        // The fallback is worked out before range changes the value. For 1..9999, a level of 0
        // becomes 1 and 12000 becomes 9999.
        range(value, low, high, name, value < low ? low : high);
    }

    // A range with one allowed value. Ids count from 1 and places from 0, so the record at index 2
    // must hold id 3; other code relies on this when it turns an id back into an index.
    void id(int32_t& value, int32_t expected) { range(value, expected, expected, "id", expected); }

    // Drops the unknown bits and keeps the known ones. With 31 allowed, 37 (binary 100101) loses
    // bit 5 and becomes 5.
    void mask(int32_t& value, int32_t allowed, const char* name) {
        if ((value & ~allowed) == 0)
            return;
        add(std::string(name) + " " + std::to_string(value) + " has bits outside " + std::to_string(allowed));
        value &= allowed;
    }

    // Catches NaN as well as both infinities. A range test would not do for NaN, since its
    // comparisons are false.
    void finite(float& value, const char* name) {
        if (std::isfinite(value))
            return;
        add(std::string(name) + " is not a finite number");
        value = 0.0f;
    }

    // Moves the text out, so call it once, after the last test.
    std::string result() { return std::move(faults_); }

  private:
    void add(const std::string& fault) {
        if (!faults_.empty())
            faults_ += "; ";
        faults_ += fault;
    }
    std::string faults_;
};

constexpr int32_t kIntMax = INT32_MAX;

// `Record` selects the check overload, and its size must equal section.recordSize: the stride
// comes from the section, the number of bytes copied from the type. There is no bounds test here,
// so the caller makes sure the image is long enough.
template <typename Record>
void checkSection(std::string_view bytes, const DatabaseSection& section, std::string& out, int& damaged) {
    for (std::size_t i = 0; i < section.count; ++i) {
        Record record;
        // The check changes what it is given, so it works on a copy and the image stays as it was.
        // Copying also avoids reading a record at an address that may not be aligned for its type.
        std::memcpy(static_cast<void*>(&record), bytes.data() + section.offset + i * section.recordSize,
                    sizeof record);
        const std::string faults = check(record, static_cast<int>(i));
        if (faults.empty())
            continue;
        // Counts before testing, so records after the third are still counted for the closing note
        // but not described. The counter runs on across sections.
        if (++damaged > 3)
            continue;
        if (!out.empty())
            out += "; ";
        out += std::string(section.name) + " record " + std::to_string(i) + ": " + faults;
    }
}

}  // namespace

std::string check(PlayerModel& r, int) {
    // The purse is signed: spending is checked by the callers, not by the record.
    Checker c;
    c.mask(r.pickedHeroes, kHeroMask, "pickedHeroes");
    c.mask(r.boughtHeroes, kHeroMask, "boughtHeroes");
    // A negative level becomes 0, which means none won; 60 becomes 50.
    c.clamp(r.openLevel, 0, kLevels, "openLevel");
    c.clamp(r.openBossLevel, 0, kLevels, "openBossLevel");
    return c.result();
}

std::string check(HeroModel& r, int index) {
    Checker c;
    c.id(r.id, index + 1);
    c.text(r.name, "name");
    c.text(r.battlePortrait, "battlePortrait");
    c.text(r.portrait, "portrait");
    c.text(r.attackButtonPicture, "attackButtonPicture");
    c.text(r.healthBarPosition, "healthBarPosition");
    c.text(r.hitEffectMovement, "hitEffectMovement");
    // 0 stands for "no armature", which the actor handles.
    c.range(r.actionFile, 0, kActionFiles, "actionFile", 0);
    c.clamp(r.level, 1, kMaxLevel, "level");
    c.clamp(r.experience, 0, kIntMax, "experience");
    c.clamp(r.price, 0, kIntMax, "price");
    c.finite(r.baseCritical, "baseCritical");
    c.finite(r.criticalBonus, "criticalBonus");
    c.finite(r.moveSpeed, "moveSpeed");
    return c.result();
}

std::string check(EnemyModel& r, int index) {
    Checker c;
    c.id(r.id, index + 1);
    c.text(r.bulletPicture, "bulletPicture");
    c.text(r.bulletStartOffset, "bulletStartOffset");
    c.text(r.bulletEndOffset, "bulletEndOffset");
    c.text(r.healthBarPosition, "healthBarPosition");
    c.text(r.chaseTime, "chaseTime");
    c.text(r.idleAfterAttack, "idleAfterAttack");
    c.text(r.idleBeforeAttack, "idleBeforeAttack");
    c.text(r.explosionEffect, "explosionEffect");
    // Codes rather than amounts: a bad kind of 7 goes back to 0, where a clamp would turn it into
    // 2.
    c.range(r.kind, 0, 2, "kind", 0);
    c.range(r.quality, 0, 2, "quality", 0);
    c.range(r.actionFile, 0, kActionFiles, "actionFile", 0);
    c.clamp(r.level, 1, kMaxLevel, "level");
    c.clamp(r.experience, 0, kIntMax, "experience");
    c.clamp(r.dropLevel, 0, kMaxLevel, "dropLevel");
    c.finite(r.moveSpeed, "moveSpeed");
    return c.result();
}

std::string check(LevelModel& r, int index) {
    Checker c;
    c.id(r.id, index + 1);
    c.text(r.background, "background");
    c.text(r.script, "script");
    c.clamp(r.width, 0, kIntMax, "width");
    c.finite(r.groundHeight, "groundHeight");
    return c.result();
}

std::string check(DayRewardModel& r, int) {
    Checker c;
    c.text(r.rewards, "rewards");
    return c.result();
}

std::string check(SkillModel& r, int index) {
    Checker c;
    c.id(r.id, index + 1);
    c.text(r.name, "name");
    c.text(r.icon, "icon");
    // The lower end of 1 keeps `level - 1` in SkillBLL::getTypeSkill from going negative.
    c.clamp(r.level, 1, kMaxLevel, "level");
    // Damage is divided by the hit count.
    c.clamp(r.hits, 1, kIntMax, "hits");
    c.finite(r.cooldown, "cooldown");
    c.finite(r.cooldownLeft, "cooldownLeft");
    return c.result();
}

std::string check(ActionFileModel& r, int) {
    Checker c;
    char* record = reinterpret_cast<char*>(&r);
    static constexpr const char* kNames[] = {
        "armatureFile", "armatureName", "hitDownEvent", "hitEvent",      "idleMove", "attackMove1",
        "attackMove2",  "attackMove3",  "attackMove4",  "attackMove5",   "runMove",  "reserved",
        "hurtMove1",    "hurtMove2",    "hurtMove3",    "knockDownMove", "dieMove",  "skillMove1",
        "skillMove2",   "skillMove3",   "skillMove4",
    };
    // Walks the record as a row of text fields of equal width, starting at armatureFile. The names
    // must stay in the order of the fields, with one name for each and no gap between fields; a
    // field added to the struct needs its name at the same place here, or later faults are
    // reported under the wrong name.
    std::size_t field = offsetof(ActionFileModel, armatureFile);
    for (const char* name : kNames) {
        c.text(record + field, ActionFileModel::kTextWidth, name);
        field += ActionFileModel::kTextWidth;
    }
    return c.result();
}

std::string check(Weapon& r, int index) {
    Checker c;
    c.id(r.id, index + 1);
    c.text(r.name, "name");
    c.text(r.picture, "picture");
    c.range(r.grade, 1, 4, "grade", 1);
    c.clamp(r.maxLevel, 0, kMaxLevel, "maxLevel");
    c.clamp(r.basePrice, 0, kIntMax, "basePrice");
    c.finite(r.priceFactor, "priceFactor");
    c.finite(r.criticalBonus, "criticalBonus");
    c.finite(r.bonusGrowth, "bonusGrowth");
    c.finite(r.dropChance, "dropChance");
    return c.result();
}

std::string checkDatabase(const std::string& bytes) {
    // Must come before the sections, which copy by offset without looking at the length. A longer
    // file passes, and the bytes after the known size are not looked at.
    if (bytes.size() < kDatabaseSize)
        return "the file has " + std::to_string(bytes.size()) + " bytes, fewer than " +
               std::to_string(kDatabaseSize);
    std::string out;
    int damaged = 0;
    checkSection<PlayerModel>(bytes, kPlayerSection, out, damaged);
    checkSection<HeroModel>(bytes, kHeroSection, out, damaged);
    checkSection<EnemyModel>(bytes, kEnemySection, out, damaged);
    checkSection<LevelModel>(bytes, kLevelSection, out, damaged);
    checkSection<DayRewardModel>(bytes, kDayRewardSection, out, damaged);
    checkSection<SkillModel>(bytes, kSkillSection, out, damaged);
    checkSection<ActionFileModel>(bytes, kActionFileSection, out, damaged);
    checkSection<Weapon>(bytes, kWeaponSection, out, damaged);
    // With five damaged records, three are described and this adds "and 2 more".
    if (damaged > 3)
        out += "; and " + std::to_string(damaged - 3) + " more damaged record(s)";
    return out;
}

}  // namespace RecordCheck
