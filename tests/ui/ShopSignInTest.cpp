// The shop and the sign-in pop-ups over the factory database (copied into a temporary writable folder) and
// the built layouts, in a running scene driven by touches through the event dispatcher; the sign-in on the
// injected clock.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/GameBLL/DatabaseSection.h"
#include "Classes/GameBLL/DayRewardBLL.h"
#include "Classes/GameBLL/PlayerBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/UI/DayRewardLayer.h"
#include "Classes/UI/PopTipsLayer.h"
#include "Classes/UI/ShopLayer.h"
#include "YvLib/YvDateHelper.h"
#include "engine/actions/ActionRunner.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowAllViewport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"
#include "support/GeneratedResources.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

// Drives the shop and the daily sign-in as a player would: a touch goes through the event
// dispatcher to a button, the button changes the stored purse or sign-in record, and the test
// reads the result back through the stores. The engine's singletons, the clock and the caches
// outlive each test, so SetUp resets those that matter and TearDown empties them in order before
// comparing the count of live objects. Time passes only in fixed frames, and the date only when a
// test sets or advances the manual clock. The screens must be given about a second of frames after
// being added, so that they have dropped in before they are tapped.
class ShopSignIn : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        // Skipping here leaves scene_ null, which TearDown takes as the sign that there is nothing
        // to undo.
        if (!std::filesystem::exists(std::string(QUARRION_RES_DIR) + "/ShopLayer.csb"))
            GTEST_SKIP() << "resources not generated";
        ASSERT_TRUE(folder_.made());
        testsupport::useGeneratedResources(folder_.path() + "/", QUARRION_RES_DIR);
        std::filesystem::create_directories(folder_.path() + "/0.2");
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", databasePath());
        // The sink captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            logLines_.push_back(tag + ": " + message);
        });
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        YvDateHelper::setManual(true);
        DayRewardBLL::destroyInstance();
        // Counted after the old scene and the sign-in singleton are gone and before the new scene
        // exists, so that whatever the test creates must be released again by the end.
        baseline_ = engine::RefCounted::liveObjects();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
        frame();
    }

    void TearDown() override {
        if (!scene_)
            return;
        DayRewardBLL::destroyInstance();
        YvDateHelper::reset();
        SoundBLL::destroyInstance();  // made on the first button sound
        engine::SceneRunner::instance().end();
        engine::EventDispatcher::instance().reset();
        engine::ActionRunner::instance().reset();
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
        engine::LabelGlyphAtlas::instance().clear();
        engine::ProgramCache::instance().clear();
        engine::LayoutReader::clearCache();
        engine::TextureCache::instance().setPathResolver({});
        engine::ProgramCache::instance().setPathResolver({});
        // Objects waiting in the release pool still count as live, so the pool is drained after
        // the scene and caches have let go and just before the count.
        engine::ReleasePool::instance().drain();
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
        engine::setLogSink({});
        files().resetSearchPaths();
        files().setWritablePath("");
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }
    [[nodiscard]] std::string databasePath() const { return folder_.path() + "/0.2/data.apm"; }
    // A fixed step of 1/60 s makes animations advance equally on a slow and a fast machine.
    static void frame() { engine::SceneRunner::instance().runFrame(kFrame); }
    static void frames(float seconds) {
        // Steps until the summed frame times reach the wanted length, so frames(1.0f) runs about
        // 60 frames, give or take one for float rounding.
        for (float t = 0.0f; t < seconds; t += kFrame)
            frame();
    }

    // Halves the node's own size and converts that point to world space at the moment of the call,
    // so a node that has moved since is still hit in its middle.
    static engine::Point centre(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    // The touch begins and ends at one point under the same touch id, and one frame then runs so
    // that what the handler started can take effect.
    static void tap(const engine::Node* widget) {
        const engine::Point at = centre(widget);
        engine::EventDispatcher::instance().touchBegan(3, at);
        engine::EventDispatcher::instance().touchEnded(3, at);
        frame();
    }
    // EXPECT is used because ASSERT cannot leave a function that returns a value; a missing button
    // is reported by name and null is returned.
    static engine::Button* button(const engine::Node* root, const std::string& name) {
        auto* found = engine::LayoutReader::find<engine::Button>(root, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void setClock(const std::string& text) {
        std::time_t when = 0;
        ASSERT_TRUE(YvDateHelper::parseNow(text, when)) << text;
        YvDateHelper::setNow(when);
    }
    // A new PlayerBLL is made for each reading, so the number does not come from an object the
    // screen under test holds.
    static int gold() { return PlayerBLL::create()->getPlayerGold(); }
    static int diamonds() { return PlayerBLL::create()->getPlayerDia(); }
    // Looks at the scene's direct children and nothing deeper, so a tip added to a screen instead
    // of the scene would not be found.
    [[nodiscard]] std::vector<std::string> tips() const {
        std::vector<std::string> texts;
        for (engine::Node* child : scene_->children())
            if (auto* tip = dynamic_cast<PopTipsLayer*>(child))
                texts.push_back(tip->infoString());
        return texts;
    }

    testsupport::TempFolder folder_{"shopsignin"};
    engine::Scene* scene_ = nullptr;
    std::int64_t baseline_ = 0;
    std::vector<std::string> logLines_;
};

// Every pack may be bought again and again: the purse grows by the pack each time, the callback follows.
TEST_F(ShopSignIn, PacksCreditThePurseEveryTimeAndCallBack) {
    ShopLayer* shop = ShopLayer::create();
    ASSERT_NE(shop, nullptr);
    const engine::Retained<ShopLayer> keep(shop);  // still readable after it closed itself
    int calls = 0;
    shop->callback = [&calls] { ++calls; };
    scene_->addChild(shop);
    frames(1.0f);
    // The starting purse is read, not assumed, so the test does not depend on the amounts in the
    // factory database.
    const int gold0 = gold();
    const int dia0 = diamonds();
    const int goldPacks[] = {20000, 50000, 120000, 400000};
    const int diaPacks[] = {10, 50, 120, 400};
    int expectGold = gold0;
    int expectDia = dia0;
    for (int round = 0; round < 2; ++round) {
        // Gold and diamond packs alternate and the purse is checked after each tap, which ties
        // each amount to its own button. After the second gold pack of round one, for example, the
        // gold must be gold0 + 20000 + 50000.
        for (int i = 0; i < 4; ++i) {
            tap(button(shop, "Button_buy_jinbi_" + std::to_string(i + 1)));
            expectGold += goldPacks[i];
            EXPECT_EQ(gold(), expectGold) << "gold pack " << i;
            tap(button(shop, "Button_buy_zuanshi_" + std::to_string(i + 1)));
            expectDia += diaPacks[i];
            EXPECT_EQ(diamonds(), expectDia) << "diamond pack " << i;
        }
    }
    // The four gold packs add up to 590000 and the four diamond packs to 580, each bought twice; 2
    // rounds of 8 buttons give the 16 calls.
    EXPECT_EQ(gold(), gold0 + 2 * 590000);
    EXPECT_EQ(diamonds(), dia0 + 2 * 580);
    EXPECT_EQ(calls, 16);
    tap(button(shop, "Button_Close"));
    // Closing takes the shop out of the scene without a further callback, so the count stays at
    // 16.
    EXPECT_EQ(shop->parent(), nullptr);
    EXPECT_EQ(calls, 16);
}

// Four days collected before today: days 1 to 4 show collected, day 5 is lit and touchable. Collecting
// pays once, shows the message as a tip and calls back; the button is then off and shows collected.
TEST_F(ShopSignIn, TodayIsLitCollectedOnceThenOff) {
    setClock("2026-06-10T12:00");
    // The days are recorded in order. This does not mark today as collected, which is why the
    // screen below still offers day 5.
    ASSERT_TRUE(DayRewardBLL::getInstance()->setReceive(1));
    for (int n = 2; n <= 4; ++n)
        ASSERT_TRUE(DayRewardBLL::getInstance()->setReceive(n));
    DayRewardLayer* screen = DayRewardLayer::create();
    ASSERT_NE(screen, nullptr);
    int calls = 0;
    screen->callback = [&calls] { ++calls; };
    scene_->addChild(screen);
    frames(1.0f);
    EXPECT_EQ(screen->shownDay(), 5);
    for (int i = 1; i <= 7; ++i) {
        engine::Button* day = button(screen, "Button_qiandao_" + std::to_string(i));
        ASSERT_NE(day, nullptr);
        // Brightness and touch differ on purpose: days 1 to 4 are dark, days 5 to 7 are bright,
        // yet day 5 alone takes a touch, so a future day looks open but cannot be collected early.
        EXPECT_EQ(day->isBright(), i >= 5) << i;
        EXPECT_EQ(day->isTouchEnabled(), i == 5) << i;
    }
    engine::Button* today = button(screen, "Button_qiandao_5");
    const int gold0 = gold();
    const int dia0 = diamonds();
    tap(today);
    EXPECT_TRUE(DayRewardBLL::getInstance()->getIsDayReceive());
    EXPECT_FALSE(today->isTouchEnabled());
    EXPECT_FALSE(today->isBright());
    EXPECT_TRUE(today->children().empty());
    EXPECT_EQ(calls, 1);
    const int gold1 = gold();
    const int dia1 = diamonds();
    // The same amounts, 800 gold and 10 diamonds, must appear in the tip text below.
    EXPECT_EQ(gold1, gold0 + 800);
    EXPECT_EQ(dia1, dia0 + 10);
    const std::vector<std::string> shown = tips();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "恭喜你获得 800金币 10钻石");

    // A second touch, even one forced on the button, pays nothing.
    screen->enterButton_OnTouch(today, 2);
    // The handler was called directly, past the disabled button, so the refusal has to come from
    // the handler itself.
    EXPECT_EQ(gold(), gold1);
    EXPECT_EQ(diamonds(), dia1);
    EXPECT_EQ(calls, 1);

    // Built again the same day, today's button shows collected and takes no touch.
    screen->removeFromParent(true);
    DayRewardLayer* again = DayRewardLayer::create();
    ASSERT_NE(again, nullptr);
    scene_->addChild(again);
    frames(1.0f);
    // The new screen shares nothing with the removed one, so its state comes from the sign-in
    // record.
    EXPECT_FALSE(button(again, "Button_qiandao_5")->isBright());
    EXPECT_FALSE(button(again, "Button_qiandao_5")->isTouchEnabled());
}

// A screen built just before midnight: the touch after it finds another day, pays nothing and rebuilds
// the buttons for the new day (yesterday was not collected, so the cycle starts again at day 1).
TEST_F(ShopSignIn, TouchAfterMidnightRebuildsInsteadOfPaying) {
    setClock("2026-06-10T23:59");
    ASSERT_TRUE(DayRewardBLL::getInstance()->setReceive(1));
    ASSERT_TRUE(DayRewardBLL::getInstance()->setReceive(2));
    DayRewardLayer* screen = DayRewardLayer::create();
    ASSERT_NE(screen, nullptr);
    int calls = 0;
    screen->callback = [&calls] { ++calls; };
    scene_->addChild(screen);
    frames(1.0f);
    ASSERT_EQ(screen->shownDay(), 3);
    const int gold0 = gold();
    const int dia0 = diamonds();
    // Two minutes after 23:59 is 00:01 on the next day, while the screen still shows the buttons
    // built for the old one.
    YvDateHelper::advance(120.0);
    tap(button(screen, "Button_qiandao_3"));
    EXPECT_EQ(gold(), gold0);
    EXPECT_EQ(diamonds(), dia0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(DayRewardBLL::getInstance()->getIsDayReceive());
    EXPECT_EQ(screen->shownDay(), 1);
    EXPECT_TRUE(button(screen, "Button_qiandao_1")->isTouchEnabled());
    EXPECT_FALSE(button(screen, "Button_qiandao_3")->isTouchEnabled());
    // Nothing may stay attached to the button that was lit for the old day.
    EXPECT_TRUE(button(screen, "Button_qiandao_3")->children().empty());
    // The rebuilt button pays the new day.
    tap(button(screen, "Button_qiandao_1"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(DayRewardBLL::getInstance()->getIsDayReceive());
}

// Both screens drawn after their drop-in, saved for a look.
TEST_F(ShopSignIn, Screenshots) {
    setClock("2026-06-10T12:00");
    // One collected day puts a collected button and a lit one in the same picture.
    ASSERT_TRUE(DayRewardBLL::getInstance()->setReceive(1));
    std::filesystem::create_directories(std::string(QUARRION_BINARY_DIR) + "/screenshots");
    const auto shoot = [this](PopBase* pop, const std::string& name) {
        ASSERT_NE(pop, nullptr);
        scene_->addChild(pop);
        frames(1.5f);
        engine::Renderer renderer;
        // The window and the design area are both 1280 by 720, so pixel (640, 360) is the centre
        // of the scene.
        renderer.beginFrame(engine::ShowAllViewport::compute({1280, 720}, 1280, 720));
        scene_->visit(renderer, engine::Transform2D::identity(), engine::Color::white(), 255);
        renderer.render();
        // The pixels are read back once rendering is finished. The check below masks off the
        // lowest byte, so the other three alone decide whether the centre is black.
        engine::Image frame = testsupport::TestWindow::get()->readPixels();
        EXPECT_TRUE(frame.savePng(std::string(QUARRION_BINARY_DIR) + "/screenshots/" + name));
        // The pop-up's panel is drawn: the centre is not the dimmed black.
        EXPECT_NE(frame.pixel(640, 360) & 0xFFFFFF00u, 0u) << name;
        // Removed before the next shot, otherwise the second screen would be drawn over the first.
        pop->removeFromParent(true);
    };
    shoot(ShopLayer::create(), "shop.png");
    shoot(DayRewardLayer::create(), "day_reward.png");
}

}  // namespace
