#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/GameBLL/HeroModel.h"
#include "engine/base/Geometry.h"

namespace engine {
class Button;
class Node;
class Widget;
}  // namespace engine

// The hero part shared by the equipment and equipment upgrade screens: the list of bought heroes, the
// portrait and stats of the current one, and where the six equipment slots sit.
namespace EquipHeroPart {

// Pictures of a hero button: normal, and the selected (disabled) look of the current hero's button.
inline constexpr const char* kHeroButtonNormal = "imgs/tb_qiehuan_2.png";
inline constexpr const char* kHeroButtonSelected = "imgs/tb_qiehuan_1.png";
inline constexpr const char* kSelectFrame = "imgs/k_xuanzhong.png";
inline constexpr const char* kFilledSlot = "imgs/wupinkuang_2.png";
inline constexpr const char* kSelectSound = "sound/ui/selectitem.mp3";
// Number of equipment slots (1..6) of a hero.
inline constexpr int kSlots = 6;

// Bought hero indices that can be built (0..3, ascending): index 4 has no class.
[[nodiscard]] std::vector<int> boughtHeroes();

// One button per hero index in `heroes` in the inner container of the scroll view `list`, tag index + 1,
// named "hero_<index>", the n-th at (half the inner width, inner height - (n * 100 + 60)); the first one
// shows selected. The buttons are appended to `buttons`. Nothing when `list` is not a scroll view.
void buildHeroList(engine::Node* list, const std::vector<int>& heroes,
                   const std::function<void(engine::Widget*, int)>& onTouch,
                   std::vector<engine::Button*>& buttons);
// Every hero button touchable with the normal look, `chosen` untouchable with the selected look.
void selectHeroButton(const std::vector<engine::Button*>& buttons, const engine::Widget* chosen);

// The record of hero index 0..3 as the battle builds it (values and power recomputed from level and
// equipment); none (logged) when the hero cannot be built.
[[nodiscard]] std::optional<HeroModel> builtHero(int heroIndex);

// Fills the portrait, level, experience, power and the stats of `root`'s hero part from `hero`: base
// values without the equipment bonuses, and each bonus apart ("+%d", "+%.2f"), hidden when it is 0.
void updateInfo(engine::Node* root, const HeroModel& hero);
// Empties the hero part (no hero to show).
void clearInfo(engine::Node* root);
// Shows hero id `heroId` (1-based; 0 for none) as built in `root`'s hero part, or empties it when there is
// none or it cannot be built.
void showHero(engine::Node* root, int heroId);

// The centre of `node` in the space of `other` (where a selection frame over `node` goes).
[[nodiscard]] engine::Point centreIn(const engine::Node* node, const engine::Node* other);

// Centre of slot 1..6 in the slot panel: two per row, from the top left.
[[nodiscard]] engine::Point slotCentre(int slot);
// The empty picture of slot 1..6.
[[nodiscard]] std::string emptySlotPicture(int slot);

// Sets the text of the text widget `name` below `root` (skipped when missing).
void setText(engine::Node* root, const std::string& name, const std::string& text);
// Shows or hides the node `name` below `root` (skipped when missing).
void setVisible(engine::Node* root, const std::string& name, bool visible);

}  // namespace EquipHeroPart
