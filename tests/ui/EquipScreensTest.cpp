// The equipment and equipment upgrade screens over the factory database (copied into a temporary writable
// folder) and the built layouts, in a running scene driven by touches through the event dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Classes/GameBLL/EquipmentLocalBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/PlayerModelBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/UI/EquipLayer.h"
#include "Classes/UI/EquipUpgradeLayer.h"
#include "Classes/UI/PopConfirmLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/YvSystem.h"
#include "engine/actions/ActionRunner.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextWidget.h"
#include "support/GeneratedResources.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

// Equipment kinds of the factory database used below.
constexpr int kIronSword = 1;    // slot 1, 160 gold, factor 0.5, attack 12, growth 8 %, maximum level 10
constexpr int kBronzeSword = 2;  // slot 1, attack 19
constexpr int kLeatherCap = 6;   // slot 2, defence 5, health 40

class EquipScreens : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        if (!std::filesystem::exists(std::string(QUARRION_RES_DIR) + "/EquipLayer.csb"))
            GTEST_SKIP() << "resources not generated";
        ASSERT_TRUE(folder_.made());
        testsupport::useGeneratedResources(folder_.path() + "/", QUARRION_RES_DIR);
        std::filesystem::create_directories(folder_.path() + "/0.2");
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", GameDatabase::path());
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            logLines_.push_back(tag + ": " + message);
        });
        // Whatever an earlier test of this process left in the engine goes before the count starts.
        resetEngine();
        baseline_ = engine::RefCounted::liveObjects();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
        frame();
    }

    void TearDown() override {
        if (!scene_)
            return;
        kept_.clear();
        files().setWriteFaultHook({});
        resetEngine();
        engine::TextureCache::instance().setPathResolver({});
        engine::ProgramCache::instance().setPathResolver({});
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
        engine::setLogSink({});
        files().resetSearchPaths();
        files().setWritablePath("");
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }
    // Ends the running scene, the singletons the screens use and the engine's caches, and drains the pool.
    static void resetEngine() {
        SoundBLL::destroyInstance();
        YvSystem::destroyInstance();
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        engine::ActionRunner::instance().reset();
        engine::ArmatureDataRegistry::instance().clear();
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
        engine::LabelGlyphAtlas::instance().clear();
        engine::ProgramCache::instance().clear();
        engine::LayoutReader::clearCache();
        engine::ReleasePool::instance().drain();
    }
    static void frame() { engine::SceneRunner::instance().runFrame(kFrame); }
    static void frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            frame();
    }
    static void tap(const engine::Node* widget) {
        ASSERT_NE(widget, nullptr);
        const engine::Size size = widget->contentSize();
        const engine::Point at = widget->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
        engine::EventDispatcher::instance().touchBegan(3, at);
        engine::EventDispatcher::instance().touchEnded(3, at);
        frame();
    }
    template <typename T = engine::Button>
    static T* find(const engine::Node* root, const std::string& name) {
        return engine::LayoutReader::find<T>(root, name);
    }
    static std::string text(const engine::Node* root, const std::string& name) {
        const auto* widget = find<engine::TextWidget>(root, name);
        return widget ? widget->text() : "<missing " + name + ">";
    }
    static bool shown(const engine::Node* root, const std::string& name) {
        const engine::Node* node = root->findByName(name);
        return node && node->isVisibleInTree();
    }

    // --- the saved game ------------------------------------------------------------------------
    static int gold() { return PlayerBLL::create()->getPlayerGold(); }
    static void setGold(int amount) { ASSERT_TRUE(PlayerBLL::create()->addGold(amount - gold())); }
    // Bit i: hero index i is bought.
    static void setBought(int mask) {
        PlayerModelBLL* store = PlayerModelBLL::create(GameDatabase::path());
        ASSERT_TRUE(store && store->isLoaded());
        store->modelData[0].boughtHeroes = mask;
        ASSERT_TRUE(store->saveData());
    }
    static HeroModel hero(int index) {
        HeroModelBLL* store = HeroModelBLL::create(GameDatabase::path());
        EXPECT_TRUE(store && store->isLoaded());
        return store && store->isLoaded() ? *store->getHero(index) : HeroModel{};
    }
    // Adds pieces of `kind`, worn by hero id `wearer` (0: in the backpack); returns the last one's index.
    static int addPiece(int kind, int wearer = 0) {
        EquipmentLocalBLL* store = EquipmentLocalBLL::create();
        EXPECT_TRUE(store->addEquip(kind));
        const int index = store->getCount() - 1;
        if (wearer > 0) {
            EXPECT_TRUE(store->wearEquip(index, wearer));
        }
        return index;
    }
    static std::vector<EquipmentLocalModel> inventory() {
        EquipmentLocalBLL* store = EquipmentLocalBLL::create();
        std::vector<EquipmentLocalModel> pieces;
        for (int i = 0; i < store->getCount(); ++i)
            pieces.push_back(*store->getEquip(i));
        return pieces;
    }
    // Rewrites the record at `index` of the inventory file.
    static void editPiece(int index, const std::function<void(EquipmentLocalModel&)>& edit) {
        EquipmentLocalBLL* store = EquipmentLocalBLL::create();
        const std::string path = store->path();
        std::vector<EquipmentLocalModel> pieces = inventory();
        ASSERT_LT(index, static_cast<int>(pieces.size()));
        edit(pieces[static_cast<std::size_t>(index)]);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pieces.data()),
                  static_cast<std::streamsize>(pieces.size() * sizeof(EquipmentLocalModel)));
    }
    // Every atomic write of the inventory file fails while set.
    static void failInventorySaves() {
        files().setWriteFaultHook([](const std::string& stage, const std::string& path) {
            return !(stage == "open" && path.find(EquipmentLocalBLL::kFileName) != std::string::npos);
        });
    }

    static std::vector<std::string> tips(const engine::Node* screen) {
        std::vector<std::string> texts;
        for (engine::Node* child : screen->children())
            if (auto* tip = dynamic_cast<PopTipsLayer*>(child))
                texts.push_back(tip->infoString());
        return texts;
    }

    // A screen added to the scene and settled after its drop-in.
    template <typename Screen>
    Screen* open() {
        Screen* screen = Screen::create();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        screen->callback = [this] { ++changes_; };
        screen->closeCallback = [this] { ++closes_; };
        kept_.emplace_back(screen);  // still readable after it closed itself
        scene_->addChild(screen);
        frames(1.0f);
        return screen;
    }

    testsupport::TempFolder folder_{"equipscreens"};
    engine::Scene* scene_ = nullptr;
    std::int64_t baseline_ = 0;
    std::vector<std::string> logLines_;
    std::vector<engine::Retained<engine::Node>> kept_;
    int changes_ = 0;
    int closes_ = 0;
};

// --- equipment screen --------------------------------------------------------------------------------

// The grid has 20 cells up to 19 pieces, then full rows with at least five free cells.
TEST_F(EquipScreens, BackpackGridSizes) {
    struct Case {
        int pieces;
        int cells;
    };
    const Case cases[] = {{0, 20}, {23, 30}, {26, 35}};
    int added = 0;
    for (const Case& c : cases) {
        for (; added < c.pieces; ++added)
            addPiece(kIronSword);
        EquipLayer* screen = open<EquipLayer>();
        ASSERT_NE(screen, nullptr);
        auto* grid = find<engine::ScrollView>(screen->layoutRoot(), "ScrollView_wupinlan");
        ASSERT_NE(grid, nullptr);
        int cells = 0;
        for (const engine::Node* child : grid->innerContainer()->children()) {
            const auto* image = dynamic_cast<const engine::ImageView*>(child);
            cells += image && image->picture() == EquipLayer::kCellPicture ? 1 : 0;
        }
        EXPECT_EQ(cells, c.cells) << c.pieces << " pieces";
        EXPECT_EQ(grid->innerContainerSize().height, static_cast<float>(c.cells / 5) * 75.0f) << c.pieces;
        EXPECT_EQ(static_cast<int>(screen->backpackButtons().size()), c.pieces);
        // The first piece sits in the top left cell, every piece on a cell.
        if (c.pieces > 0) {
            const engine::Point first = screen->backpackButtons().front()->position();
            EXPECT_EQ(first.x, 50.0f);
            EXPECT_EQ(first.y, grid->innerContainerSize().height - 40.0f);
        }
        screen->removeFromParent(true);
        frame();
    }
}

// Wearing a piece for a slot the hero already fills sends the old piece back to the backpack and shows the
// new one on the slot, with the hero's bonuses and stats following.
TEST_F(EquipScreens, WearIntoAFilledSlot) {
    const int iron = addPiece(kIronSword, 1);
    const int bronze = addPiece(kBronzeSword);
    addPiece(kLeatherCap, 1);
    EquipLayer* screen = open<EquipLayer>();
    ASSERT_NE(screen, nullptr);
    engine::Node* root = screen->layoutRoot();
    EXPECT_EQ(text(root, "T_Attack_add"), "+12");
    EXPECT_TRUE(shown(root, "T_Attack_add"));
    EXPECT_FALSE(shown(root, "T_critical_add"));  // no critical bonus: no "+" text

    ASSERT_EQ(screen->backpackButtons().size(), 1u);
    engine::Button* piece = screen->backpackButtons().front();
    EXPECT_EQ(piece->name(), "青铜剑");
    EXPECT_EQ(piece->alias(), "backpack_" + std::to_string(bronze));
    tap(piece);
    EXPECT_EQ(screen->selectedBackpack(), bronze);
    EXPECT_TRUE(shown(root, "Panel_wupin"));
    EXPECT_FALSE(shown(root, "Panel_zhuangbei"));
    EXPECT_EQ(text(root, "Text_shuxing"), "Lv.1 \n攻击力:19\n");
    EXPECT_EQ(text(root, "Text_wupinmingcheng_2"), "青铜剑");
    EXPECT_EQ(text(root, "Text_jinbishu"), "$161");

    tap(find(root, "Button_shiyong"));
    const std::vector<EquipmentLocalModel> after = inventory();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_FALSE(after[iron].isWorn());
    EXPECT_EQ(after[iron].wearer, 0);
    EXPECT_TRUE(after[bronze].isWorn());
    EXPECT_EQ(after[bronze].wearer, 1);
    EXPECT_EQ(hero(0).attackBonus, 19);
    EXPECT_EQ(screen->selectedBackpack(), -1);
    EXPECT_EQ(screen->selectedWearpack(), -1);
    EXPECT_FALSE(shown(root, "Panel_wupin"));
    EXPECT_EQ(changes_, 1);
    // Slot 1 holds the bronze sword, the iron one is back in the backpack.
    ASSERT_EQ(screen->backpackButtons().size(), 1u);
    EXPECT_EQ(screen->backpackButtons().front()->tag(), iron);
    bool bronzeOnSlot1 = false;
    for (engine::Button* worn : screen->wearpackButtons()) {
        const engine::Point slot1{37.5f, 187.5f};
        if (worn->tag() == bronze)
            bronzeOnSlot1 = worn->position().x == slot1.x && worn->position().y == slot1.y;
    }
    EXPECT_TRUE(bronzeOnSlot1);
    EXPECT_EQ(screen->wearpackButtons().size(), 2u);
    EXPECT_EQ(text(root, "T_Attack_add"), "+19");
}

// A worn piece selected on one hero does not stay selected for the next: after the switch, take off has
// nothing to act on (the tip), and the first hero keeps the piece and its bonuses. Taking off the second
// hero's own piece recomputes that hero only; taking off the first hero's recomputes the first.
TEST_F(EquipScreens, TakeOffAfterAHeroSwitch) {
    setBought(0b11);
    const int first = addPiece(kIronSword, 1);
    const int second = addPiece(kLeatherCap, 2);
    EquipLayer* screen = open<EquipLayer>();
    ASSERT_NE(screen, nullptr);
    engine::Node* root = screen->layoutRoot();
    ASSERT_EQ(screen->currentHeroId(), 1);
    ASSERT_EQ(screen->wearpackButtons().size(), 1u);
    tap(screen->wearpackButtons().front());
    EXPECT_EQ(screen->selectedWearpack(), first);
    EXPECT_TRUE(shown(root, "Panel_zhuangbei"));
    EXPECT_EQ(text(root, "Text_zhuangbeixinxi"), "Lv.1 \n攻击力:12\n");

    tap(find(root, "hero_1"));
    EXPECT_EQ(screen->currentHeroId(), 2);
    EXPECT_EQ(screen->selectedWearpack(), -1);
    EXPECT_EQ(screen->selectedBackpack(), -1);
    EXPECT_FALSE(shown(root, "Panel_zhuangbei"));
    EXPECT_FALSE(find(root, "hero_1")->isTouchEnabled());
    EXPECT_TRUE(find(root, "hero_0")->isTouchEnabled());
    screen->Button_xiezai_OnTouch(find(root, "Button_xiezai"), 2);
    EXPECT_EQ(tips(screen), std::vector<std::string>{EquipLayer::kNoWornTip});
    frames(1.5f);  // the tip blocks touches until it goes
    EXPECT_TRUE(inventory()[first].isWorn());
    EXPECT_EQ(hero(0).attackBonus, 12);
    EXPECT_EQ(changes_, 0);

    ASSERT_EQ(screen->wearpackButtons().size(), 1u);
    tap(screen->wearpackButtons().front());
    EXPECT_EQ(screen->selectedWearpack(), second);
    tap(find(root, "Button_xiezai"));
    EXPECT_FALSE(inventory()[second].isWorn());
    EXPECT_EQ(hero(1).defenceBonus, 0);
    EXPECT_EQ(hero(1).healthBonus, 0);
    EXPECT_EQ(hero(0).attackBonus, 12);
    EXPECT_EQ(screen->selectedWearpack(), -1);
    EXPECT_TRUE(screen->wearpackButtons().empty());
    EXPECT_EQ(screen->backpackButtons().size(), 1u);
    EXPECT_EQ(changes_, 1);

    // A piece of the other hero's, selected by the program while hero 2 shows: taking it off recomputes
    // the bonuses of the hero who wears it.
    screen->setWearpackDataView(true, first);
    tap(find(root, "Button_xiezai"));
    EXPECT_FALSE(inventory()[first].isWorn());
    EXPECT_EQ(hero(0).attackBonus, 0);
    EXPECT_EQ(changes_, 2);
}

// A sale asks first, then removes the piece and pays its price; a removal that could not be saved pays
// nothing and keeps the piece. With nothing selected the sell button shows the tip.
TEST_F(EquipScreens, SalePaysOnlyASavedRemoval) {
    struct Case {
        const char* what;
        bool failSave;
    };
    for (const Case c : {Case{"saved", false}, Case{"save fails", true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(EquipmentLocalBLL::create()->path());
        addPiece(kIronSword);
        addPiece(kLeatherCap);
        setGold(1000);
        changes_ = 0;
        EquipLayer* screen = open<EquipLayer>();
        ASSERT_NE(screen, nullptr);
        engine::Node* root = screen->layoutRoot();

        screen->Button_chushou_OnTouch(find(root, "Button_chushou"), 2);
        EXPECT_EQ(tips(screen), std::vector<std::string>{EquipLayer::kNoPieceTip});
        frames(1.5f);  // the tip blocks touches until it goes

        tap(screen->backpackButtons().front());
        ASSERT_EQ(screen->selectedBackpack(), 0);
        tap(find(root, "Button_chushou"));
        frames(1.0f);
        PopConfirmLayer* confirm = nullptr;
        for (engine::Node* child : screen->children())
            confirm = confirm ? confirm : dynamic_cast<PopConfirmLayer*>(child);
        ASSERT_NE(confirm, nullptr);
        const engine::Retained<PopConfirmLayer> keepConfirm(confirm);
        EXPECT_EQ(text(confirm, "Text_jinbishu"), "$112");
        if (c.failSave)
            failInventorySaves();
        tap(find(confirm, "Button_queding"));
        files().setWriteFaultHook({});

        const std::vector<EquipmentLocalModel> left = inventory();
        EXPECT_EQ(confirm->parent(), nullptr);
        EXPECT_EQ(screen->selectedBackpack(), -1);
        if (c.failSave) {
            EXPECT_EQ(gold(), 1000);
            ASSERT_EQ(left.size(), 2u);
            EXPECT_EQ(left[0].kind, kIronSword);
            EXPECT_EQ(changes_, 0);
            EXPECT_EQ(screen->backpackButtons().size(), 2u);
        } else {
            EXPECT_EQ(gold(), 1112);
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].kind, kLeatherCap);
            EXPECT_EQ(changes_, 1);
            EXPECT_EQ(screen->backpackButtons().size(), 1u);
        }
        screen->removeFromParent(true);
        frame();
    }
}

// The current hero is the first bought one, not id 1; with no hero bought nothing can be worn, taken off
// or sold.
TEST_F(EquipScreens, FirstBoughtHeroIsCurrentAndNoneBoughtTurnsActionsOff) {
    setBought(0b110);
    addPiece(kIronSword, 2);
    const int packed = addPiece(kBronzeSword);
    EquipLayer* screen = open<EquipLayer>();
    ASSERT_NE(screen, nullptr);
    engine::Node* root = screen->layoutRoot();
    EXPECT_EQ(screen->currentHeroId(), 2);
    EXPECT_EQ(find(root, "hero_0"), nullptr);
    ASSERT_NE(find(root, "hero_1"), nullptr);
    EXPECT_FALSE(find(root, "hero_1")->isTouchEnabled());
    EXPECT_FALSE(find(root, "hero_1")->isBright());
    EXPECT_TRUE(find(root, "hero_2")->isTouchEnabled());
    EXPECT_EQ(screen->wearpackButtons().size(), 1u);
    EXPECT_EQ(text(root, "T_Attack_add"), "+12");
    EXPECT_EQ(text(root, "t_LV"), std::to_string(hero(1).level));
    screen->removeFromParent(true);
    frame();

    setBought(0);
    screen = open<EquipLayer>();
    ASSERT_NE(screen, nullptr);
    root = screen->layoutRoot();
    EXPECT_EQ(screen->currentHeroId(), 0);
    EXPECT_TRUE(screen->wearpackButtons().empty());
    for (const char* action : {"Button_shiyong", "Button_xiezai", "Button_chushou"})
        EXPECT_FALSE(find(root, action)->isEnabled()) << action;
    tap(screen->backpackButtons().front());
    EXPECT_EQ(screen->selectedBackpack(), packed);
    screen->Button_shiyong_OnTouch(find(root, "Button_shiyong"), 2);
    screen->Button_chushou_OnTouch(find(root, "Button_chushou"), 2);
    EXPECT_FALSE(inventory()[packed].isWorn());
    EXPECT_EQ(inventory().size(), 2u);
    EXPECT_EQ(changes_, 0);
}

// Closing: as a pop-up it calls the close callback and goes; alone in its scene it goes to the main map.
TEST_F(EquipScreens, CloseAsPopupAndAloneInItsScene) {
    EquipLayer* screen = open<EquipLayer>();
    ASSERT_NE(screen, nullptr);
    tap(find(screen->layoutRoot(), "Button_Close"));
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_EQ(closes_, 1);

    engine::Scene* alone = EquipLayer::createScene();
    ASSERT_NE(alone, nullptr);
    const engine::Retained<engine::Scene> keepAlone(alone);
    engine::SceneRunner::instance().replaceScene(alone);
    frames(1.0f);
    ASSERT_EQ(engine::SceneRunner::instance().runningScene(), alone);
    EquipLayer* layer = nullptr;
    for (engine::Node* child : alone->children())
        layer = layer ? layer : dynamic_cast<EquipLayer*>(child);
    ASSERT_NE(layer, nullptr);
    tap(find(layer->layoutRoot(), "Button_Close"));
    frame();
    EXPECT_NE(engine::SceneRunner::instance().runningScene(), alone);
    EXPECT_NE(engine::SceneRunner::instance().runningScene(), nullptr);
}

// --- equipment upgrade screen ----------------------------------------------------------------------------

// The factory iron sword: 240 to upgrade, then 320; it then sells for 280 and keeps attack 12 (12.96).
TEST_F(EquipScreens, UpgradeTheIronSword) {
    const int sword = addPiece(kIronSword, 1);
    setGold(240);
    EquipUpgradeLayer* screen = open<EquipUpgradeLayer>();
    ASSERT_NE(screen, nullptr);
    engine::Node* root = screen->layoutRoot();
    engine::Node* row = root->findByName("bg_" + std::to_string(sword));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(root->findByName("backborder_" + std::to_string(sword)), nullptr);
    EXPECT_NE(root->findByName("wearpack_" + std::to_string(sword)), nullptr);
    bool costShown = false;
    for (engine::Node* child : row->children())
        if (auto* t = dynamic_cast<engine::TextWidget*>(child))
            costShown = costShown || t->text() == "消耗\n240";
    EXPECT_TRUE(costShown);
    engine::Button* up = find(root, "upgrade_1");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->titleText(), "强化");

    tap(up);
    const EquipmentLocalModel piece = inventory()[sword];
    EXPECT_EQ(piece.level, 2);
    EXPECT_EQ(piece.attackBonus, 12);
    EXPECT_EQ(piece.upgradePrice, 320);
    EXPECT_EQ(piece.sellPrice, 280);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(hero(0).attackBonus, 12);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(screen->effectsPlaying(), 1u);
    EXPECT_FALSE(up->isTouchEnabled());
    EXPECT_EQ(text(root, "Text_zhuangbeixinxi"), "Lv.2 \n攻击力:12\n");

    // Half a second later the effect is gone and the rows are new, with the next price.
    frames(0.6f);
    EXPECT_EQ(screen->effectsPlaying(), 0u);
    engine::Node* rebuilt = root->findByName("bg_" + std::to_string(sword));
    ASSERT_NE(rebuilt, nullptr);
    bool nextCost = false;
    for (engine::Node* child : rebuilt->children())
        if (auto* t = dynamic_cast<engine::TextWidget*>(child))
            nextCost = nextCost || t->text() == "消耗\n320";
    EXPECT_TRUE(nextCost);
    EXPECT_TRUE(find(root, "upgrade_1")->isTouchEnabled());
}

// A long price stays clear of the upgrade button: the cost text ends before the button starts, whatever its
// number of digits.
TEST_F(EquipScreens, UpgradeCostEndsBeforeItsButton) {
    for (const int price : {240, 101200, 2147483647}) {
        SCOPED_TRACE(price);
        std::filesystem::remove(EquipmentLocalBLL::create()->path());
        const int sword = addPiece(kIronSword, 1);
        editPiece(sword, [&](EquipmentLocalModel& p) { p.upgradePrice = price; });
        EquipUpgradeLayer* screen = open<EquipUpgradeLayer>();
        ASSERT_NE(screen, nullptr);
        engine::Node* row = screen->layoutRoot()->findByName("bg_" + std::to_string(sword));
        engine::Button* up = find(screen->layoutRoot(), "upgrade_1");
        ASSERT_NE(row, nullptr);
        ASSERT_NE(up, nullptr);
        const engine::TextWidget* cost = nullptr;
        for (engine::Node* child : row->children())
            if (auto* t = dynamic_cast<engine::TextWidget*>(child);
                t && t->text() == "消耗\n" + std::to_string(price))
                cost = t;
        ASSERT_NE(cost, nullptr);
        ASSERT_GT(cost->contentSize().width, 0.0f);
        const float costRight = cost->convertToWorldSpace({cost->contentSize().width, 0.0f}).x;
        const float buttonLeft = up->convertToWorldSpace({0.0f, 0.0f}).x;
        EXPECT_LT(costRight, buttonLeft);
        // and it is still within its row
        EXPECT_GT(cost->convertToWorldSpace({0.0f, 0.0f}).x, row->convertToWorldSpace({0.0f, 0.0f}).x);
        screen->removeFromParent(true);
        frame();
    }
}

// The gold check, the maximum level, a failed save and a damaged price: the level goes up and the gold down
// only together.
TEST_F(EquipScreens, UpgradeRefusalsChargeNothing) {
    struct Case {
        const char* what;
        int gold;
        int level;  // of a piece whose maximum is 10
        int price;
        bool failSave;
        int goldAfter;
        int levelAfter;
        const char* tip;
    };
    const Case cases[] = {
        {"exact gold", 240, 1, 240, false, 0, 2, nullptr},
        {"one short", 239, 1, 240, false, 239, 1, EquipUpgradeLayer::kNoGoldTip},
        {"maximum level", 100000, 10, 240, false, 100000, 10, nullptr},
        {"inventory save fails", 100000, 1, 240, true, 100000, 1, nullptr},
        {"damaged negative price", 100000, 1, -2147483647 - 1, false, 100000, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(EquipmentLocalBLL::create()->path());
        const int sword = addPiece(kIronSword, 1);
        editPiece(sword, [&](EquipmentLocalModel& p) {
            p.level = c.level;
            p.upgradePrice = c.price;
        });
        setGold(c.gold);
        changes_ = 0;
        EquipUpgradeLayer* screen = open<EquipUpgradeLayer>();
        ASSERT_NE(screen, nullptr);
        engine::Button* up = find(screen->layoutRoot(), "upgrade_1");
        ASSERT_NE(up, nullptr);
        const bool atMaximum = c.level >= 10;
        EXPECT_EQ(up->titleText(), atMaximum ? "满级" : "强化");
        EXPECT_EQ(up->isTouchEnabled(), !atMaximum);
        engine::Node* row = screen->layoutRoot()->findByName("bg_" + std::to_string(sword));
        ASSERT_NE(row, nullptr);
        for (engine::Node* child : row->children()) {
            auto* t = dynamic_cast<engine::TextWidget*>(child);
            if (t && t->text().rfind("消耗", 0) == 0) {
                EXPECT_EQ(t->isVisible(), !atMaximum);
            }
            if (t && t->tag() == sword) {
                EXPECT_EQ(t->text().find("强化后") != std::string::npos, !atMaximum) << t->text();
            }
        }

        if (c.failSave)
            failInventorySaves();
        // The handler itself refuses at the maximum level, whatever lets the touch through.
        screen->upgradeButton_OnTouch(up, 2);
        files().setWriteFaultHook({});
        EXPECT_EQ(gold(), c.goldAfter);
        EXPECT_EQ(inventory()[sword].level, c.levelAfter);
        EXPECT_EQ(changes_, c.levelAfter > c.level ? 1 : 0);
        EXPECT_EQ(tips(screen), c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
        // Refused for want of gold or a save, the button can be touched again.
        if (c.levelAfter == c.level) {
            EXPECT_EQ(up->isTouchEnabled(), !atMaximum);
        }
        screen->removeFromParent(true);
        frame();
    }
}

// A critical bonus grows by the piece's growth and is kept with its fraction: 2.5 at 10 % is 2.75, shown
// before and after in the row and carried to the wearer.
TEST_F(EquipScreens, UpgradeGrowsACriticalBonusWithItsFraction) {
    const int charm = addPiece(26, 1);  // a charm, slot 6
    editPiece(charm, [](EquipmentLocalModel& p) {
        p.healthBonus = 0;
        p.attackBonus = 0;
        p.defenceBonus = 0;
        p.criticalBonus = 2.5f;
        p.growth = 10.0f;
    });
    EquipmentLocalBLL::create()->updateHeroAttribute(0);
    setGold(100000);
    EquipUpgradeLayer* screen = open<EquipUpgradeLayer>();
    ASSERT_NE(screen, nullptr);
    engine::Node* row = screen->layoutRoot()->findByName("bg_" + std::to_string(charm));
    ASSERT_NE(row, nullptr);
    std::string info;
    for (engine::Node* child : row->children())
        if (auto* t = dynamic_cast<engine::TextWidget*>(child); t && t->tag() == charm)
            info = t->text();
    EXPECT_EQ(info, "强化前 暴击率:2.50\n强化后 暴击率:2.75\n");
    EXPECT_EQ(text(screen->layoutRoot(), "T_critical_add"), "+2.50");

    tap(find(screen->layoutRoot(), "upgrade_6"));
    EXPECT_NEAR(inventory()[charm].criticalBonus, 2.75f, 1e-6f);
    EXPECT_NEAR(hero(0).criticalBonus, 2.75f, 1e-6f);
    EXPECT_EQ(text(screen->layoutRoot(), "T_critical_add"), "+2.75");
}

// The effect belongs to a row: closing the screen while it plays, or switching heroes before the rebuild,
// leaves nothing behind and touches nothing that is gone.
TEST_F(EquipScreens, UpgradeEffectGoesBeforeItsRow) {
    setBought(0b11);
    addPiece(kIronSword, 1);
    addPiece(kLeatherCap, 1);
    setGold(100000);
    EquipUpgradeLayer* screen = open<EquipUpgradeLayer>();
    ASSERT_NE(screen, nullptr);
    tap(find(screen->layoutRoot(), "upgrade_1"));
    tap(find(screen->layoutRoot(), "upgrade_2"));
    EXPECT_EQ(screen->effectsPlaying(), 2u);
    tap(find(screen->layoutRoot(), "hero_1"));
    EXPECT_EQ(screen->effectsPlaying(), 0u);
    EXPECT_EQ(find(screen->layoutRoot(), "upgrade_1"), nullptr);
    frames(0.6f);
    tap(find(screen->layoutRoot(), "hero_0"));
    tap(find(screen->layoutRoot(), "upgrade_1"));
    EXPECT_EQ(screen->effectsPlaying(), 1u);
    screen->removeFromParent(true);
    frames(0.6f);
    EXPECT_EQ(screen->effectsPlaying(), 1u);  // the rebuild went with the screen
    EXPECT_EQ(inventory()[0].level, 3);
}

}  // namespace
