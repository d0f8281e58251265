/*
 * Builds the title screen as a scene holding one layer and turns its two buttons into actions.
 * createScene makes the scene and the layer, init loads the layout and binds the buttons, and the
 * touch handlers then send a routing event or ask for the end of the application.
 */
#include "Classes/UI/MainMenuScene.h"

#include <new>

#include "Classes/UI/PopBase.h"
#include "Classes/YvSystem.h"
#include "engine/base/Factory.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"

engine::Scene* MainMenuScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    MainMenuScene* menu = create();
    if (!scene || !menu)
        return nullptr;
    scene->setName(kSceneName);
    scene->addChild(menu);
    return scene;
}

MainMenuScene* MainMenuScene::create() {
    return engine::finishCreate(new (std::nothrow) MainMenuScene(),
                                [](MainMenuScene* menu) { return menu->init(); });
}

bool MainMenuScene::init() {
    if (!engine::Layer::init())
        return false;
    setName("MainMenuLayer");
    root_ = PopHelpers::loadLayout(kLayout);
    // A missing layout is not a failure: the layer is still created, only without buttons.
    if (!root_)
        return true;
    addChild(root_);
    PopHelpers::bindButton(root_, "Button_PLAY",
                           [this](engine::Widget* w, int phase) { playOnTouch(w, phase); });
    PopHelpers::bindButton(root_, "Button_QUIT",
                           [this](engine::Widget* w, int phase) { quitOnTouch(w, phase); });
    return true;
}

void MainMenuScene::playOnTouch(engine::Widget* sender, int phase) {
    PopHelpers::tint(sender, phase);
    // Phases 0 and 1 only tint the button; phase 2 starts the change to the map.
    if (phase != 2)
        return;
    PopHelpers::playTouchSound();
    YvSystem::getInstance()->sendEvent(EventMainMap);
}

void MainMenuScene::quitOnTouch(engine::Widget*, int) {
    if (quit)
        quit();
    else
        engine::SceneRunner::instance().requestQuit();
}
