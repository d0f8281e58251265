/*
 * Creates behaviour-tree requests and swaps their argument through one retained slot, which the
 * destructor gives back if it is filled.
 */
#include "Classes/GameObject/BaseActionEvent.h"

#include "engine/base/Factory.h"

#include <new>

BaseActionEvent* BaseActionEvent::create() {
    return engine::finishCreate(new (std::nothrow) BaseActionEvent());
}

BaseActionEvent::~BaseActionEvent() {
    if (arg_)
        arg_->release();
}

void BaseActionEvent::setEventArg(engine::RefCounted* arg) {
    engine::assignRetained(arg_, arg);
}
