#include "Classes/AI/HeroAI.h"

#include "Classes/GameObject/HeroBase.h"

HeroAI::HeroAI(HeroBase* hero) : hero_(hero) {}

// The root and the tree's nodes come with the behaviour-tree library and the hero tree.
void HeroAI::createBevTree() {
    treeBuilt_ = false;
}

void HeroAI::update(float dtSeconds) {
    if (!hero_)
        return;
    BTNodeInputData* input = hero_->readBevNodeInputData();
    input->deltaTime = dtSeconds;
    // Evaluating and ticking the tree waits for the behaviour-tree library; the output record is applied
    // as it stands, so requests put there by anyone else still reach the hero.
    hero_->updateAIOutData(hero_->getBevOutputData());
}
