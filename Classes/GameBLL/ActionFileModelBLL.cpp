/*
 * Turns a 1-based action-file id into a pointer to the store's own record, so id 21 reads index
 * 20, and answers null for ids outside the table.
 */
#include "Classes/GameBLL/ActionFileModelBLL.h"

const ActionFileModel* ActionFileModelBLL::getActionFile(int id) const {
    if (!isLoaded() || id < 1 || id > getModelSize())
        return nullptr;
    return &modelData[id - 1];
}
