#pragma once

#include <string>

#include "engine/base/RefCounted.h"

// A movement name as a reference-counted object: the argument of a ChangeState request.
class MovementName : public engine::RefCounted {
  public:
    // With a deferred release; null only when allocation fails.
    static MovementName* create(const std::string& name);

    [[nodiscard]] const std::string& getName() const { return name_; }

  private:
    explicit MovementName(std::string name) : name_(std::move(name)) {}
    std::string name_;
};
