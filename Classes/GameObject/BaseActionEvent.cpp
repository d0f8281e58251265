#include "Classes/GameObject/BaseActionEvent.h"

#include <new>

BaseActionEvent* BaseActionEvent::create() {
    auto* event = new (std::nothrow) BaseActionEvent();
    if (event)
        event->releaseLater();
    return event;
}

BaseActionEvent::~BaseActionEvent() {
    if (arg_)
        arg_->release();
}

void BaseActionEvent::setEventArg(engine::RefCounted* arg) {
    engine::assignRetained(arg_, arg);
}
