/*
 * Asks a yes-or-no question and hands a yes to the caller's confirmCallback. The caller creates
 * the pop-up and sets its text and callback; the panel drops in when the pop-up enters the scene.
 * Buttons end in cancel or confirm, which share done_ so that only one answer counts.
 */
#include "Classes/UI/PopConfirmLayer.h"

#include <new>

#include "engine/base/Factory.h"
#include "engine/base/RefCounted.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"

PopConfirmLayer* PopConfirmLayer::create() {
    return engine::finishCreate(new (std::nothrow) PopConfirmLayer(),
                                [](PopConfirmLayer* pop) { return pop->init(); });
}

bool PopConfirmLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("ConfirmLayer.csb");
    if (!root_)
        return true;
    addChild(root_);
    using engine::LayoutReader;
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_quxiao",
                               [this](engine::Widget* w, int phase) { Button_quxiao_OnTouch(w, phase); }),
        false, true);
    PopHelpers::markButton(
        PopHelpers::bindButton(root_, "Button_queding",
                               [this](engine::Widget* w, int phase) { Button_queding_OnTouch(w, phase); }),
        true, false);
    info_ = LayoutReader::find<engine::TextWidget>(root_, "Text_jinbishu");
    // Empties the text found in the layout until the caller supplies its own.
    setInfoString("");
    return true;
}

void PopConfirmLayer::setInfoString(const std::string& text) {
    if (info_)
        info_->setText(text);
}

void PopConfirmLayer::onEnter() {
    PopBase::onEnter();
    runAppear(root_);
}

void PopConfirmLayer::Button_quxiao_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        cancel();
}

void PopConfirmLayer::Button_queding_OnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    if (phase == 2)
        confirm();
}

void PopConfirmLayer::cancel() {
    if (done_)
        return;
    done_ = true;
    PopHelpers::playTouchSound();
    removeFromParent(true);
}

void PopConfirmLayer::confirm() {
    if (done_)
        return;
    PopHelpers::playTouchSound();
    // Without a callback the pop-up stays open and can still be cancelled, as done_ is not yet
    // set.
    if (!confirmCallback)
        return;
    done_ = true;
    // The callback may remove the pop-up, so it is kept alive until the call returns. Unlike
    // cancel, confirm does not remove it.
    engine::Retained<PopConfirmLayer> keep(this);
    const auto act = confirmCallback;
    act(this);
}
