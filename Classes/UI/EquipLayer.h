#pragma once

#include <functional>
#include <vector>

#include "Classes/GameBLL/HeroModel.h"
#include "Classes/UI/PopBase.h"
#include "engine/base/RefCounted.h"

namespace engine {
class Button;
class ImageView;
class Scene;
}  // namespace engine

class EquipmentLocalBLL;
class PopConfirmLayer;

// The equipment screen: one bought hero at a time (portrait, level, experience, power, stats with the
// equipment bonuses apart), its six slots, the backpack grid, and wear / take off / sell. Every change goes
// through the one inventory store the screen holds while it is open and is saved at once.
//
// The current hero is the first bought one; with no hero bought the three actions are off. Selections are
// inventory indices, -1 for none; a hero switch, a wear, a take-off or a sale clears both. An action with
// nothing selected shows its tip. Callbacks are called only when set.
//
// Alone in its scene (createScene) closing goes to the main map; as a pop-up it removes itself.
class EquipLayer : public PopBase {
  public:
    static constexpr const char* kLayoutFile = "EquipLayer.csb";
    static constexpr const char* kNoPieceTip = "请选择装备！";
    static constexpr const char* kNoWornTip = "请选择要卸载的装备！";
    static constexpr const char* kCellPicture = "imgs/wupinkuang.png";
    // Backpack grid cells: 75 points square, five to a row.
    static constexpr float kCell = 75.0f;
    static constexpr int kCellsPerRow = 5;

    // Null (logged) when it cannot be built.
    static EquipLayer* create();
    // The screen alone in a new scene; null when either cannot be made.
    static engine::Scene* createScene();

    // Cells of the backpack grid for `pieces` backpack pieces: 20; from 20 pieces on,
    // pieces / 10 * 10 + 10, and 5 more when that leaves fewer than 5 free.
    [[nodiscard]] static int backpackCells(int pieces);

    void onEnter() override;
    void onBackKey() override { close(); }
    [[nodiscard]] const char* popName() const override { return "equip"; }

    void updateInfo(const HeroModel& hero);
    void showBackpack();
    void showWearpack();
    void setBackpackDataView(bool visible, int index);
    void setWearpackDataView(bool visible, int index);
    // Hides both selection frames and shows the one of the current selection on `button`.
    void creatBorder(engine::Widget* button);
    // The confirmation of a sale: removes the selected backpack piece and pays its price.
    void sellCallback(PopConfirmLayer* confirm);

    void heroButton_OnTouch(engine::Widget* sender, int phase);
    void backpackButton_OnTouch(engine::Widget* sender, int phase);
    void wearpackButton_OnTouch(engine::Widget* sender, int phase);
    void Button_shiyong_OnTouch(engine::Widget* sender, int phase);
    void Button_xiezai_OnTouch(engine::Widget* sender, int phase);
    void Button_chushou_OnTouch(engine::Widget* sender, int phase);
    void Button_Close_OnTouch(engine::Widget* sender, int phase);

    [[nodiscard]] int selectedBackpack() const { return selectedBackpack_; }
    [[nodiscard]] int selectedWearpack() const { return selectedWearpack_; }
    // Hero id (index + 1) shown; 0 when no hero is bought.
    [[nodiscard]] int currentHeroId() const { return heroId_; }
    [[nodiscard]] const std::vector<engine::Button*>& backpackButtons() const { return backpackButtons_; }
    [[nodiscard]] const std::vector<engine::Button*>& wearpackButtons() const { return wearButtons_; }
    [[nodiscard]] engine::Node* layoutRoot() const { return root_; }

    // Refreshes the main map's figures after a change (wear, take off, sale).
    std::function<void()> callback;
    // Called when the screen closes.
    std::function<void()> closeCallback;

  protected:
    EquipLayer() = default;
    bool init();

  private:
    void close();
    void refreshHero();
    void wear();
    void takeOff();
    void sell();
    void clearSelection();
    void markMainButton();
    void tip(const char* text);

    engine::Node* root_ = nullptr;
    engine::Retained<EquipmentLocalBLL> store_;
    std::vector<engine::Button*> heroButtons_;
    std::vector<engine::Button*> backpackButtons_;  // children of the backpack grid
    std::vector<engine::Button*> wearButtons_;      // children of the slot panel
    int selectedBackpack_ = -1;
    int selectedWearpack_ = -1;
    int heroId_ = 0;
    engine::ImageView* backpackFrame_ = nullptr;  // child of the backpack grid, rebuilt with it
    engine::ImageView* wearFrame_ = nullptr;      // child of the layout root
    bool standalone_ = false;
    bool closed_ = false;
};
