#pragma once

class EnemyBase;
class YvBevTreeNode;

// The behaviour-tree driver of an enemy. Once per frame it fills the enemy's input record, evaluates and
// ticks the tree and hands the output record back to the enemy. The tree, highest priority first: reel
// from a hit while hurt or knocked down; otherwise back away from a target closer than a positive fire
// distance, strike a target within attack distance (face, wait, attack, wait), or chase for a while and
// idle. A branch that stops matching is left in the same frame.
//
// Lifetime: owned by its enemy, which outlives it; owns the tree.
class EnemyAI {
  public:
    // Stores the enemy and makes the tree's root.
    explicit EnemyAI(EnemyBase* enemy);
    ~EnemyAI();
    EnemyAI(const EnemyAI&) = delete;
    EnemyAI& operator=(const EnemyAI&) = delete;

    // Builds the tree under the root; called once from the enemy's loadData (a second call changes nothing).
    void createBevTree();
    // One frame: the input record (with deltaTime = dtSeconds), the tree, then the enemy applies the output.
    void update(float dtSeconds);

    [[nodiscard]] YvBevTreeNode* getRoot() const { return root_; }
    [[nodiscard]] bool hasTree() const;
    // Debug name of the leaf now running, or "" between leaves.
    [[nodiscard]] const char* runningLeafName() const;

  private:
    YvBevTreeNode* root_;  // owned
    EnemyBase* enemy_;     // not owned
};
