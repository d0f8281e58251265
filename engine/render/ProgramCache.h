#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class GLProgram;

// The engine's standard GL programs and the programs built from fragment shader files, each built once.
// Retains every program it holds. Programs belong to the GL context they were built in: clear() before the
// context goes away.
class ProgramCache {
  public:
    using PathResolver = std::function<std::string(const std::string& name)>;

    static ProgramCache& instance();
    ~ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    void setPathResolver(PathResolver resolver);

    // Texture times vertex colour: sprites.
    GLProgram* textured() { return textured_ ? textured_ : makeTextured(); }
    // Vertex colour only: solid-colour layers and shapes.
    GLProgram* colored();
    // Our vertex shader plus the fragment shader file (see docs/formats/shaders.md), e.g. "shader/gold.fsh".
    // A missing file or a shader that does not compile: a log line naming the file, and null.
    GLProgram* fromFragmentFile(const std::string& name);
    // Our vertex shader plus a fragment source given in code, cached under `key`.
    GLProgram* fromFragmentSource(const std::string& key, const std::string& fragmentSource);

    void clear();

  private:
    ProgramCache() = default;
    GLProgram* remember(const std::string& key, GLProgram* program);

    PathResolver resolver_;
    std::map<std::string, GLProgram*> programs_;
    GLProgram* makeTextured();
    GLProgram* textured_ = nullptr;  // also in programs_
    GLProgram* colored_ = nullptr;
};

}  // namespace engine
