/*
 * Checks that a fragment shader file can be put on every skin of an armature and that a failed
 * request leaves the skins as they were. SetUp() needs a window and points the program cache and
 * the armature registry at test files; TearDown() undoes this, because both are singletons that
 * outlive the test. The test compares program pointers, so sharing one cached program is what
 * counts.
 */
#include <gtest/gtest.h>

#include "YvLib/YvShader.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataRegistry.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/ReadFile.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

class YvShaderTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        ProgramCache::instance().setPathResolver(
            [](const std::string& name) { return std::string(QUARRION_RES_DIR) + "/" + name; });
        auto& registry = ArmatureDataRegistry::instance();
        registry.clear();
        // Set before the file is added, so that the sheets it names are not loaded through the
        // registry.
        registry.setSheetLoader([](const std::string&) {});
        ASSERT_TRUE(registry.addFileText(
            "armature/blob.csb",
            testsupport::readTextFile(std::string(QUARRION_TEST_DATA_DIR) + "/armature/blob.csb")));
        armature_ = Armature::create("blob");
        ASSERT_NE(armature_, nullptr);
        armature_->retain();
    }
    void TearDown() override {
        // TearDown() runs even when an assertion in SetUp() has failed, and armature_ is still
        // null if that happened before create().
        if (armature_)
            armature_->release();
        ArmatureDataRegistry::instance().clear();
        // The loader that does nothing would otherwise stay in the registry, and later tests would
        // get armatures without their sheets.
        ArmatureDataRegistry::instance().setSheetLoader([](const std::string& plist) {
            if (!SpriteFrameCache::instance().hasSheet(plist))
                SpriteFrameCache::instance().addSheet(plist);
        });
        ProgramCache::instance().setPathResolver({});
        ProgramCache::instance().clear();
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
        ReleasePool::instance().drain();
    }

    // The programs of every skin of every display, shown or not.
    std::vector<GLProgram*> skinPrograms() const {
        std::vector<GLProgram*> programs;
        for (Bone* bone : armature_->bones()) {
            for (Skin* skin : bone->skins())
                programs.push_back(skin->program());
        }
        return programs;
    }

    Armature* armature_ = nullptr;
};

TEST_F(YvShaderTest, EverySkinGetsTheFileProgramAndAMissingFileChangesNothing) {
    // With no skins the loops below would pass without checking anything.
    ASSERT_FALSE(skinPrograms().empty());
    ASSERT_TRUE(YvShader::addShaderArmature(armature_, "shader/gold.fsh"));
    GLProgram* gold = ProgramCache::instance().fromFragmentFile("shader/gold.fsh");
    ASSERT_NE(gold, nullptr);
    for (GLProgram* program : skinPrograms())
        EXPECT_EQ(program, gold);

    EXPECT_FALSE(YvShader::addShaderArmature(armature_, "shader/no-such-shader.fsh"));
    for (GLProgram* program : skinPrograms())
        EXPECT_EQ(program, gold);

    ASSERT_TRUE(YvShader::addShaderArmature(armature_, "shader/reset.fsh"));
    for (GLProgram* program : skinPrograms())
        EXPECT_NE(program, gold);
    EXPECT_FALSE(YvShader::addShaderArmature(nullptr, "shader/gold.fsh"));
}

}  // namespace
