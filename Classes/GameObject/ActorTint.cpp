/*
 * Flashes an armature by running a tint, a wait and a restore on it as one sequence; both shader
 * steps reach apply through the node that runs them.
 */
#include "Classes/GameObject/ActorTint.h"

#include <string>

#include "YvLib/YvShader.h"
#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"

bool ActorTint::apply(engine::Armature* armature, const char* shader) {
    return YvShader::addShaderArmature(armature, shader);
}

void ActorTint::run(engine::Armature* armature, const char* tintShader) {
    if (!armature)
        return;
    // Copied because the callback can run after this call returns, when the caller's text may be
    // gone.
    const std::string tint = tintShader;
    armature->runAction(engine::Sequence::create({
        engine::Callback::createWithNode(
            [tint](engine::Node* node) { apply(dynamic_cast<engine::Armature*>(node), tint.c_str()); }),
        engine::Delay::create(kTintSeconds),
        engine::Callback::createWithNode(
            [](engine::Node* node) { apply(dynamic_cast<engine::Armature*>(node), kRestore); }),
    }));
}
