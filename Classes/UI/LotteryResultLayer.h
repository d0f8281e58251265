#pragma once

#include <string>
#include <vector>

#include "Classes/UI/PopBase.h"

namespace engine {
class Button;
}  // namespace engine
struct Weapon;

// The result of one lottery purchase: the drawn pieces appear one by one (a ten-draw in two rows of five,
// 0.3 s apart), each with the "ui_1" flash and, for a piece of grade 4, the "ui_2" glow; the close button
// shows once the last one is out.
//
// The draws are made before the pop-up is shown (randStart): the purchase adds every drawn piece to the
// inventory and charges the purse before the reveal starts, so nothing paid for depends on the reveal
// running to its end. luck(i) only shows piece i.
class LotteryResultLayer : public PopBase {
  public:
    // Weights of the four grades in tens of percent, ten groups of four ("#" between groups, "," between
    // weights). A single draw uses the first group of its table; a ten-draw one group per draw.
    static constexpr const char* kSingleTable =
        "3,6,1,0#4,3,2,1#4,3,3,0#3,3,3,1#2,6,2,0#4,3,2,1#1,3,3,3#3,6,1,0#3,4,2,1#3,2,3,2";
    static constexpr const char* kTenTable =
        "4,2,3,1#3,5,1,1#2,1,4,3#3,3,3,1#2,3,2,3#4,2,1,3#4,2,1,3#3,2,2,3#5,1,3,1#1,1,4,4";
    static constexpr int kTopGrade = 4;
    static constexpr int kGroups = 10;
    // Ten-draw cells: the first at (460, 400), 90 points apart, rows 95 points apart.
    static constexpr float kCellX = 460.0f;
    static constexpr float kCellY = 400.0f;
    static constexpr float kCellStepX = 90.0f;
    static constexpr float kCellStepY = -95.0f;
    static constexpr float kRevealPause = 0.3f;  // seconds between two cells of a ten-draw
    static constexpr float kDropIn = 0.8f;       // seconds of the panel's drop-in before the first cell
    static constexpr const char* kEffectFile = "guge/kelm_ui.csb";
    static constexpr const char* kEffectSheet = "guge/kelm_ui0.plist";
    static constexpr const char* kEffectName = "kelm_ui";

    // What a draw button buys: type id 1..4 is the button's number.
    struct DrawType {
        int cost;           // gold or diamonds
        bool gold;          // paid in gold (else diamonds)
        int draws;          // pieces drawn
        const char* table;  // weight table
    };
    // The type of id 1..4; null for any other id.
    [[nodiscard]] static const DrawType* drawType(int typeId);

    // The groups of a weight table; a weight that does not read as a whole number counts 0 (logged).
    [[nodiscard]] static std::vector<std::vector<int>> splitTable(const std::string& table);
    // The grade that a roll 1..100 lands on: weight k covers the next 10 × weight numbers after those of
    // grades 1..k-1. 0 when the weights cover less than the roll.
    [[nodiscard]] static int rollQuality(const std::vector<int>& weights, int roll);
    // The kinds of grade `grade`; when it has none, those of the nearest grade 1..4 that has some (the
    // lower one when two are as near). Empty when no grade has any. Pointers as getAllEquipment's.
    [[nodiscard]] static std::vector<Weapon*> weaponsNear(int grade);

    static LotteryResultLayer* create();

    void setTypeID(int typeId) { typeId_ = typeId; }
    [[nodiscard]] int getTypeID() const { return typeId_; }

    // Rolls the grade of every group of the type's table (all ten, whatever the type) and picks the
    // piece of each draw from the kinds of its grade; the tenth piece of a ten-draw whose first nine hold
    // no grade 4 comes from grade 4. False (logged) for an unknown type or when a draw finds no kind.
    bool randStart();
    [[nodiscard]] const std::vector<int>& rolledQualities() const { return qualities_; }
    // Equipment ids of the drawn pieces, in draw order.
    [[nodiscard]] const std::vector<int>& drawnIds() const { return drawnIds_; }
    [[nodiscard]] int topCount() const { return topCount_; }

    // Shows drawn piece i in its cell.
    void luck(int index);
    void setCloseButtonVisible();
    [[nodiscard]] bool closeButtonVisible() const;

    void onEnter() override;
    void onBackKey() override;
    void onConfirmKey() override { onBackKey(); }
    [[nodiscard]] const char* popName() const override { return "lotteryResult"; }

    void Button_Close_BtnOnTouch(engine::Widget* sender, int phase);

  protected:
    LotteryResultLayer() = default;
    bool init();

  private:
    struct Drawn {
        int id = 0;
        int grade = 0;
        std::string name;
        std::string picture;
    };
    void close();
    [[nodiscard]] engine::Node* host();

    engine::Node* root_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    std::vector<int> qualities_;
    int typeId_ = 0;
    int topCount_ = 0;
    std::vector<int> drawnIds_;
    std::vector<Drawn> drawn_;
    bool closed_ = false;
};
