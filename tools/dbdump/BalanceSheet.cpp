/*
 * Copies the hero, enemy, level and player records out of a raw database image and writes two
 * Markdown tables from them: the first level entry by entry, then one row per level. A single hero
 * is carried through the second table and gains experience on the way, so each row depends on the
 * rows above it. The small helpers hold the growth, damage and experience formulas that both
 * tables share.
 */
#include "tools/dbdump/BalanceSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"

namespace {

struct Entry {
    int enemy = 0;
    int level = 0;
    int count = 0;
    int mode = 0;
};

// Entries of a level script "{{id,level},{count,mode}}" joined by '#', '@' and '-' (split like the game
// does, so a '-' always separates); malformed entries are skipped (the database tests reject them).
std::vector<Entry> parseScript(const char* script, size_t width) {
    // strnlen stops at the field's width, so a script that fills its field without a NUL is not
    // read past its end.
    const std::string_view text(script, strnlen(script, width));
    std::vector<Entry> entries;
    size_t start = 0;
    while (start <= text.size()) {
        // The three separators count alike here: segments and groups are flattened into one list
        // in script order, which is enough for sums and maxima.
        size_t end = text.find_first_of("#@-", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string entry(text.substr(start, end - start));
        float a = 0;
        float b = 0;
        float c = 0;
        float d = 0;
        // Numbers are read as floats and cut to integers, so "{{3,2.5},{4,1}}" gives level 2. A
        // piece yielding fewer than four numbers is dropped.
        if (std::sscanf(entry.c_str(), " {{%f,%f},{%f,%f}}", &a, &b, &c, &d) == 4) {
            entries.push_back(
                {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d)});
        }
        start = end + 1;
    }
    return entries;
}

// The damage rule of heroes and enemies, without the random spread of +-10 %.
int damage(int attack, int defence) {
    // The share of attack that gets through is 1 / (c + 1), plus a fixed 2.5 %. Attack 100 against
    // defence 20 has c = 1 and gives 50 + 2.5, cut to 52.
    const double c = defence * 0.05;
    return static_cast<int>(attack * (1 - c / (c + 1)) + attack * 0.025);
}

int heroLevelExp(int level) {
    // The integer division comes before the product, and its rounding is part of the result: level
    // 1 needs 12 * 60 = 720, level 2 needs (61 / 5 = 12) * 62 = 744.
    const int n = level - 1;
    return ((n * n + 60) / 5) * (2 * (n + 30));
}

// `record` supplies the base values and growth and stays as loaded; progress is kept in `level`
// and `experience`, so copying a Hero captures its state at that moment.
struct Hero {
    HeroModel record;
    int level;
    int experience;
    [[nodiscard]] int attack() const { return record.baseAttack + level * record.attackPerLevel; }
    [[nodiscard]] int defence() const { return record.baseDefence + level * record.defencePerLevel; }
    [[nodiscard]] int health() const { return record.baseHealth + level * record.healthPerLevel; }
    // addHeroExp: at most one level a call, the experience past the threshold is lost.
    void addExp(int amount) {
        experience += amount;
        // The comparison is strict: at level 1 a total of 720 stays and 721 raises the level.
        if (experience > heroLevelExp(level)) {
            ++level;
            experience = 0;
        }
    }
};

struct Enemy {
    int health;
    int attack;
};

// An enemy of level 1 has its bare base values, while a hero's stats already include one step of
// growth at level 1.
Enemy enemyAt(const EnemyModel& e, int level) {
    const int step = level - 1;
    return {e.baseHealth + step * e.healthPerLevel, e.baseAttack + step * e.attackPerLevel};
}

// Rounds up, since a last partial blow is still a blow: 101 health at 50 a blow takes 150 / 50 =
// 3. A divisor of 0 or less gives 0.
int ceilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

}  // namespace

std::string BalanceSheet::render(const uint8_t* database) {
    std::vector<HeroModel> heroes(kHeroSection.count);
    // The sections are copied as raw bytes, so each model's layout must match the stored record
    // exactly, and `database` must reach the end of every section used.
    std::memcpy(heroes.data(), database + kHeroSection.offset, kHeroSection.size());
    std::vector<EnemyModel> enemies(kEnemySection.count);
    std::memcpy(enemies.data(), database + kEnemySection.offset, kEnemySection.size());
    std::vector<LevelModel> levels(kLevelSection.count);
    std::memcpy(levels.data(), database + kLevelSection.offset, kLevelSection.size());
    PlayerModel player;
    std::memcpy(&player, database + kPlayerSection.offset, sizeof(player));

    int startHero = 0;
    for (int i = 0; i < static_cast<int>(heroes.size()); ++i) {
        // Bit i stands for hero i and the lowest set bit wins: a mask of 6 picks hero 1. With no
        // bit set, hero 0 is used.
        if ((player.pickedHeroes & (1 << i)) != 0) {
            startHero = i;
            break;
        }
    }
    Hero hero{heroes[startHero], heroes[startHero].level, heroes[startHero].experience};

    std::ostringstream out;
    char line[512];

    // --- level 1 in detail
    const LevelModel& first = levels[0];
    const std::vector<Entry> firstEntries = parseScript(first.script, sizeof(first.script));
    std::snprintf(line, sizeof(line),
                  "### Level 1 with the starting hero\n\nHero index %d at level %d: health %d, attack %d, "
                  "defence %d.\n\n",
                  startHero, hero.level, hero.health(), hero.attack(), hero.defence());
    out << line;
    out << "| Entry | Enemies | Enemy level | Enemy health | Hero's blow | Blows to kill | Enemy's blow | "
           "Blows the "
           "hero takes |\n|---|---:|---:|---:|---:|---:|---:|---:|\n";
    // This part only reads the hero and awards no experience, so the second table starts from the
    // same state.
    int blowsToWin = 0;
    int damageTaken = 0;
    for (const Entry& e : firstEntries) {
        if (e.enemy < 0 || e.enemy >= static_cast<int>(enemies.size())) {
            continue;
        }
        const EnemyModel& record = enemies[e.enemy];
        const Enemy enemy = enemyAt(record, e.level);
        // The hero's blow is raised to at least 1 so that the number of blows to kill stays
        // finite. The enemy's blow has no such floor, hence the check for 0 before dividing by it.
        const int blow = std::max(1, damage(hero.attack(), record.defence));
        const int taken = damage(enemy.attack, hero.defence());
        blowsToWin += ceilDiv(enemy.health, blow) * e.count;
        damageTaken += taken * e.count;
        // The last column rounds down: 100 health against blows of 30 shows 3. A 0 there also
        // appears when the enemy does no damage.
        std::snprintf(line, sizeof(line), "| enemy %d | %d | %d | %d | %d | %d | %d | %d |\n", e.enemy,
                      e.count, e.level, enemy.health, blow, ceilDiv(enemy.health, blow), taken,
                      taken > 0 ? hero.health() / taken : 0);
        out << line;
    }
    std::snprintf(
        line, sizeof(line),
        "\nThe hero needs %d blows in all. If every enemy landed one blow before it fell, the hero would "
        "lose %d of %d health (%d %%).\n\n",
        blowsToWin, damageTaken, hero.health(), hero.health() > 0 ? damageTaken * 100 / hero.health() : 0);
    out << line;

    // --- the fifty levels in order
    out << "### The fifty levels played in order by the starting hero alone\n\n"
           "Hero level, attack and health as the level starts; blows to kill averaged over the level's "
           "enemies; "
           "worst blow = the hardest blow one enemy of the level deals; blows to fall = hero health / worst "
           "blow. "
           "Experience is every kill plus the victory award; gold is the victory award (coins come on "
           "top).\n\n"
           "| Level | Chapter | Width | Enemies | Kinds | Enemy level | Boss | Hero level | Hero attack | "
           "Hero health "
           "| Blows to kill | Worst blow | Blows to fall | Experience | Victory gold |\n"
           "|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (size_t n = 0; n < levels.size(); ++n) {
        const LevelModel& level = levels[n];
        const std::vector<Entry> entries = parseScript(level.script, sizeof(level.script));
        // The row shows the hero as the level began, but `hero` changes during the kills below, so
        // its state is copied first.
        const Hero start = hero;
        int count = 0;
        int blows = 0;
        int worst = 0;
        int maxLevel = 0;
        int experience = 0;
        std::set<int> kinds;
        std::string boss = "";
        for (const Entry& e : entries) {
            if (e.enemy < 0 || e.enemy >= static_cast<int>(enemies.size())) {
                continue;
            }
            const EnemyModel& record = enemies[e.enemy];
            const Enemy enemy = enemyAt(record, e.level);
            kinds.insert(e.enemy);
            maxLevel = std::max(maxLevel, e.level);
            // A later entry of this kind replaces an earlier one, so the column names the last in
            // the script.
            if (record.kind == 2) {
                boss = std::to_string(e.enemy) + " (lv " + std::to_string(e.level) + ")";
            }
            for (int k = 0; k < e.count; ++k) {
                // Enemies are fought one by one because a kill can raise the hero's level, and the
                // next enemy of the same entry then meets the stronger hero. Adding the experience
                // as one sum would give at most one level.
                blows += ceilDiv(enemy.health, std::max(1, damage(hero.attack(), record.defence)));
                worst = std::max(worst, damage(enemy.attack, hero.defence()));
                hero.addExp(record.experience);
                experience += record.experience;
                ++count;
            }
        }
        const int id = level.id;
        // Level id 1 awards 20 * 4 = 80 and id 10 awards (81 + 20) * 4 = 404. The award comes
        // after the kills, so a level it brings shows first in the next row.
        const int winExp = ((id - 1) * (id - 1) + 20) * 4;
        hero.addExp(winExp);
        experience += winExp;
        // The first term steps up by 20 at every fifth id: id 7 gives 20 + 35 + 100 = 155.
        const int gold = (id / 5) * 20 + id * 5 + 100;
        std::snprintf(line, sizeof(line),
                      "| %d | %zu | %d | %d | %zu | %d | %s | %d | %d | %d | %.1f | %d | %d | %d | %d |\n",
                      id, n / 5 + 1, level.width, count, kinds.size(), maxLevel,
                      boss.empty() ? "" : boss.c_str(), start.level, start.attack(), start.health(),
                      count > 0 ? double(blows) / count : 0.0, worst, worst > 0 ? start.health() / worst : 0,
                      experience, gold);
        out << line;
    }
    return out.str();
}
