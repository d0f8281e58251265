#pragma once

#include <cstring>
#include <new>

#include "Classes/GameObject/EnemyBase.h"

// An enemy whose action file can be edited after loading, to give it movements it lacks ("null").
class EditableEnemy : public EnemyBase {
  public:
    static EditableEnemy* create() {
        auto* enemy = new (std::nothrow) EditableEnemy();
        if (enemy)
            enemy->releaseLater();
        return enemy;
    }
    // Sets the movement field `field` of the action file to "null".
    void dropMovement(char (ActionFileModel::*field)[128]) { std::strcpy(actionFile_.*field, "null"); }
};
