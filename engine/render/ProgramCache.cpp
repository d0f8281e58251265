/*
 * Hands out shared GL programs by key, building each on first request and keeping one reference to
 * it until clear(). Built-in programs, sources given in code and shader files share one map, and
 * all go through remember(). fromFragmentFile() only finds and reads the text, then passes it to
 * fromFragmentSource(). Failed builds are not stored, so the next request tries again.
 */
#include "engine/render/ProgramCache.h"

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/GLProgram.h"

namespace engine {

namespace {
// Declares its own inputs, because kFragmentInputs is joined on only in fromFragmentSource().
const char* const kTexturedFragment = R"(varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

const char* const kColoredFragment = R"(varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// The declarations every fragment shader file may use without writing them.
const char* const kFragmentInputs = R"(varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
uniform float u_time;
)";
}  // namespace

ProgramCache& ProgramCache::instance() {
    static ProgramCache cache;
    return cache;
}

ProgramCache::~ProgramCache() {
    clear();
}

void ProgramCache::setPathResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
}

// textured_ and colored_ point at programs the map owns, so they must be reset with it; the next
// request then builds anew.
void ProgramCache::clear() {
    for (auto& [key, program] : programs_)
        program->release();
    programs_.clear();
    textured_ = nullptr;
    colored_ = nullptr;
}

// Takes the map's reference. Callers check for an existing program first, since storing over a key
// does not release the old entry.
GLProgram* ProgramCache::remember(const std::string& key, GLProgram* program) {
    if (!program)
        return nullptr;
    program->retain();
    programs_[key] = program;
    return program;
}

GLProgram* ProgramCache::makeTextured() {
    // Asked for by every sprite every frame: kept at hand (textured() in the header) rather than looked up
    // by name.
    textured_ = remember("<textured>",
                         GLProgram::create(GLProgram::standardVertexSource(), kTexturedFragment, "textured"));
    return textured_;
}

GLProgram* ProgramCache::colored() {
    if (!colored_)
        colored_ = remember(
            "<colored>", GLProgram::create(GLProgram::standardVertexSource(), kColoredFragment, "colored"));
    return colored_;
}

// The key alone decides a hit: a second call with the same key and different source returns the
// first program.
GLProgram* ProgramCache::fromFragmentSource(const std::string& key, const std::string& fragmentSource) {
    auto it = programs_.find(key);
    if (it != programs_.end())
        return it->second;
    return remember(
        key, GLProgram::create(GLProgram::standardVertexSource(), kFragmentInputs + fragmentSource, key));
}

GLProgram* ProgramCache::fromFragmentFile(const std::string& name) {
    // Looked up by the name as asked, before any path is resolved, so a new resolver does not
    // affect files already cached.
    auto it = programs_.find(name);
    if (it != programs_.end())
        return it->second;
    std::string path = resolver_ ? resolver_(name) : FileSystem::instance().fullPathFor(name);
    // With no resolved path, the name itself is tried as a path.
    if (path.empty())
        path = name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ENGINE_LOG_ERROR("shader", "missing fragment shader '%s'", name.c_str());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return fromFragmentSource(name, text.str());
}

}  // namespace engine
