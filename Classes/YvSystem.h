#pragma once

#include "Classes/YvEvent.h"
#include "engine/base/RefCounted.h"

// The scene router: the one place through which screens hand over to each other. Every change of scene
// replaces the running scene at once, without a transition.
class YvSystem : public engine::RefCounted {
  public:
    // The singleton, created on first use.
    static YvSystem* getInstance();
    // Destroys the singleton if it exists.
    static void destroyInstance();

    ~YvSystem() override = default;

    // Performs the routing of `event`. `arg` reaches only the loading scene (events 1 and 8); every
    // sender passes none. Values outside the table (0, 7, ...) are ignored. A scene that cannot be built
    // is logged and the running scene stays.
    virtual void sendEvent(YvEvent event, void* arg = nullptr);

  private:
    YvSystem() = default;
};
