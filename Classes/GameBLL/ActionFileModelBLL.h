#pragma once

#include <string>

#include "Classes/GameBLL/ActionFileModel.h"
#include "Classes/GameBLL/DatabaseSection.h"
#include "engine/base/RefCounted.h"

// The 21 action-file records of a game database file, read once when the store is made.
//
// Lifetime: made for one operation (created with a deferred release); pointers into `modelData` live as
// long as the store.
class ActionFileModelBLL : public engine::RefCounted {
  public:
    // Reads the file at `path`. Null only when allocation fails; check isLoaded() for the read.
    static ActionFileModelBLL* create(const std::string& path);
    ~ActionFileModelBLL() override;

    // Reads the whole file and copies the action-file section. False, with the records zeroed and no path
    // kept, when nothing could be read or the file ends before the section does.
    bool loadResData(const std::string& path);

    [[nodiscard]] static int getModelSize() { return 21; }
    [[nodiscard]] bool isLoaded() const { return !path_.empty(); }
    [[nodiscard]] const std::string& getPath() const { return path_; }
    // Record of action-file id 1..21; null for any other id or when the store holds nothing.
    [[nodiscard]] const ActionFileModel* getActionFile(int id) const;

    ActionFileModel* modelData = nullptr;  // getModelSize() records

  private:
    ActionFileModelBLL();
    std::string path_;
};
