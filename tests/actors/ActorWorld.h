#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/EnemyModelBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/HeroModelBLL.h"
#include "Classes/GameBLL/SkillModelBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/GameObject/EnemyBase.h"
#include "Classes/GameObject/HeroBase.h"
#include "engine/actions/ActionRunner.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/scene/Scene.h"
#include "support/ProcessRest.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

// A running scene over the real factory database (copied into a temporary writable folder) and the real
// built resources, with a GL context for pictures and shaders. Checks that the test leaks no object.
class ActorWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        ASSERT_TRUE(folder_.made());
        root_ = folder_.path();
        files().setWritablePath(root_ + "/");
        files().addSearchPath(QUARRION_RES_DIR);
        const auto resolve = [](const std::string& name) {
            const std::string found = engine::FileSystem::instance().fullPathFor(name);
            return found.empty() ? name : found;
        };
        engine::TextureCache::instance().setPathResolver(resolve);
        engine::ProgramCache::instance().setPathResolver(resolve);
        std::filesystem::create_directories(root_ + "/0.2");
        std::filesystem::copy_file(std::string(QUARRION_RES_DIR) + "/data/data.db", databasePath());
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& message) {
            logLines_.push_back(tag + ": " + message);
        });
        engine::Random::seed(7);
        baseline_ = engine::RefCounted::liveObjects();
        scene_ = engine::Scene::create();
        engine::SceneRunner::instance().runWithScene(scene_);
        asserts_ = engine::assertionCount();
    }

    void TearDown() override {
        // Everything the test made is gone once the singletons and caches that held it are.
        testsupport::restProcess();
        EXPECT_EQ(engine::RefCounted::liveObjects(), baseline_) << "objects leaked by the test";
    }

    static engine::FileSystem& files() { return engine::FileSystem::instance(); }
    [[nodiscard]] std::string databasePath() const { return root_ + "/0.2/data.apm"; }
    static void frame(float dt = kFrame) { engine::SceneRunner::instance().runFrame(dt); }
    [[nodiscard]] long newAssertions() const { return engine::assertionCount() - asserts_; }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& line : logLines_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // A hero of record index 0..4 with its four skills, loaded and standing in the scene at `at`.
    HeroBase* makeHero(int index, engine::Point at = {400.0f, 128.0f}) {
        HeroModelBLL* heroes = HeroModelBLL::create(GameDatabase::path());
        SkillModelBLL* skills = SkillModelBLL::create(GameDatabase::path());
        HeroBase* hero = HeroBase::create();
        hero->setSkills(skills->getHeroSkills(index));
        hero->loadData(heroes->getHero(index));
        hero->setInitPosition(at);
        scene_->addChild(hero);
        return hero;
    }

    // An enemy of record index 0..15 at `level`, in the scene and in the battle's list.
    EnemyBase* makeEnemy(int index, int level, engine::Point at) {
        EnemyModelBLL* enemies = EnemyModelBLL::create(GameDatabase::path());
        EnemyModel record = *enemies->getEnemy(index);
        record.level = level;
        EnemyBase* enemy = EnemyBase::create();
        enemy->loadData(&record);
        enemy->puton(at);
        scene_->addChild(enemy);
        GameBLL::instance()->addEnemy(enemy);
        return enemy;
    }

    // Runs frames until `done` or `seconds` of game time have passed; true when done.
    template <typename Done>
    static bool runUntil(Done done, float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (done())
                return true;
            frame();
        }
        return done();
    }

    testsupport::TempFolder folder_{"actors"};
    std::string root_;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> logLines_;
    std::int64_t baseline_ = 0;
    long asserts_ = 0;
};
