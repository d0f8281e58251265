#pragma once

class HeroBase;

// The behaviour-tree driver of a hero: once per frame it fills the hero's input record, ticks the tree and
// hands the output record back to the hero.
//
// Lifetime: owned by its hero; the hero outlives it.
class HeroAI {
  public:
    explicit HeroAI(HeroBase* hero);
    ~HeroAI() = default;
    HeroAI(const HeroAI&) = delete;
    HeroAI& operator=(const HeroAI&) = delete;

    // Builds the tree under the root; called once from the hero's loadData.
    void createBevTree();
    // One tick: input record (with deltaTime = dtSeconds), the tree, then the hero applies the output.
    void update(float dtSeconds);

    [[nodiscard]] bool hasTree() const { return treeBuilt_; }

  private:
    HeroBase* hero_;  // not owned
    bool treeBuilt_ = false;
};
