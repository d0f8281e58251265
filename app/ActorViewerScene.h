#pragma once

#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
}

class BaseActionObject;
class GameLayer;
class HealthBarCompoment;

// The actor viewer: any of the 21 action files on its real armature, playing any of its movements, with
// the frame events it raises logged, the red and gold hit tints, the health bar and the facing at a key.
//
// Keys: Up / Down choose the action file, Left / Right the movement (played at once), Space plays it again,
// R and G flash the red and gold tints, H shows or hides the health bar, B takes a quarter off it, F turns
// the actor round; I, A and D play the idle, the fourth attack step and the death movement. The automation
// dump shows the state under "viewer".
//
// Lifetime: the scene owns the actor (on its stage) and unregisters its state provider when it is freed.
class ActorViewerScene : public engine::Scene {
  public:
    static ActorViewerScene* create();
    ~ActorViewerScene() override;

    // Shows action file 1..21 (out-of-range ids wrap around).
    void showActionFile(int id);
    // Plays movement `index` of the current armature (wraps around).
    void playMovement(int index);
    // Plays the movement of that name when the armature has it.
    void playNamed(const std::string& name);
    void tint(bool red);
    void toggleHealthBar();
    void damageHealthBar();
    void turn();

    [[nodiscard]] nlohmann::json state() const;
    void update(float dtSeconds) override;

  private:
    ActorViewerScene() = default;
    bool build();
    void onKey(const std::string& key);
    void logEvent(const std::string& line);
    void refreshTexts();

    GameLayer* stage_ = nullptr;  // child: the battle layer, so screen shakes show
    engine::Node* map_ = nullptr;
    BaseActionObject* actor_ = nullptr;        // child of the map
    HealthBarCompoment* healthBar_ = nullptr;  // on the actor's armature
    int actionFile_ = 1;
    std::vector<std::string> movements_;
    int movement_ = 0;
    float healthPercent_ = 100.0f;
    int tints_ = 0;
    std::string lastTint_;
    std::deque<std::string> events_;  // newest last
    std::vector<engine::Label*> fileLines_;
    engine::Label* title_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Label* eventsText_ = nullptr;
};
