#pragma once

#include "YvLib/YvOBB.h"
#include "engine/scene/Node.h"

// Every object of the battlefield: a scene-graph node with an oriented hit box in battle-layer points.
class GameBaseObject : public engine::Node {
  public:
    static GameBaseObject* create();

    // The box; subclasses rewrite its corners from their position and size before returning it.
    virtual YvOBB* getOBB();

  protected:
    GameBaseObject() = default;

    YvOBB obb_;
};
