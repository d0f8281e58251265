#pragma once

#include <string>

#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/SectionStore.h"

// Store of the 21 action-file records (action-file id 1..21 = index + 1). Read-only design data.
class ActionFileModelBLL : public SectionStore<ActionFileModelBLL, ActionFileModel, kActionFileSection> {
  public:
    static constexpr const char* kStoreName = "ActionFileModelBLL";

    [[nodiscard]] static int getModelSize() { return 21; }

    // Record of action-file id 1..21; null for any other id or when the store holds nothing.
    [[nodiscard]] const ActionFileModel* getActionFile(int id) const;

  private:
    friend class SectionStore<ActionFileModelBLL, ActionFileModel, kActionFileSection>;
    ActionFileModelBLL() = default;
};
