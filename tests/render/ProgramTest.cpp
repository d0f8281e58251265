/*
 * Tests how the shared program cache supplies shader programs: the standard ones, one built from a
 * fragment file, and the null result for sources that cannot be used. Every test runs with the
 * test window present and drains the release pool afterwards. Repeated requests must give the same
 * pointer, so a program is built once and shared.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramCache.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

class ProgramTest : public testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running without the window.
    void SetUp() override { ASSERT_NE(testsupport::TestWindow::get(), nullptr); }
    void TearDown() override { ReleasePool::instance().drain(); }
};

TEST_F(ProgramTest, StandardProgramsHaveTheSharedInputs) {
    for (GLProgram* program : {ProgramCache::instance().textured(), ProgramCache::instance().colored()}) {
        ASSERT_NE(program, nullptr);
        // OpenGL gives -1 for a uniform that is missing or unused, so 0 or more proves the program
        // really uses it.
        EXPECT_GE(program->projectionLocation(), 0) << program->name();
    }
    EXPECT_GE(ProgramCache::instance().textured()->textureLocation(), 0);
    EXPECT_EQ(ProgramCache::instance().textured(), ProgramCache::instance().textured());
}

TEST_F(ProgramTest, FragmentFileGetsThePreludeAndInputs) {
    std::string path = testsupport::tempDir() + "tint_test.fsh";
    // The source declares just u_tint; u_texture, v_texCoord, v_color and u_time must come from
    // the added prelude, or it would not compile. The unnamed stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(path) << "uniform vec4 u_tint;\n"
                           "void main() {\n"
                           "    vec4 c = texture2D(u_texture, v_texCoord) * v_color;\n"
                           "    gl_FragColor = vec4(mix(c.rgb, u_tint.rgb * c.a, u_tint.a), c.a) * (0.5 + "
                           "0.5 * cos(u_time));\n"
                           "}\n";
    GLProgram* program = ProgramCache::instance().fromFragmentFile(path);
    ASSERT_NE(program, nullptr);
    EXPECT_GE(program->uniformLocation("u_tint"), 0);
    EXPECT_GE(program->timeLocation(), 0);
    EXPECT_EQ(program->uniformLocation("u_nothing"), -1);
    EXPECT_EQ(ProgramCache::instance().fromFragmentFile(path), program);
}

TEST_F(ProgramTest, MissingOrBrokenShaderLogsAndGivesNull) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string&, const std::string& message) { lines.push_back(message); });
    EXPECT_EQ(ProgramCache::instance().fromFragmentFile("/nonexistent/shader/gone.fsh"), nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("gone.fsh"), std::string::npos);
    // Forgets the messages of the missing file, so the next check sees just those of the broken
    // source.
    lines.clear();
    // "nope" is undeclared, so compiling fails, and the log must mention the name given here
    // because there is no path to show.
    EXPECT_EQ(ProgramCache::instance().fromFragmentSource("broken", "void main() { gl_FragColor = nope; }"),
              nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("broken"), std::string::npos);
    // The sink refers to the local list and must be removed before that list goes away.
    setLogSink({});
}

}  // namespace
