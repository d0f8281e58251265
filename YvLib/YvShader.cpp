#include "YvLib/YvShader.h"

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"

bool YvShader::addShaderArmature(engine::Armature* armature, const std::string& fragmentFile) {
    if (!armature)
        return false;
    // Built once per file and shared: a hit flash runs on every hit, and compiling the same program
    // each time would cost a shader compile per hit for the same picture.
    engine::GLProgram* program = engine::ProgramCache::instance().fromFragmentFile(fragmentFile);
    if (!program) {
        ENGINE_LOG_WARN("YvShader", "%s: no program from %s; the skins keep theirs",
                        armature->armatureName().c_str(), fragmentFile.c_str());
        return false;
    }
    armature->setSkinProgram(program);
    return true;
}
