/*
 * Asks after a defeat what to do next and reports one answer to the battle. Buttons and keys both
 * end in choose(), which locks further choices through chosen_, stores the type and then runs the
 * call-back. The opener has to set the call-back beforehand, since a choice made without one is
 * used up and reported to nobody.
 */
#include "Classes/UI/PopOverLayer.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/RefCounted.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"

PopOverLayer* PopOverLayer::create() {
    return engine::finishCreate(new (std::nothrow) PopOverLayer(),
                                [](PopOverLayer* pop) { return pop->init(); });
}

bool PopOverLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("OverLayer.csb");
    if (!root_)
        return true;
    addChild(root_);
    const struct {
        const char* name;
        int tag;
    } buttons[] = {{"Button_chonglai", kRestart}, {"Button_fanhui", kLeave}, {"Button_fuhuo", kRevive}};
    for (const auto& entry : buttons) {
        auto* button = engine::LayoutReader::find<engine::Button>(root_, entry.name);
        if (!button)
            continue;
        // The tag is the choice itself: buttonOnTouch() hands it to choose(), so one handler
        // serves each button.
        button->setTag(entry.tag);
        button->setTouchEnabled(true);
        button->setTouchCallback([this](engine::Widget* w, int phase) { buttonOnTouch(w, phase); });
        // The keys revive and leave, as they did before the focus came.
        PopHelpers::markButton(button, entry.tag == kRevive, entry.tag == kLeave);
    }
    return true;
}

void PopOverLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void PopOverLayer::buttonOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase != 2 || !sender)
        return;
    sender->setTouchEnabled(false);
    choose(sender->tag());
}

void PopOverLayer::choose(int type) {
    if (chosen_)
        return;
    chosen_ = true;
    engine::Retained<PopOverLayer> keep(this);
    PopHelpers::playTouchSound();
    // Stored before the call-back runs, so getTypeID() already gives the new choice there.
    setTypeID(type);
    // The call-back may remove (and free) this pop-up: it runs last.
    if (callback) {
        const std::function<void(PopOverLayer*)> act = callback;
        act(this);
    }
}
