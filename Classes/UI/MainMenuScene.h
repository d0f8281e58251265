#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Widget;
}  // namespace engine

// The title screen: "Button_PLAY" goes to the main map, "Button_QUIT" ends the application at the first
// touch event it receives (it does not wait for the release). Reached only through the routing event
// EventMainMenu. Alone in its scene (createScene).
class MainMenuScene : public engine::Layer {
  public:
    static constexpr const char* kLayout = "MainMenuScene.csb";
    static constexpr const char* kSceneName = "MainMenuScene";

    // A scene named kSceneName holding a new title screen; null when it cannot be built.
    static engine::Scene* createScene();
    static MainMenuScene* create();

    void playOnTouch(engine::Widget* sender, int phase);
    void quitOnTouch(engine::Widget* sender, int phase);

    [[nodiscard]] engine::Node* layoutRoot() const { return root_; }

    // How the quit button ends the application; unset: the scene runner's quit request.
    std::function<void()> quit;

  protected:
    MainMenuScene() = default;
    bool init();

  private:
    engine::Node* root_ = nullptr;
};
