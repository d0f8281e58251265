#pragma once

class EnemyBase;
class HeroBase;

// Makes heroes and enemies from their records. Every call reads its store afresh from the game database.
class GameObjectFactory {
  public:
    GameObjectFactory() = delete;

    // Number of enemy kinds in the database (ids 0..kEnemyKinds-1).
    static constexpr int kEnemyKinds = 16;

    // A new enemy (deferred release) of record `id` at `level`, or null (logged) when the id is not
    // 0..15 or the database cannot be read.
    static EnemyBase* getEnemy(int id, int level);
    // A new hero (deferred release) of record `index` 0..3 (brawler, archer, assassin, knight) at
    // (128, 128), or null (logged) for any other index or an unreadable database.
    static HeroBase* getHero(int index);
};
