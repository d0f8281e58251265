#pragma once

#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/TextureCache.h"

namespace testsupport {

// Points the engine at the generated resources of the build: `writable` (ending in "/") as the writable
// path, the resource folder as a search path, and texture and shader names looked up through the file
// system (a name it cannot find is passed on as it is, so the cache logs it).
inline void useGeneratedResources(const std::string& writable, const std::string& resources) {
    engine::FileSystem& files = engine::FileSystem::instance();
    files.setWritablePath(writable);
    files.addSearchPath(resources);
    const auto resolve = [](const std::string& name) {
        const std::string found = engine::FileSystem::instance().fullPathFor(name);
        return found.empty() ? name : found;
    };
    engine::TextureCache::instance().setPathResolver(resolve);
    engine::ProgramCache::instance().setPathResolver(resolve);
}

}  // namespace testsupport
