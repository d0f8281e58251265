#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

struct LevelModel;
class DropObject;

// The battle layer: the scrolling map that carries every battle object, the open map width, the camera
// follow, screen shakes and the floating numbers of the battle.
//
// Space: battle objects live on the map layer in map points; the map layer's position is the camera
// (x <= 0 once the view has scrolled right). Lifetime: owned by the battle scene; the map layer is a child.
class GameLayer : public engine::Layer {
  public:
    static constexpr int kShakeTag = 7788;

    static GameLayer* create();

    static constexpr int kNumberZOrder = 10000100;
    static constexpr int kNumberLabelTag = 22;
    // Tag of the rising copy addEquiptips shows (a picture, not a drop on the ground).
    static constexpr int kEquipTipTag = 23;

    [[nodiscard]] virtual float getMapMoveWidth() const { return mapMoveWidth_; }
    virtual void setMapMoveWidth(float width) { mapMoveWidth_ = width; }
    virtual void loadData(LevelModel* level);
    [[nodiscard]] virtual LevelModel* getLevelModel() const { return levelModel_; }
    // Onto the map layer with z-order = the node's own z-order + 10.
    virtual void addGameObject(engine::Node* object);
    virtual void removeGameObject(engine::Node* object);
    // Per-frame camera follow of the main hero inside the screen band 450..550: outside it, walking away
    // from the band, the map moves against the hero by the hero's per-update velocity, or by a tenth of the
    // distance past the band when that is more, also when he is not walking (pushed by an attack or a skill,
    // knocked back). Past screen x 860 (the buttons) or left of 150 (the pad) the map follows at once.
    virtual void scroolViewScree();
    // Glides the view in 0.2 s so that `mapPoint` is at the screen's centre (within the view width).
    virtual void setViewScreeCenter(engine::Point mapPoint);
    // Moves the map by `offset`, as far as the map stays on the screen (never showing left of map x 0 or
    // right of the view width).
    virtual void setMapPostion(engine::Point offset);
    [[nodiscard]] virtual engine::Rect getMapRect() const;
    // Shakes this layer (not the map) unless a shake is already running: shakes never stack.
    virtual void shake(float durationSeconds, float strengthX, float strengthY);
    // Floating damage number "-N" of an actor at `position` (map points); removes itself after its
    // timeline.
    virtual void subCurrHp(engine::Point position, int unused1, long damage, int unused2);
    // Floating heal number "+N", green.
    virtual void addHpNumber(engine::Point position, int amount);
    // Floating "coinN" text within `spread` points of `position`, rising and fading in 0.45 s.
    virtual void addCoinTips(engine::Point position, int spread, int amount, int zOrder);
    // A copy of a picked-up drop rising above `position`.
    virtual void addEquiptips(engine::Point position, DropObject* drop);
    [[nodiscard]] virtual engine::Node* getMapLayer() const { return mapLayer_; }

    // How far right the hero may walk and the camera may show: the map move width, but never past the
    // level's own width (the last wave's area can end beyond it). The map move width alone when the level
    // has no width.
    [[nodiscard]] float getOpenWidth() const;
    [[nodiscard]] float getLevelWidth() const { return levelWidth_; }
    // How far right the camera may show: the open width and the closed map past it, so that the hero and
    // the enemies at the open end stand left of the attack and skill buttons (drawn at screen x 915..1280)
    // instead of under them. The map layer is painted that far past the level's end too.
    [[nodiscard]] float getViewWidth() const;
    static constexpr float kViewPastOpenEnd = 420.0f;
    // The camera band (screen x): the hero moves freely inside it, the map follows him outside it.
    static constexpr float kBandLeft = 450.0f;
    static constexpr float kBandRight = 550.0f;
    // Left of this screen x the movement pad covers him: the map follows at once (as far as x 0 allows).
    static constexpr float kSafeLeft = 150.0f;
    // The heroes stop this far right of map x 0, where the view cannot follow further: the whole body stays
    // on the screen (at x 0 half of it would be past the screen's left edge).
    static constexpr float kHeroLeftLimit = 60.0f;
    [[nodiscard]] engine::Size getScreenSize() const { return screenSize_; }

    // Replaces the map layer (loadData builds it from the level script; the actor viewer sets its own).
    void setMapLayer(engine::Node* mapLayer);

  protected:
    GameLayer() = default;

  private:
    [[nodiscard]] float leftmostMapX() const;

    float mapMoveWidth_ = 1280.0f;
    LevelModel* levelModel_ = nullptr;  // not owned
    engine::Node* mapLayer_ = nullptr;  // child
    engine::Size screenSize_{1280.0f, 720.0f};
    float levelWidth_ = 0.0f;
};
