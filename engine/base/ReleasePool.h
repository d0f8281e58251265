#pragma once

#include <vector>

namespace engine {

class RefCounted;

// Objects whose release is deferred to the end of the frame. The scene runner drains the pool after
// drawing; objects queued while draining are released in the same drain.
class ReleasePool {
  public:
    static ReleasePool& instance();

    void add(RefCounted* object);
    void drain();
    [[nodiscard]] std::size_t pendingCount() const { return pending_.size(); }
    [[nodiscard]] bool contains(const RefCounted* object) const;

  private:
    std::vector<RefCounted*> pending_;
};

}  // namespace engine
