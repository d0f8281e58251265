/*
 * Shows, hides or toggles the target in a single call, depending on the kind chosen by the
 * factory. All creation, clones and reverses included, goes through make, and perform reads the
 * kind when it runs.
 */
#include "engine/actions/Visibility.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/scene/Node.h"

namespace engine {

Visibility* Visibility::make(Kind kind) {
    return finishCreate(new (std::nothrow) Visibility(kind));
}

Visibility* Visibility::createShow() {
    return make(Kind::Show);
}

Visibility* Visibility::createHide() {
    return make(Kind::Hide);
}

Visibility* Visibility::createToggle() {
    return make(Kind::Toggle);
}

Visibility* Visibility::clone() const {
    return make(kind_);
}

Visibility* Visibility::reversed() const {
    switch (kind_) {
        case Kind::Show:
            return make(Kind::Hide);
        case Kind::Hide:
            return make(Kind::Show);
        // A toggle is its own reverse, so it falls out to the return below, which also gives the
        // function a result on every path.
        case Kind::Toggle:
            break;
    }
    return make(Kind::Toggle);
}

void Visibility::perform() {
    Node* node = target();
    switch (kind_) {
        case Kind::Show:
            node->setVisible(true);
            break;
        case Kind::Hide:
            node->setVisible(false);
            break;
        case Kind::Toggle:
            // Depends on the state at this moment, so two toggles in a row restore the first
            // state.
            node->setVisible(!node->isVisible());
            break;
    }
}

}  // namespace engine
