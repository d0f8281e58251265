/*
 * Resolves the GL entry points by name through SDL into namespace-level pointers, and nulls them
 * again when loading fails or the context goes. One macro list drives definition, loading and
 * clearing, so a function added there takes part in all three. The two flags are set only after a
 * full load.
 */
#include "engine/render/GLFunctions.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine::gl {

#define ENGINE_GL_DEFINE(name) decltype(&::gl##name) name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

namespace {
bool gLoaded = false;
bool gEmbedded = false;
}  // namespace

bool load() {
    bool ok = true;
#define ENGINE_GL_LOAD(name)                                                               \
    if (ok) {                                                                              \
        name = reinterpret_cast<decltype(&::gl##name)>(SDL_GL_GetProcAddress("gl" #name)); \
        if (!name) {                                                                       \
            ENGINE_LOG_ERROR("gl", "the GL context lacks gl%s", #name);                    \
            ok = false;                                                                    \
        }                                                                                  \
    }
    // After the first failed lookup `ok` is false and the remaining expansions do nothing.
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    if (!ok) {
        // Drops the pointers found before the missing one.
        unload();
        return false;
    }
    const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    // Nine characters cover "OpenGL ES", so "OpenGL ES 2.0" matches; a null version string counts
    // as desktop.
    gEmbedded = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    gLoaded = true;
    return true;
}

bool isLoaded() {
    return gLoaded;
}

void unload() {
#define ENGINE_GL_CLEAR(name) name = nullptr;
    ENGINE_GL_FUNCTIONS(ENGINE_GL_CLEAR)
#undef ENGINE_GL_CLEAR
    gLoaded = false;
    gEmbedded = false;
}

bool isEmbedded() {
    return gEmbedded;
}

}  // namespace engine::gl
