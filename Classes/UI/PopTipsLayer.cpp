/*
 * Shows a short message on a panel that unfolds, waits and takes the whole pop-up away with it.
 * addTipLayer() is the usual way in: it creates the tip, sets its text and adds it to the parent,
 * and entering the scene starts the timed life. Nothing has to close it or keep the returned
 * pointer, which is no longer owned by anyone once the tip has gone.
 */
#include "Classes/UI/PopTipsLayer.h"

#include <new>

#include "engine/actions/Callback.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Ease.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Factory.h"
#include "engine/base/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"

PopTipsLayer* PopTipsLayer::create() {
    return engine::finishCreate(new (std::nothrow) PopTipsLayer(),
                                [](PopTipsLayer* pop) { return pop->init(); });
}

PopTipsLayer* PopTipsLayer::addTipLayer(engine::Node* parent, const std::string& text) {
    if (!parent) {
        ENGINE_LOG_WARN("popup", "PopTipsLayer::addTipLayer: no parent for the tip \"%s\"", text.c_str());
        return nullptr;
    }
    PopTipsLayer* tip = create();
    if (!tip)
        return nullptr;
    tip->setInfoString(text);
    parent->addChild(tip, kTipZOrder);
    return tip;
}

bool PopTipsLayer::init() {
    if (!PopBase::init())
        return false;
    root_ = PopHelpers::loadLayout("GoldTipsNode.csb");
    if (root_) {
        // The layout is a full-screen node; its content sits at the centre.
        root_->setAnchorPoint({0.5f, 0.5f});
        root_->setPosition({screenSize_.width * 0.5f, screenSize_.height * 0.5f});
        // Starts with no height, so the scale action in onEnter() has something to unfold.
        root_->setScaleY(0.0f);
        addChild(root_);
        frame_ = engine::LayoutReader::find<engine::ImageView>(root_, "Image_kuang_buzu");
        text_ = engine::LayoutReader::find<engine::TextWidget>(root_, "Text_buzu");
    }
    // Clears whatever text the layout carries, so a tip without a message shows none.
    setInfoString("");
    return true;
}

void PopTipsLayer::setInfoString(const std::string& text) {
    // Kept apart from the widget, so infoString() works even when the layout or its text is
    // missing.
    info_ = text;
    if (text_)
        text_->setText(text);
}

void PopTipsLayer::onEnter() {
    PopBase::onEnter();
    engine::TimedAction* open = engine::Ease::create(engine::Scale::createTo(0.5f, 1.0f),
                                                     engine::EaseCurve::Elastic, engine::EaseMode::Out);
    engine::Sequence* life = engine::Sequence::create({open, engine::Delay::create(0.5f)});
    if (root_ && life) {
        // The tip goes when its panel has opened and waited; without a panel it goes after the same time.
        root_->runAction(
            engine::Sequence::create({life, engine::Callback::create([this]() { removeFromParent(true); })}));
    } else {
        // Runs on the layer, so RemoveSelf takes the whole pop-up; on the panel path a call-back
        // is needed because the action belongs to root_.
        runAction(engine::Sequence::create({engine::Delay::create(1.0f), engine::RemoveSelf::create()}));
    }
}
