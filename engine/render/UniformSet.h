#pragma once

#include <string>
#include <vector>

namespace engine {

// Float uniform values (float, vec2, vec3, vec4) by name, set on a node and applied to its GL program when
// the node's quads are drawn. Two sets with equal contents draw in the same batch.
class UniformSet {
  public:
    struct Entry {
        std::string name;
        int components = 1;  // 1..4
        float values[4] = {0, 0, 0, 0};
        bool operator==(const Entry& other) const;
    };

    void set(const std::string& name, float x);
    void set(const std::string& name, float x, float y);
    void set(const std::string& name, float x, float y, float z);
    void set(const std::string& name, float x, float y, float z, float w);
    void remove(const std::string& name);
    void clear() { entries_.clear(); }

    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    // The entry for a name, or null.
    [[nodiscard]] const Entry* find(const std::string& name) const;

    bool operator==(const UniformSet& other) const { return entries_ == other.entries_; }

  private:
    void put(const std::string& name, int components, const float* values);

    std::vector<Entry> entries_;  // in the order first set
};

}  // namespace engine
