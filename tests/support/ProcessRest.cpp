/*
 * Clears the state that lives as long as the process, so that one test cannot affect the next. The
 * order runs from users to what they use: game singletons, then the scene and the engine's
 * services, then the caches, and then the release pool. Paths, settings and the log sink come
 * last.
 */
#include "support/ProcessRest.h"

#include "Classes/GameBLL/BulletBLL.h"
#include "Classes/GameBLL/DayRewardBLL.h"
#include "Classes/GameBLL/EffectBLL.h"
#include "Classes/GameBLL/GameBLL.h"
#include "Classes/GameBLL/GameDatabase.h"
#include "Classes/GameBLL/LevelBLL.h"
#include "Classes/GameBLL/RewardEquipBLL.h"
#include "Classes/GameBLL/SoundBLL.h"
#include "Classes/YvSystem.h"
#include "YvLib/YvDateHelper.h"
#include "engine/actions/ActionRunner.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputBindings.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelGlyphAtlas.h"
#include "engine/testing/AutomationHooks.h"
#include "engine/testing/StateProviders.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"

namespace testsupport {

void restProcess() {
    // The game's singletons first: they hold nodes, listeners and scheduled updates of the engine's.
    GameBLL::destory();
    LevelBLL::destory();
    BulletBLL::destroyInstance();
    EffectBLL::destroyInstance();
    SoundBLL::destroyInstance();
    DayRewardBLL::destroyInstance();
    YvSystem::destroyInstance();
    RewardEquipBLL::setDropMaker({});
    GameDatabase::dropMemoryCopy();

    // The scene ends before the dispatcher, action runner and scheduler are reset, so that its
    // nodes can still take themselves off these while they go.
    engine::SceneRunner::instance().end();
    engine::FocusNavigator::instance().reset();
    engine::EventDispatcher::instance().reset();
    engine::SdlInput::instance().reset();
    // Set explicitly after the reset, so that a dead zone changed by a test does not carry over.
    engine::SdlInput::instance().setDeadZone(0.25f);
    engine::InputBindings::instance().setDefaults({});
    engine::ActionRunner::instance().reset();
    engine::Scheduler::instance().reset();
    engine::AudioPlayer::instance().reset();
    engine::StateProviders::instance().clear();
    engine::AutomationHooks::instance().setClock({});
    YvDateHelper::reset();

    engine::LayoutReader::clearCache();
    engine::ArmatureDataRegistry::instance().clear();
    engine::LabelGlyphAtlas::instance().clear();
    engine::SpriteFrameCache::instance().clear();
    engine::TextureCache::instance().clear();
    engine::ProgramCache::instance().clear();
    // useGeneratedResources() may have installed resolvers that look names up through the file
    // system. They go before the search paths they depend on are reset.
    engine::TextureCache::instance().setPathResolver({});
    engine::ProgramCache::instance().setPathResolver({});
    // Drained after the singletons, the scene and the caches, so that objects they hand to the
    // pool are freed here and not during the next test.
    engine::ReleasePool::instance().drain();

    engine::FileSystem& files = engine::FileSystem::instance();
    files.resetSearchPaths();
    files.setWritablePath("");
    // Comes after the writable path is cleared, so the store is not reloaded while a test's folder
    // is still set.
    engine::KeyValueStore::instance().reload();
    engine::setLogSink({});
}

}  // namespace testsupport
