#pragma once

class HeroBase;
class YvBevTreeNode;

// The behaviour-tree driver of a hero, the same tree for the player's hero and the companion: once per frame
// it fills the hero's input record, evaluates and ticks the tree and hands the output record back to the
// hero. The tree's branches, highest priority first: the hit reaction; the player's buttons (skill, attack,
// move, idle); the companion's own fight (attack, run to a target, follow the leader, idle).
//
// Lifetime: owned by its hero, which outlives it; owns the tree.
class HeroAI {
  public:
    // Stores the hero and makes the tree's root.
    explicit HeroAI(HeroBase* hero);
    ~HeroAI();
    HeroAI(const HeroAI&) = delete;
    HeroAI& operator=(const HeroAI&) = delete;

    // Builds the tree under the root; called once from the hero's loadData (a second call changes nothing).
    void createBevTree();
    // One frame: the input record (with deltaTime = dtSeconds), the tree, then the hero applies the output.
    // While a companion's leaf is active its debug name is logged.
    void update(float dtSeconds);

    [[nodiscard]] YvBevTreeNode* getRoot() const { return root_; }
    [[nodiscard]] bool hasTree() const;

  private:
    YvBevTreeNode* root_;  // owned
    HeroBase* hero_;       // not owned
};
